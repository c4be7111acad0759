#include "HostingServer.h"
#include "FormBody.h"
#include "GuardedTcpServer.h"
#include "Pages.h"

#include "tracking/SCORMApi.h"
#include "tracking/SCORMBase.h"
#include "tracking/TrackedValues.h"
#include "tracking/conversions.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>

#include <cmath>
#include <cstdio>

namespace hosting {

using tracking::SCORMBase;
using tracking::TrackedValues;
using Reply = HostingServer::Reply;

namespace {

const QString SESSION = QStringLiteral("PHPSESSID");
constexpr int MAX_TEXT = 255;
constexpr int MIN_PASSWORD = PasswordHash::MIN_LENGTH;

Reply json(const QJsonDocument &document, int status = 200)
{
    return {status, "application/json", document.toJson(QJsonDocument::Compact), {}, {}};
}

Reply html(const QByteArray &page, int status = 200)
{
    return {status, "text/html; charset=utf-8", page, {}, {}};
}

Reply error(int status, const QString &message)
{
    return json(QJsonDocument(QJsonObject {{QStringLiteral("error"), message}}), status);
}

bool isForm(const QHttpServerRequest &request)
{
    const QByteArray type = request.value("Content-Type").toLower();
    return type.startsWith("application/x-www-form-urlencoded");
}

// A stored element as the fetch answers it: the score and numeric variables as numbers.
QJsonValue answerValue(const QString &name, const QString &value)
{
    if (name == SCORMBase::SCORE)
        return value.toInt();
    if (name.startsWith(SCORMBase::VARS_NS)) {
        const double number = tracking::toNumber(value);
        if (std::isfinite(number))
            return number;
    }
    return value;
}

bool isGet(const QHttpServerRequest &request)
{
    return request.method() == QHttpServerRequest::Method::Get
        || request.method() == QHttpServerRequest::Method::Head;
}

QByteArray reasonPhrase(int status)
{
    static const QHash<int, QByteArray> phrases = {
        {200, "OK"},
        {302, "Found"},
        {307, "Temporary Redirect"},
        {400, "Bad Request"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {413, "Payload Too Large"},
        {429, "Too Many Requests"},
        {500, "Internal Server Error"},
    };
    return phrases.value(status, "Status");
}

bool isWholeNumber(const QString &text)
{
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

} // namespace

HostingServer::HostingServer(Database &database, const Settings &settings, QObject *parent)
    : QAbstractHttpServer(parent)
    , _database(database)
    , _settings(settings)
    , _throttle(settings.loginAttempts)
    , _decoy(PasswordHash::make(QStringLiteral("no learner"), settings.hashIterations))
{ }

HostingServer::~HostingServer()
{
    // No check may post its outcome to a server that is gone.
    _hashing.waitForDone();
}

quint16 HostingServer::listenOn(const QHostAddress &address, quint16 port)
{
    _tcp = new GuardedTcpServer(this);
    _tcp->idleMs = _settings.idleMs;
    _tcp->headMs = _settings.headMs;
    _tcp->maxConnections = _settings.maxConnections;
    if (!_tcp->listen(address, port)) {
        delete _tcp;
        _tcp = nullptr;
        return 0;
    }
    bind(_tcp);
    return _tcp->serverPort();
}

std::optional<HostingServer::FaultRule> HostingServer::faultFromName(const QString &name)
{
    static const QHash<QString, Fault> faults = {
        {QStringLiteral("none"), Fault::None},
        {QStringLiteral("silent"), Fault::Silent},
        {QStringLiteral("http500"), Fault::Http500},
        {QStringLiteral("empty"), Fault::Empty},
        {QStringLiteral("not-json"), Fault::NotJson},
        {QStringLiteral("huge"), Fault::Huge},
        {QStringLiteral("redirect"), Fault::Redirect},
        {QStringLiteral("reset"), Fault::Reset},
        {QStringLiteral("trickle"), Fault::Trickle},
        {QStringLiteral("slow"), Fault::Slow},
        {QStringLiteral("moved"), Fault::Moved},
        {QStringLiteral("cookie"), Fault::Cookie},
        {QStringLiteral("json-null"), Fault::JsonNull},
        {QStringLiteral("json-number"), Fault::JsonNumber},
        {QStringLiteral("json-true"), Fault::JsonTrue},
    };
    Target target = Target::Tracking;
    QString mode = name;
    if (mode.startsWith(u"login=")) {
        target = Target::Login;
        mode = mode.mid(6);
    } else if (mode.startsWith(u"courses=")) {
        target = Target::Courses;
        mode = mode.mid(8);
    }
    const QStringList parts = mode.split(QLatin1Char(':'));
    const auto it = faults.constFind(parts.first());
    if (it == faults.constEnd() || parts.size() > 2)
        return std::nullopt;
    FaultRule rule {*it, {}, target};
    if (parts.size() == 2) {
        if (parts.last() == u"get")
            rule.method = QHttpServerRequest::Method::Get;
        else if (parts.last() == u"post")
            rule.method = QHttpServerRequest::Method::Post;
        else
            return std::nullopt;
    }
    return rule;
}

const HostingServer::FaultRule *HostingServer::faultFor(const QHttpServerRequest &request,
                                                        Target target) const
{
    for (const FaultRule &rule : _settings.faults) {
        if (rule.target != target || rule.fault == Fault::None
            || (rule.method && *rule.method != request.method()))
            continue;
        const bool answerFault = rule.fault == Fault::Empty || rule.fault == Fault::NotJson
            || rule.fault == Fault::Huge || rule.fault == Fault::JsonNull
            || rule.fault == Fault::JsonNumber || rule.fault == Fault::JsonTrue;
        if (answerFault && target == Target::Tracking && !isGet(request))
            continue;
        return &rule;
    }
    return nullptr;
}

bool HostingServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    Reply reply;
    if (request.body().size() > GuardedTcpServer::MAX_BODY)
        reply = error(413, QStringLiteral("the body is larger than 1 MiB"));
    else
        reply = route(request, socket);
    const char *method = request.method() == QHttpServerRequest::Method::Post ? "POST"
        : request.method() == QHttpServerRequest::Method::Head                ? "HEAD"
                                                                              : "GET";
    // A request that carries a cookie says so, for clients that must not keep any.
    if (_settings.verbose && reply.kind != Reply::Kind::Deferred)
        std::fprintf(stderr, "hosting-server: %s %s %d%s\n", method,
                     qPrintable(request.url().path()), reply.status,
                     request.value("Cookie").isEmpty() ? "" : " cookie");
    write(socket, request.method() == QHttpServerRequest::Method::Head, reply);
    return true;
}

void HostingServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    write(socket, request.method() == QHttpServerRequest::Method::Head,
          error(404, QStringLiteral("no such address")));
}

void HostingServer::write(QTcpSocket *socket, bool headOnly, const Reply &reply)
{
    if (reply.delayMs > 0 && reply.kind == Reply::Kind::Answer) {
        Reply later = reply;
        later.delayMs = 0;
        QPointer<QTcpSocket> client(socket);
        QTimer::singleShot(reply.delayMs, this, [this, client, headOnly, later] {
            if (client)
                write(client, headOnly, later);
        });
        return;
    }
    switch (reply.kind) {
    case Reply::Kind::Hold:
        return; // never answered; the client's wait is what is being tried
    case Reply::Kind::Deferred:
        return; // answered when its work is done
    case Reply::Kind::Reset:
        // After the server has let go of the request, so that it tidies up as usual.
        QMetaObject::invokeMethod(
            socket, [socket] { socket->abort(); }, Qt::QueuedConnection);
        return;
    case Reply::Kind::Trickle: {
        // The client sees the server alive at once, and the answer never ends.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                      "Content-Length: 100000\r\n\r\n{");
        auto *drip = new QTimer(socket);
        connect(drip, &QTimer::timeout, socket, [socket] { socket->write(" "); });
        drip->start(1000);
        return;
    }
    case Reply::Kind::Answer:
        break;
    }
    // Written here rather than through a responder, so that an answer can also go out later
    // (after a password check, or a delay). A HEAD gets the head alone.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' '
        + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    if (!reply.location.isEmpty())
        head += "Location: " + reply.location + "\r\n";
    if (!reply.cookie.isEmpty())
        head += "Set-Cookie: " + reply.cookie + "\r\n";
    head += "Cache-Control: no-store\r\nContent-Length: " + QByteArray::number(reply.body.size())
        + "\r\n\r\n";
    socket->write(headOnly ? head : head + reply.body);
}

Reply HostingServer::toLogin(const QString &project)
{
    Reply reply = html(Pages::login(project), 302);
    reply.location = QUrl::toPercentEncoding(QLatin1Char('/') + project, "/") + "/login.php";
    return reply;
}

std::optional<Database::User> HostingServer::sessionUser(const QString &project,
                                                         const QHttpServerRequest &request)
{
    const QString sid = queryValue(request.url().query(QUrl::FullyEncoded).toLatin1(), SESSION);
    return _database.sessionUser(project, sid, _settings.sessionIdleSeconds,
                                 _settings.sessionLifetimeSeconds);
}

Reply HostingServer::route(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const auto method = request.method();
    if (!isGet(request) && method != QHttpServerRequest::Method::Post)
        return error(405, QStringLiteral("only GET, HEAD and POST are answered"));
    const QStringList segments
        = request.url().path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);

