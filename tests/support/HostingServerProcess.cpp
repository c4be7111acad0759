#include "HostingServerProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>

namespace {

constexpr int START_TIMEOUT_MS = 10000;
constexpr int REQUEST_TIMEOUT_MS = 10000;

} // namespace

QJsonObject HttpAnswer::json() const
{
    return QJsonDocument::fromJson(body).object();
}

HttpAnswer httpRequest(const QByteArray &method, const QUrl &url, const QByteArray &body,
                       const QByteArray &contentType)
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    if (!body.isEmpty() || method == "POST")
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    QNetworkReply *reply = network.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(REQUEST_TIMEOUT_MS, &loop, &QEventLoop::quit);
    loop.exec();
    HttpAnswer answer;
    if (!reply->isFinished()) {
        reply->abort();
        answer.error = QStringLiteral("no answer within %1 ms").arg(REQUEST_TIMEOUT_MS);
    } else {
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        answer.location = reply->rawHeader("Location");
        if (answer.status == 0)
            answer.error = reply->errorString();
    }
    delete reply;
    return answer;
}

HostingServerProcess::HostingServerProcess(const QString &folder, int courses)
    : _folder(folder)
{
    QJsonArray courseList;
    for (int i = 1; i <= courses; ++i)
        courseList.append(
            QJsonObject {{"id", QString::number(i)}, {"name", QStringLiteral("Course %1").arg(i)}});
    const QJsonObject seed {
        {"projects",
         QJsonArray {QJsonObject {
             {"path", PROJECT},
             {"courses", courseList},
             {"users",
              QJsonArray {
                  QJsonObject {
                      {"name", LEARNER}, {"email", "learner@example.com"}, {"password", PASSWORD}},
                  QJsonObject {
                      {"name", OTHER}, {"email", "other@example.com"}, {"password", PASSWORD}},
                  QJsonObject {{"name", "newcomer"},
                               {"email", "newcomer@example.com"},
                               {"password", PASSWORD},
                               {"changePassword", true}}}},
         }}},
    };
    QFile file(QDir(_folder).filePath(QStringLiteral("seed.json")));
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(seed).toJson());
}

HostingServerProcess::~HostingServerProcess()
{
    kill();
}

QString HostingServerProcess::databaseFile() const
{
    return QDir(_folder).filePath(QStringLiteral("hosting.db"));
}

bool HostingServerProcess::start(const QString &fault, const QStringList &extraArguments)
{
    kill();
    _process = std::make_unique<QProcess>();
    _process->setProcessChannelMode(QProcess::SeparateChannels);
    _process->start(QStringLiteral(HOSTING_SERVER_BINARY),
                    QStringList {"--port", QString::number(_port), "--db", databaseFile(), "--seed",
                                 QDir(_folder).filePath(QStringLiteral("seed.json")),
                                 "--hash-iterations", "1000", "--fault", fault, "--verbose"}
                        + extraArguments);
    if (!_process->waitForStarted(START_TIMEOUT_MS)) {
        _errors = _process->errorString();
        return false;
    }
    static const QRegularExpression listening(QStringLiteral("listening on http://[^:]+:(\\d+)"));
    // Up once it says where it listens: it does, or it ends. Its seed's password hashes (many
    // iterations for some tests) take as long as the machine makes them, so no clock decides.
    QByteArray output;
    while (_process->state() == QProcess::Running) {
        _process->waitForReadyRead(100);
        output += _process->readAllStandardOutput();
        const auto match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            _port = quint16(match.captured(1).toUInt());
            return true;
        }
    }
    _errors = QString::fromUtf8(output + _process->readAllStandardError());
    kill();
    return false;
}

void HostingServerProcess::kill()
{
    if (!_process)
        return;
    readRequestLog();
    if (_process->state() != QProcess::NotRunning) {
        _process->kill();
        _process->waitForFinished(START_TIMEOUT_MS);
    }
    readRequestLog();
    _process.reset();
}

