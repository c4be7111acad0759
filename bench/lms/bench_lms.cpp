// bench_lms: (1) the median time from a tracking write to the page's acknowledgement, through the
// room's bridge and a page on a loopback WebSocket that acknowledges at once (the LMS runtime's
// own work is the page's); (2) a 200-screen walk of a fresh room process with a launcher page,
// beside the same walk on the local store, as the ratio of their times.
#include "lms/LauncherBridge.h"

#include "platform/LocalStore.h"
#include "platform/PageBridge.h"
#include "tracking/SCORM.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebSocket>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Both ends share these two values: the bridge gets them in its launch address or on the room's
// command line, the page sends the origin when it connects and derives its proof from the token. A
// value changed at one end only would break the match.
const QString ORIGIN = QStringLiteral("https://lms.example.com");
const QString TOKEN = QStringLiteral("bench-token-0123456789");

// Port 0 lets the system choose a free port. The probe closes as it goes out of scope, which
// leaves the number for the bridge or the room to listen on.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A launcher page that proves the token, sends no values, and acknowledges every call at once.
class AckingPage : public QObject
{
public:
    QWebSocket socket {ORIGIN};
    const QString nonce = QStringLiteral("bench-page-nonce-0123456789");
    explicit AckingPage(quint16 port)
    {
        // The page speaks first. The nonce it sends here goes into its proof again, together with
        // the port and the nonce of the bridge's challenge.
        connect(&socket, &QWebSocket::connected, this, [this] {
            send({{"type", "hello"}, {"key", "launch"}, {"nonce", nonce}});
        });
        connect(&socket, &QWebSocket::textMessageReceived, this, [this, port](const QString &text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            const QString type = message.value("type").toString();
            if (type == u"challenge")
                send({{"type", "proof"},
                      {"proof",
                       lms::LauncherBridge::handshakeProof(TOKEN, lms::LauncherBridge::PAGE_ROLE,
                                                           port, nonce,
                                                           message.value("nonce").toString())}});
            else if (type == u"welcome")
                send({{"type", "values"}, {"learner", "bench"}, {"values", QJsonObject()}});
            else if (type == u"call")
                send({{"type", "ack"}, {"seq", message.value("seq")}});
        });
        // Opened once, after the handlers are connected, and never retried: something must already
        // be listening on the port. The connection and the whole exchange need a running event
        // loop.
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
    }
    void send(const QJsonObject &object)
    {
        socket.sendTextMessage(
            QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    }
};

// Runs this thread's event loop until the condition holds, so sockets living here make progress
// meanwhile. The condition is tested before the time limit, so one that already holds returns at
// once without processing events.
bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

double medianWriteMs(const QString &dataDir)
{
    platform::LocalStore::setDataDirectory(dataDir);
    const quint16 port = freePort();
    lms::LaunchAddress launch;
    launch.page = QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port));
    launch.token = TOKEN;
    launch.origin = ORIGIN;
    launch.learner = QStringLiteral("bench");
    auto bridge = std::make_shared<lms::LauncherBridge>(launch);
    QString error;
    // Must come before the page is made, since the page tries to connect only once.
    if (!bridge->listen(&error))
        return -1;
    platform::PageBridge::install(bridge);
    tracking::SCORM::initialize();
    AckingPage page(port);
    // Waits out the handshake and whatever is still queued from the start, so that the first
    // sample times its own write alone.
    if (!waitFor([&] { return bridge->isReady() && bridge->outbox()->isEmpty(); }, 10000))
        return -1;
    std::vector<double> times;
    for (int i = 0; i < 300; ++i) {
        QElapsedTimer timer;
        timer.start();
        // The location differs on every pass, so no write repeats the one before it.
        tracking::SCORM::setNewLessonLocation(QString::number(i), i);
        if (!waitFor([&] { return bridge->outbox()->isEmpty(); }, 5000))
            return -1;
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    tracking::SCORM::reset();
    platform::PageBridge::install(nullptr);
    std::sort(times.begin(), times.end());
    // With 300 sorted samples this is index 150, the upper of the two middle values.
    return times[times.size() / 2];
}