    qsizetype api = -1;
    for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
        if (segments.at(i) == u"api" && segments.at(i + 1) == u"index.php") {
            api = i;
            break;
        }
    }
    // The web player of a course: "<project>/scorm/play_scorm.php".
    const bool webPlayer = api < 0 && segments.size() >= 3 && segments.last() == u"play_scorm.php"
        && segments.at(segments.size() - 2) == u"scorm";
    // The server's own address answers, for whoever checks that it is there.
    if (segments.isEmpty())
        return html(Pages::home());
    const qsizetype projectEnd = api >= 0 ? api : segments.size() - (webPlayer ? 2 : 1);
    if (projectEnd < 1)
        return error(404, QStringLiteral("no such project"));
    const QString project = segments.mid(0, projectEnd).join(QLatin1Char('/'));
    if (!_database.hasProject(project))
        return error(404, QStringLiteral("no such project"));

    if (webPlayer)
        return webAccessPage(project, request);
    if (api < 0) {
        const QString page = segments.last();
        if (page == u"login.php")
            return html(Pages::login(project));
        if (page == u"forgot.php")
            return forgotPage(project, request);
        if (page == u"changepassword.php")
            return changePasswordPage(project, request);
        return error(404, QStringLiteral("no such page"));
    }

    const QStringList endpoint = segments.mid(api + 2);
    if (endpoint == QStringList {QStringLiteral("auth")}) {
        const FaultRule *fault = faultFor(request, Target::Login);
        if (fault && fault->fault != Fault::Slow)
            return faultReply(*fault, project);
        return auth(project, request, socket, fault ? _settings.slowMs : 0);
    }
    if (endpoint == QStringList {QStringLiteral("mycourses")}) {
        if (!isGet(request))
            return error(405, QStringLiteral("the course list is read with GET"));
        const FaultRule *fault = faultFor(request, Target::Courses);
        if (fault && fault->fault != Fault::Slow)
            return faultReply(*fault, project);
        const auto user = sessionUser(project, request);
        Reply reply = user ? myCourses(project, *user) : toLogin(project);
        reply.delayMs = fault ? _settings.slowMs : 0;
        return reply;
    }
    if (endpoint.size() == 2 && endpoint.first() == u"scorm") {
        const QString courseId = endpoint.at(1);
        if (!_database.hasCourse(project, courseId))
            return error(404, QStringLiteral("no such course"));
        const FaultRule *fault = faultFor(request, Target::Tracking);
        const bool answers = !fault || fault->fault == Fault::Slow || fault->fault == Fault::Cookie;
        if (!answers)
            return faultReply(*fault, project);
        const auto user = sessionUser(project, request);
        Reply reply = user ? scorm(project, courseId, *user, request) : toLogin(project);
        reply.delayMs = fault && fault->fault == Fault::Slow ? _settings.slowMs : 0;
        if (fault && fault->fault == Fault::Cookie)
            reply.cookie = "tracking=" + QByteArray::number(courseId.size()) + "; Path=/";
        return reply;
    }
    return error(404, QStringLiteral("no such address"));
}