void HostingServerProcess::readRequestLog()
{
    if (!_process)
        return;
    _process->setReadChannel(QProcess::StandardError);
    // The server writes a request's line before its answer: what was answered is in the pipe.
    while (_process->state() == QProcess::Running && _process->waitForReadyRead(20)) { }
    static const QRegularExpression line(
        QStringLiteral("^hosting-server: (GET|POST|HEAD) (\\S+) (\\d+)( cookie)?$"));
    const QStringList lines = QString::fromUtf8(_process->readAllStandardError()).split(u'\n');
    for (const QString &text : lines) {
        const auto match = line.match(text);
        if (match.hasMatch())
            _requests << match.captured(1) + u' ' + match.captured(2) + u' ' + match.captured(3)
                    + match.captured(4);
        else if (!text.isEmpty())
            _errors += text + u'\n';
    }
}

QStringList HostingServerProcess::requests()
{
    readRequestLog();
    return _requests;
}

bool HostingServerProcess::isRunning() const
{
    return _process && _process->state() == QProcess::Running;
}

QString HostingServerProcess::apiUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/%2/api/index.php").arg(_port).arg(PROJECT);
}

QString HostingServerProcess::scormUrl(const QString &course, const QString &sid) const
{
    return apiUrl() + QStringLiteral("/scorm/") + course
        + (sid.isEmpty() ? QString() : QStringLiteral("?PHPSESSID=") + sid);
}

QString HostingServerProcess::login(const QString &user, const QString &password) const
{
    const QByteArray form
        = "uName=" + QUrl::toPercentEncoding(user) + "&pswrd=" + QUrl::toPercentEncoding(password);
    const HttpAnswer answer = httpRequest("POST", QUrl(apiUrl() + QStringLiteral("/auth")), form);
    const QJsonObject reply = answer.json();
    return reply.value("status").toInt(-1) == 1 ? reply.value("sid").toString() : QString();
}

QJsonObject HostingServerProcess::elements(const QString &course, const QString &sid) const
{
    return httpRequest("GET", QUrl(scormUrl(course, sid))).json();
}

TrackingHostProcess::TrackingHostProcess(const QString &program, const QString &dataFolder)
    : _program(program)
    , _folder(dataFolder)
{ }

TrackingHostProcess::~TrackingHostProcess()
{
    kill();
}

bool TrackingHostProcess::start()
{
    kill();
    _process = std::make_unique<QProcess>();
    _process->start(_program, {_folder});
    if (!_process->waitForStarted(START_TIMEOUT_MS)) {
        _errors = _process->errorString();
        return false;
    }
    return true;
}

QByteArray TrackingHostProcess::command(const QString &line)
{
    if (!isRunning())
        return "error: not running";
    _process->setReadChannel(QProcess::StandardOutput);
    _process->write(line.toUtf8() + '\n');
    QElapsedTimer waited;
    waited.start();
    while (!_process->canReadLine() && waited.elapsed() < 4 * REQUEST_TIMEOUT_MS
           && _process->state() == QProcess::Running)
        _process->waitForReadyRead(100);
    if (!_process->canReadLine()) {
        _errors += QString::fromUtf8(_process->readAllStandardError());
        return "error: no answer to " + line.toUtf8();
    }
    return _process->readLine().trimmed();
}

QJsonObject TrackingHostProcess::state()
{
    return QJsonDocument::fromJson(command(QStringLiteral("state"))).object();
}

void TrackingHostProcess::kill()
{
    if (!_process)
        return;
    if (_process->state() != QProcess::NotRunning) {
        _process->kill();
        _process->waitForFinished(START_TIMEOUT_MS);
    }
    _errors += QString::fromUtf8(_process->readAllStandardError());
    _process.reset();
}

bool TrackingHostProcess::quit()
{
    if (!isRunning())
        return false;
    _process->write("quit\n");
    const bool ended = _process->waitForFinished(4 * REQUEST_TIMEOUT_MS);
    _errors += QString::fromUtf8(_process->readAllStandardError());
    const bool ok
        = ended && _process->exitStatus() == QProcess::NormalExit && _process->exitCode() == 0;
    _process.reset();
    return ok;
}

bool TrackingHostProcess::isRunning() const
{
    return _process && _process->state() == QProcess::Running;
}