QString makeCourse(const QString &dir, int screens)
{
    QDir().mkpath(dir + "/xml");
    QString menu, body;
    // "s" IDs: a numeric ID of three digits or more names a sub-screen.
    for (int i = 1; i <= screens; ++i) {
        menu += QStringLiteral("<item item_url=\"s%1\" item_label=\"S%1\"/>").arg(i);
        body += QStringLiteral(
                    "<screen><screen_id>s%1</screen_id><Title>&lt;P&gt;Screen %1&lt;/P&gt;"
                    "</Title></screen>\n")
                    .arg(i);
    }
    QFile file(dir + "/xml/information.xml");
    file.open(QIODevice::WriteOnly);
    // The two-argument form fills %1 and %2 in one pass; the next call then fills %3, the lowest
    // marker left, with the number of screens.
    file.write(QStringLiteral("<screens><background><menu>%1</menu></background>%2<scorm>"
                              "<course_name>Walk</course_name><screen_scorm_finish>%3"
                              "</screen_scorm_finish></scorm></screens>")
                   .arg(menu, body)
                   .arg(screens)
                   .toUtf8());
    return dir;
}

// Milliseconds of one walk of a fresh room process, with a page when port is not 0; -1 (and
// why, on standard error) when the walk did not end on the last screen.
double walkMs(const QString &course, const QString &dataDir, int screens, quint16 port)
{
    QStringList args {"--course",   course,  "--offscreen", "--virtual-time",
                      "--data-dir", dataDir, "--drive",     "-"};
    if (port)
        args << "--page" << QStringLiteral("ws://127.0.0.1:%1").arg(port) << "--page-token" << TOKEN
             << "--page-origin" << ORIGIN << "--page-learner"
             << "bench";
    QString script = QStringLiteral("wait 1000\n");
    // The walk starts on the first screen, so 200 screens take 199 clicks.
    for (int i = 1; i < screens; ++i)
        script += QStringLiteral("click screenNavigator/nextScreenButton\nwait 400\n");
    script += QStringLiteral("state\nquit\n");
    QProcess room;
    QElapsedTimer timer;
    // Started before the process, so start-up counts in both walks, and so does the page's
    // connecting when there is a port.
    timer.start();
    room.start(QStringLiteral(ROOM_BINARY), args);
    room.waitForStarted();
    std::unique_ptr<AckingPage> page;
    if (port) {
        // The page comes once the room listens, as the launcher's retries do.
        waitFor(
            [&] {
                // A page that was refused does not try again, so each attempt replaces it with a
                // new one and gives that 100 ms, for about 10 seconds in all. The outcome is not
                // tested here; the final state below decides.
                page = std::make_unique<AckingPage>(port);
                return waitFor(
                    [&] { return page->socket.state() == QAbstractSocket::ConnectedState; }, 100);
            },
            10000);
    }
    room.write(script.toUtf8());
    // The channel closes only once the script has been written out, and the room then sees the end
    // of its input.
    room.closeWriteChannel();
    // Waits through the event loop rather than blocking on the process: the page lives on this
    // thread and could not acknowledge the room's calls otherwise.
    waitFor([&] { return room.state() == QProcess::NotRunning; }, 300000);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // Trimming drops the final newline, so the last piece is the answer to "state". With no output
    // it is an empty piece, which parses to an empty object and fails the check below.
    const QList<QByteArray> lines = room.readAllStandardOutput().trimmed().split('\n');
    const QJsonObject state = QJsonDocument::fromJson(lines.last()).object();
    const QString last = QStringLiteral("s%1").arg(screens);
    const QString backend = state.value("tracking").toObject().value("backend").toString();
    const QString wanted
        = port ? QStringLiteral("SCORMJavascript") : QStringLiteral("SCORMSharedObject");
    // The backend is checked too, because a walk that tracked elsewhere than intended would make
    // the ratio meaningless.
    if (state.value("screenID").toString() != last || backend != wanted) {
        std::fprintf(stderr,
                     "bench_lms: the walk %s ended on screen \"%s\" with %s, not on %s with %s\n",
                     port ? "with the page" : "on the local store",
                     qPrintable(state.value("screenID").toString()), qPrintable(backend),
                     qPrintable(last), qPrintable(wanted));
        return -1;
    }
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Each measurement gets a data directory of its own here, so no walk finds tracking left by
    // another; only the course is shared.
    QTemporaryDir work;
    const double median = medianWriteMs(work.filePath("ack"));
    std::printf("write acknowledged by the page: median %.3f ms (target <= 5 ms)\n", median);

    constexpr int SCREENS = 200;
    const QString course = makeCourse(work.filePath("course"), SCREENS);
    const double local = walkMs(course, work.filePath("local"), SCREENS, 0);
    const double page = walkMs(course, work.filePath("page"), SCREENS, freePort());
    if (local < 0 || page < 0)
        return 1;
    std::printf("200-screen walk: local store %.0f ms, launcher page %.0f ms, ratio %.3f "
                "(target <= 1.10)\n",
                local, page, page / local);
    // The targets are only printed. The exit status tells whether the measurements completed, not
    // whether they met them; a failed median still lets both walks run first.
    return median < 0 ? 1 : 0;
}