Reply HostingServer::faultReply(const FaultRule &rule, const QString &project) const
{
    switch (rule.fault) {
    case Fault::Silent:
        return {200, {}, {}, {}, Reply::Kind::Hold};
    case Fault::Http500:
        return error(500, QStringLiteral("the tracking service is broken"));
    case Fault::Empty:
        return {200, "application/json", {}, {}, {}};
    case Fault::NotJson:
        return html("<html><body>Maintenance: back soon</body></html>");
    case Fault::Huge:
        return {200, "application/json", "{\"pad\":\"" + QByteArray(2 << 20, 'x') + "\"}", {}, {}};
    case Fault::Redirect: {
        if (rule.target == Target::Tracking)
            return toLogin(project);
        // Elsewhere: another address of this machine, where nothing listens.
        Reply reply = html("<html><body>Moved</body></html>", 307);
        reply.location = "http://127.0.0.2:9/" + QUrl::toPercentEncoding(project, "/") + "/stolen";
        return reply;
    }
    case Fault::Moved: {
        Reply reply = html("<html><body>Moved</body></html>", 307);
        reply.location = _settings.movedTo;
        return reply;
    }
    case Fault::JsonNull:
        return {200, "application/json", "null", {}, {}};
    case Fault::JsonNumber:
        return {200, "application/json", "5", {}, {}};
    case Fault::JsonTrue:
        return {200, "application/json", "true", {}, {}};
    case Fault::Slow:
    case Fault::Cookie:
    case Fault::Reset:
        return {200, {}, {}, {}, Reply::Kind::Reset};
    case Fault::Trickle:
        return {200, {}, {}, {}, Reply::Kind::Trickle};
    case Fault::None:
        break;
    }
    return error(500, QStringLiteral("no fault"));
}

Reply HostingServer::auth(const QString &project, const QHttpServerRequest &request,
                          QTcpSocket *socket, int delayMs)
{
    if (request.method() != QHttpServerRequest::Method::Post)
        return error(405, QStringLiteral("log in with POST"));
    const auto fields = isForm(request) ? parseForm(request.body()) : std::nullopt;
    if (!fields)
        return error(400, QStringLiteral("expected a form with uName and pswrd"));
    const auto name = formValue(*fields, QStringLiteral("uName"));
    const auto password = formValue(*fields, QStringLiteral("pswrd"));
    if (!name || !password)
        return error(400, QStringLiteral("expected a form with uName and pswrd"));

    const QString account = project + QLatin1Char('/') + name->trimmed().toLower();
    const QString address = socket->peerAddress().toString();
    if (!_throttle.allows(account, address, QDateTime::currentSecsSinceEpoch())) {
        Reply refused = error(429, QStringLiteral("too many failed logins: try again later"));
        refused.delayMs = delayMs;
        return refused;
    }

    // The check runs on the pool; its outcome comes back to this thread, which alone touches
    // the database and the sockets.
    const QList<Database::Candidate> candidates = _database.loginCandidates(project, *name);
    const QString typed = *password;
    const PasswordHash decoy = _decoy;
    QPointer<QTcpSocket> client(socket);
    const QString path = request.url().path();
    _hashing.start([this, candidates, typed, decoy, client, account, address, delayMs, path] {
        std::optional<Database::User> user;
        for (const Database::Candidate &candidate : candidates) {
            if (candidate.password.matches(typed)) {
                user = candidate.user;
                break;
            }
        }
        if (candidates.isEmpty())
            decoy.matches(typed);
        QMetaObject::invokeMethod(
            this,
            [this, client, account, address, user, delayMs, path] {
                finishAuth(client, account, address, user, delayMs, path);
            },
            Qt::QueuedConnection);
    });
    return {200, {}, {}, {}, Reply::Kind::Deferred};
}

void HostingServer::finishAuth(QPointer<QTcpSocket> socket, const QString &account,
                               const QString &address, std::optional<Database::User> user,
                               int delayMs, const QString &path)
{
    Reply reply;
    if (!user) {
        _throttle.failed(account, address, QDateTime::currentSecsSinceEpoch());
        reply = json(QJsonDocument(QJsonObject {{QStringLiteral("status"), 2}}));
    } else if (const auto sid = _database.createSession(user->id)) {
        _throttle.succeeded(account);
        reply = json(
            QJsonDocument(QJsonObject {{QStringLiteral("status"), user->mustChangePassword ? 0 : 1},
                                       {QStringLiteral("sid"), *sid}}));
    } else {
        reply = error(500, QStringLiteral("the session could not be kept"));
    }
    reply.delayMs = delayMs;
    if (_settings.verbose)
        std::fprintf(stderr, "hosting-server: POST %s %d\n", qPrintable(path), reply.status);
    if (socket)
        write(socket, false, reply);
}

Reply HostingServer::myCourses(const QString &project, const Database::User &user)
{
    QJsonArray list;
    for (const Database::Course &course : _database.courses(project)) {
        const Database::Elements elements = _database.elements(user.id, project, course.id);
        const QString lesson = elements.value(SCORMBase::LESSON_STATUS);
        const bool passed = lesson == u"passed";
        const bool failed = lesson == u"failed";
        const QString status = passed || failed || lesson == u"completed"
            ? QStringLiteral("completed")
            : elements.isEmpty() ? QStringLiteral("not attempted")
                                 : QStringLiteral("incomplete");
        list.append(QJsonObject {
            {QStringLiteral("id"), course.id},
            {QStringLiteral("name"), course.name},
            {QStringLiteral("status"), status},
            {QStringLiteral("passing_status"),
             passed       ? QStringLiteral("passed")
                 : failed ? QStringLiteral("failed")
                          : QString()},
            {QStringLiteral("marks_obtained"), elements.value(SCORMBase::SCORE)},
        });
    }
    return json(QJsonDocument(list));
}

Reply HostingServer::scorm(const QString &project, const QString &courseId,
                           const Database::User &user, const QHttpServerRequest &request)
{
    if (request.method() == QHttpServerRequest::Method::Post)
        return storeTracking(project, courseId, user, request);
    QJsonObject answer {{tracking::SCORMApi::STUDENT_ID, QString::number(user.id)},
                        {tracking::SCORMApi::STUDENT_NAME, user.name}};
    const Database::Elements elements = _database.elements(user.id, project, courseId);
    for (auto it = elements.cbegin(); it != elements.cend(); ++it)
        answer.insert(it.key(), answerValue(it.key(), it.value()));
    return json(QJsonDocument(answer));
}

Reply HostingServer::storeTracking(const QString &project, const QString &courseId,
                                   const Database::User &user, const QHttpServerRequest &request)
{
    const auto fields = isForm(request) ? parseForm(request.body()) : std::nullopt;
    if (!fields)
        return error(400, QStringLiteral("expected a form of tracked elements"));

    const Database::Elements stored = _database.elements(user.id, project, courseId);
    const QString varsField = TrackedValues::fieldName(SCORMBase::VARS_NS);
    Database::Elements changes;
    int known = 0;
    int variables = 0;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        variables += it.key().startsWith(SCORMBase::VARS_NS) ? 1 : 0;

    for (const auto &[field, value] : *fields) {
        if (value.size() > MAX_TEXT && field.startsWith(QStringLiteral("cmi__")))
            return error(400, field + QStringLiteral(": the value is too long"));
        if (field == TrackedValues::fieldName(SCORMBase::LESSON_LOCATION)
            || field == TrackedValues::fieldName(SCORMBase::LESSON_LOCATION_NEW)) {
            ++known;
            const QString element = field == TrackedValues::fieldName(SCORMBase::LESSON_LOCATION)
                ? SCORMBase::LESSON_LOCATION
                : SCORMBase::LESSON_LOCATION_NEW;
            // The further position wins, so that an old device cannot move the learner back
            // (screen IDs by their number, "s" IDs too).
            const auto current
                = changes.contains(element) ? changes.value(element) : stored.value(element);
            const auto measure = element == SCORMBase::LESSON_LOCATION ? tracking::locationToInt
                                                                       : tracking::screenNumber;
            if (!value.isEmpty() && (current.isEmpty() || measure(value) >= measure(current)))
                changes.insert(element, value);
        } else if (field == TrackedValues::fieldName(SCORMBase::LESSON_STATUS)) {
            ++known;
            // A passed lesson stays passed.
            if (!value.isEmpty() && stored.value(SCORMBase::LESSON_STATUS) != u"passed")
                changes.insert(SCORMBase::LESSON_STATUS, value);
        } else if (field == TrackedValues::fieldName(SCORMBase::SCORE)) {
            ++known;
            if (!isWholeNumber(value))
                return error(400, QStringLiteral("the score is not a whole number"));
            changes.insert(SCORMBase::SCORE, value);
        } else if (field.startsWith(varsField) && field.size() > varsField.size()) {
            ++known;
            const QString name = field.mid(varsField.size());
            if (name.size() > MAX_TEXT)
                return error(400, QStringLiteral("a variable name is too long"));
            const QString element = SCORMBase::VARS_NS + name;
            if (!stored.contains(element) && !changes.contains(element))
                ++variables;
            if (variables > MAX_VARIABLES)
                return error(400, QStringLiteral("too many variables"));
            changes.insert(element, value.isEmpty() ? QStringLiteral("0") : value);
        }
    }
    if (known == 0)
        return error(400, QStringLiteral("the form names no tracked element"));
    if (!_database.storeElements(user.id, project, courseId, changes))
        return error(500, QStringLiteral("the values could not be stored: ") + _database.error());
    return json(QJsonDocument(QJsonObject {{QStringLiteral("status"), QStringLiteral("ok")}}));
}

Reply HostingServer::webAccessPage(const QString &project, const QHttpServerRequest &request)
{
    const QByteArray query = request.url().query(QUrl::FullyEncoded).toLatin1();
    const QString courseId = queryValue(query, QStringLiteral("a"));
    for (const Database::Course &course : _database.courses(project)) {
        if (course.id == courseId && queryValue(query, QStringLiteral("scoid")) == courseId)
            return html(Pages::webPlayer(course.name));
    }
    return html(Pages::webPlayer({}), 404);
}

Reply HostingServer::forgotPage(const QString &project, const QHttpServerRequest &request)
{
    if (request.method() == QHttpServerRequest::Method::Get)
        return html(Pages::forgot());
    const auto fields = parseForm(request.body());
    if (!fields || !formValue(*fields, QStringLiteral("email")))
        return html(Pages::forgot(QStringLiteral("Enter the e-mail address of your account.")),
                    400);
    // The same answer for every address, so the page tells nobody who is a learner here.
    if (_settings.verbose)
        std::fprintf(stderr, "hosting-server: a new password was asked for in %s\n",
                     qPrintable(project));
    return html(Pages::forgot(QStringLiteral("If the address belongs to a learner of this "
                                             "project, instructions are on their way.")));
}

Reply HostingServer::changePasswordPage(const QString &project, const QHttpServerRequest &request)
{
    const auto user = sessionUser(project, request);
    if (!user)
        return toLogin(project);
    const QString sid = queryValue(request.url().query(QUrl::FullyEncoded).toLatin1(), SESSION);
    const QString action = QStringLiteral("changepassword.php?") + SESSION + QLatin1Char('=')
        + QString::fromLatin1(QUrl::toPercentEncoding(sid));
    if (request.method() == QHttpServerRequest::Method::Get)
        return html(Pages::changePassword(action));

    const auto fields = parseForm(request.body());
    if (!fields)
        return html(Pages::changePassword(action, QStringLiteral("The form could not be read.")),
                    400);
    const QString current = formValue(*fields, QStringLiteral("current")).value_or(QString());
    const QString password = formValue(*fields, QStringLiteral("password")).value_or(QString());
    const QString confirm = formValue(*fields, QStringLiteral("confirm")).value_or(QString());
    QString problem;
    if (!_database.checkPassword(user->id, current))
        problem = QStringLiteral("The current password is not right.");
    else if (password.size() < MIN_PASSWORD)
        problem
            = QStringLiteral("The new password needs at least %1 characters.").arg(MIN_PASSWORD);
    else if (password != confirm)
        problem = QStringLiteral("The two new passwords differ.");
    if (!problem.isEmpty())
        return html(Pages::changePassword(action, problem), 400);
    if (!_database.setPassword(user->id, PasswordHash::make(password, _settings.hashIterations)))
        return error(500, QStringLiteral("the password could not be stored"));
    // Whoever else held a session of this learner (perhaps with the old password) is out.
    _database.endOtherSessions(user->id, sid);
    return html(Pages::passwordChanged());
}

} // namespace hosting
