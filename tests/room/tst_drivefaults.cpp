/*
 * Runs the room program with a drive script against courses with faults in them, then checks its
 * exit code, log, screenshots and reported states. A `state` command in the script adds one entry
 * to run.states, so the indexes used below follow the order of the `state` lines. Most tests go
 * through drive(), where a wait moves a virtual clock; one starts the process itself to measure
 * real time. CourseServer takes the place of a course folder on disk where a request has to stay
 * unanswered.
 */
#include "RoomDrive.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSemaphore>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

namespace {

// A course folder served over HTTP on a thread of its own, as a course server would; the first
// request for a path that holds `held` is taken and never answered, later ones get 404.
class CourseServer : public QThread
{
public:
    CourseServer(const QString &folder, const QString &held)
        : _folder(folder)
        , _held(held)
    { }
    // The thread must have ended before the QThread object goes: quit() ends the event loop in
    // run(), and wait() blocks until the server on that thread's stack is destroyed.
    ~CourseServer() override
    {
        quit();
        wait();
    }

    // Blocks until run() has tried to open a port, so _port is settled when this returns and 0
    // means failure. url() gives a usable address only after this has returned true.
    bool listen()
    {
        start();
        _ready.acquire();
        return _port != 0;
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(_port); }

protected:
    void run() override
    {
        // The server is created here, not as a member, so that it and its sockets belong to this
        // thread and exec() delivers their signals. The CourseServer object itself belongs to the
        // thread that made it, which is why the connections name the server and the socket as
        // context instead of `this`.
        QTcpServer server;
        if (server.listen(QHostAddress::LocalHost))
            _port = server.serverPort();
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            while (QTcpSocket *socket = server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { answer(socket); });
        });
        // Released even when listening failed; otherwise listen() would block for good instead of
        // returning false.
        _ready.release();
        exec();
    }

private:
    // Runs on the server's thread, once for each readyRead, and a request may arrive in pieces.
    // The bytes are gathered per socket until the blank line that ends the headers; `GET /a
    // HTTP/1.1` and one line break alone just waits for more.
    void answer(QTcpSocket *socket)
    {
        // Sockets stay children of the server until it is destroyed, so no later connection gets
        // the address of an earlier one and finds its old bytes here.
        QByteArray &request = _requests[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // The path is the second word of the request line. Decoding comes after the split, so a
        // `%20` in a file name cannot cut the path short.
        const QString path
            = QUrl::fromPercentEncoding(request.left(request.indexOf("\r\n")).split(' ').value(1));
        // Returning without writing or closing leaves the client connected to silence. The path is
        // remembered, so a second request for it falls through to the 404 below; another path
        // holding the same text gets a silence of its own.
        if (path.contains(_held) && !_asked.contains(path)) {
            _asked.insert(path);
            return;
        }
        QFile file(_folder + path);
        // A held path is refused even if its file exists. A folder cannot be opened as a file, so
        // it gets 404 as well.
        const bool found = !path.contains(_held) && file.open(QIODevice::ReadOnly);
        const QByteArray body = found ? file.readAll() : QByteArray();
        socket->write(QByteArray(found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
                      + "Content-Length: " + QByteArray::number(body.size())
                      + "\r\nConnection: close\r\n\r\n" + body);
        // The socket closes only after the bytes already written have been sent, so the body is
        // not cut off.
        socket->disconnectFromHost();
    }

    // Joined directly with a request path, which brings its own leading slash.
    QString _folder;
    QString _held;
    QSemaphore _ready;
    // Written by the server's thread before _ready is released and read by the other thread after
    // acquiring it; that order is what makes the unlocked access sound.
    quint16 _port = 0;
    // This and _asked are used on the server's thread only, so they need no lock.
    QHash<QTcpSocket *, QByteArray> _requests;
    QSet<QString> _asked;
};

} // namespace

// Drive walks of the real room where something goes wrong: a walk that used to crash it, media,
// movies and pictures that cannot be shown, and waits that must neither hang nor be skipped.
class TestDriveFaults : public QObject
{
    Q_OBJECT

    using Run = RoomDrive;

    static QString fixture(const char *name)
    {
        return QStringLiteral(LECTERN_FIXTURES_DIR "/") + QLatin1String(name);
    }
    // Opens the broken course at the given screen. Its screens are separate cases, so the numbers
    // in the tests below are tied to the fixture.
    static QStringList brokenMedia(const QString &screen)
    {
        return {"--course", fixture("broken-room-media"), "--reload-to", screen};
    }
    static Run drive(const QStringList &arguments, const QString &script)
    {
        return RoomDrive::run(QStringLiteral(ROOM_BINARY), arguments, script);
    }
    // Matches a whole log line, not a part of one. Tests that know only how a line begins loop
    // with startsWith instead.
    static bool logHas(const Run &run, const QString &line) { return run.log().contains(line); }

private Q_SLOTS:
    void aQuickWalkWithTheNarratorOffEndsWell()
    {
        // An animation of the screen being left used to cancel a timer that was about to fire.
        const Run run = drive({"--course", LECTERN_SOURCE_DIR "/examples/sample-course"},
                              "wait 4500\nclick toggleNarrator\nwait 1000\nmenu 1\nwait 1000\n"
                              "menu 0\nwait 1000\nmenu 20\nwait 3000\nstate\nquit\n");
        QCOMPARE(run.exitCode, 0);
        // The number of states is checked before any is read: a failed QCOMPARE leaves the test,
        // so at() is not reached with an index the run never produced.
        QCOMPARE(run.states.size(), 1);
        // The menu counts from 0 and the screen IDs in this course from 1, so `menu 20` ends on
        // screen 21.
        QCOMPARE(run.states.at(0).value("screenID").toString(), "21");
        QVERIFY(!run.states.at(0).value("narrator").toObject().value("playing").toBool());
    }

    void aNarrationStillToStartStaysWithItsScreen()
    {
        // Screen 1 lays out at once and starts its narration 100 ms later; screen 2 lays out
        // only after its 300 ms pause. Leaving 1 after 50 ms must not bring its narration to 2.
        const Run run = drive(brokenMedia("2"),
                              "wait 1000\nkey shift+left\nstate\nwait 50\nkey shift+right\n"
                              "wait 150\nstate\nwait 1000\nstate\nquit\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 3);
        QCOMPARE(run.states.at(0).value("screenID").toString(), "1");
        QCOMPARE(run.states.at(1).value("screenID").toString(), "2");
        // The second state is taken 200 ms after screen 1 was entered and 150 ms after screen 2
        // was. A leftover 100 ms timer would have fired by then, while screen 2's own 300 ms pause
        // is still running, so a narration set up from screen 1 could only be a stray one.
        const QJsonArray meanwhile = run.states.at(1).value("log").toArray();
        QVERIFY2(!meanwhile.contains(QJsonValue("> Narrator > setup > video/missing.mp4")),
                 qPrintable(run.log().join('\n')));
        // Another second later the pause is over, and the narrator must have moved to screen 2's
        // element.
        QCOMPARE(run.states.at(2).value("narrator").toObject().value("element").toString(), "2");
    }

    // Four ways for a file to be unplayable, each on its own screen. They must all end in the same
    // hidden presenter and the same log line.
    void aPresenterVideoThatCannotPlayIsHidden_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("file");
        QTest::newRow("missing") << "1"
                                 << "video/missing.mp4";
        QTest::newRow("text named .mp4") << "2"
                                         << "video/text.mp4";
        QTest::newRow("folder named .mp4") << "3"
                                           << "video/folder.mp4";
        QTest::newRow("truncated") << "4"
                                   << "video/truncated.mp4";
    }
    void aPresenterVideoThatCannotPlayIsHidden()
    {
        QFETCH(QString, screen);
        QFETCH(QString, file);
        QTemporaryDir folder;
        const QString shot = folder.filePath("shot.png");
        const Run run
            = drive(brokenMedia(screen), "wait 3000\nstate\nscreenshot " + shot + "\nquit\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 1);
        const QJsonObject state = run.states.at(0);
        QCOMPARE(state.value("screenID").toString(), screen);
        const QJsonObject narrator = state.value("narrator").toObject();
        QCOMPARE(narrator.value("element").toString(), screen);
        // `failed` is checked apart from `playing` and `visible`, since a presenter that had not
        // started yet would also be neither playing nor visible.
        QVERIFY2(narrator.value("failed").toBool(),
                 qPrintable(QJsonDocument(state).toJson() + run.err));
        QVERIFY(!narrator.value("playing").toBool());
        QVERIFY(!narrator.value("visible").toBool());
        QVERIFY2(logHas(run, "> Narrator > failed > " + file + ": the presenter is hidden"),
                 qPrintable(run.log().join('\n')));
        // The screen goes on: its texts and the next button show, and no empty card stands in
        // the presenter's place over the next button.
        QVERIFY(!state.value("title").toString().isEmpty());
        QVERIFY(state.value("nextVisible").toBool());
        const QImage image(shot);
        QVERIFY(!image.isNull());
        // Positions are given on a 1070 by 650 stage and scaled to the shot. In a shot 2140 by
        // 1300 the scale is 2, and at(960, 480) reads pixel 1920, 960.
        const QPointF scale(image.width() / 1070.0, image.height() / 650.0);
        const auto at = [&](int x, int y) {
            return image.pixelColor(int(x * scale.x()), int(y * scale.y()));
        };
        // One point in the presenter's place is compared with one to its left at the same height.
        // Equal colours mean no card is drawn there, which holds as long as the background is the
        // same at both points.
        QCOMPARE(at(960, 480), at(700, 480));
    }

    void aScreenVideoThatCannotPlayOffersItsPlayButtonAgain()
    {
        const Run run = drive(brokenMedia("5"),
                              "wait 2000\nstate\nclick videoScreen/videoPlayer/playBtn\n"
                              "wait 1000\nstate\nquit\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 2);
        // The same checks hold before and after the press: a second failure must bring the play
        // button back just as the first did.
        for (const QJsonObject &state : run.states) {
            const QJsonObject video = state.value("video").toObject();
            QCOMPARE(video.value("path").toString(), "video/text.mp4");
            QVERIFY(video.value("failed").toBool());
            QVERIFY(!video.value("playing").toBool());
            QVERIFY(video.value("playButton").toBool());
        }
        // The press tried the file again, which failed again.
        const QString failure = "> VideoPlayer > failed > video/text.mp4: ";
        // Counts the failures in the log of one state. One in each shows that a state's log holds
        // what was logged since the state before; a log that kept growing would give 2 for the
        // second.
        const auto failures = [&](int state) {
            int count = 0;
            for (const QJsonValue &line : run.states.at(state).value("log").toArray())
                count += line.toString().startsWith(failure) ? 1 : 0;
            return count;
        };
        QCOMPARE(failures(0), 1);
        QCOMPARE(failures(1), 1);
    }

    // The movie rows need no presses before the way forward opens; the picture rows have steps of
    // their own to go through first. `failure` is only the beginning of the expected log line.
    void aScreenWhoseMovieOrPictureFailsStillLeadsOn_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("steps"); // presses of the template's next before the forward button
        QTest::addColumn<QString>("failure");
        QTest::newRow("missing movie (9)")
            << "6"
            << "Movie missing" << 0 << "> MultiButton > loadContentMovie > ";
        QTest::newRow("broken movie (12)")
            << "7"
            << "Movie broken" << 0 << "> MultiContent > loadContentMovie > ";
        QTest::newRow("missing picture (6)")
            << "8"
            << "Cascade without its picture" << 2 << "> Loader_2 > fillData > ";
        QTest::newRow("missing picture (5)")
            << "9"
            << "Slides without their picture" << 1 << "> Loader_3 > fillData > ";
    }
    void aScreenWhoseMovieOrPictureFailsStillLeadsOn()
    {
        QFETCH(QString, screen);
        QFETCH(QString, title);
        QFETCH(int, steps);
        QFETCH(QString, failure);
        QString script = "wait 2000\nstate\n";
        // For `steps` 2 this clicks next twice with a second after each, and for 0 it adds
        // nothing, so the two states follow each other directly. Either way the run yields exactly
        // two states.
        for (int i = 0; i < steps; ++i)
            script += "click next\nwait 1000\n";
        script += "state\nquit\n";
        const Run run = drive(brokenMedia(screen), script);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 2);
        const QJsonObject first = run.states.at(0);
        QCOMPARE(first.value("mainScreenID").toString(), screen);
        QCOMPARE(first.value("title").toString(), title);
        QVERIFY(!first.value("content").toString().isEmpty());
        // The narration is the screen's own.
        if (screen != "7")
            QCOMPARE(first.value("narrator").toObject().value("element").toString(), screen);
        // The template's own next button must show in the first state, as the clicks that follow
        // depend on it.
        if (steps > 0)
            QVERIFY(first.value("template").toObject().value("nextVisible").toBool());
        const QJsonObject last = run.states.at(1);
        // After the steps the room's forward button must be there, so a missing movie or picture
        // does not trap the learner on the screen.
        QVERIFY(last.value("canGoForward").toBool());
        QVERIFY(last.value("nextVisible").toBool());
        bool logged = false;
        for (const QString &line : run.log())
            logged = logged || line.startsWith(failure);
        QVERIFY2(logged, qPrintable(run.log().join('\n')));
    }

    // The phone row has a wider shape than the stage, so it also exercises the side margins worked
    // out for the screenshot below.
    void theCoursePanelKeepsItsMessageAfterATap_data()
    {
        QTest::addColumn<QStringList>("device");
        QTest::newRow("desktop") << QStringList();
        QTest::newRow("phone") << QStringList {"--device", "android", "--size", "844x390"};
    }
    void theCoursePanelKeepsItsMessageAfterATap()
    {
        QFETCH(QStringList, device);
        QTemporaryDir folder;
        const QString shot = folder.filePath("panel.png");
        const Run run
            = drive(QStringList {"--course", LECTERN_SOURCE_DIR "/examples/sample-course"} + device,
                    "wait 4500\nmenu 20\nwait 3000\nclick moduleEnd/endPanel\n"
                    "wait 6000\nstate\nscreenshot "
                        + shot + "\nquit\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 1);
        const QJsonObject panel = run.states.at(0).value("moduleEnd").toObject();
        QCOMPARE(panel.value("panel").toString(), "open");
        // Read six seconds after the tap, which leaves time for a fade started by the tap to show
        // up as a value below 1.
        QCOMPARE(panel.value("textAlpha").toDouble(), 1.0);
        // The message is drawn: dark letters on the panel's white below its tab.
        const QImage image(shot);
        QVERIFY(!image.isNull());
        // The stage keeps its proportions and is centred sideways. For a shot of 844 by 390 the
        // scale is min(0.79, 0.6) = 0.6, so the stage is 642 wide and starts at x = 101.
        const double scale = std::min(image.width() / 1070.0, image.height() / 650.0);
        const QPointF origin((image.width() - 1070 * scale) / 2, 0);
        // Samples 260 by 60 stage points, 15600 in all. At a scale below 1 neighbouring points can
        // hit the same pixel, so the threshold counts points, not pixels.
        int dark = 0;
        for (int y = 480; y < 540; ++y) {
            for (int x = 780; x < 1040; ++x) {
                const QPoint at = (origin + QPointF(x, y) * scale).toPoint();
                dark += image.pixelColor(at).lightness() < 128 ? 1 : 0;
            }
        }
        QVERIFY2(dark > 100, qPrintable(QString::number(dark)));
    }

    void theCoursePanelRisesOnceAndStandsClearOfTheQuizButtons()
    {
        // The course completes on screen 1; on the quiz after it, the panel's tab stands above
        // Next while Next shows, so the tap moves the quiz on. Back on screen 1 the panel is in
        // its place at once instead of rising again.
        const Run run
            = drive({"--course", fixture("ok-room-quiz-after-finish")},
                    "wait 2000\nstate\nkey shift+right\nwait 2000\nstate\n"
                    "click quiz/checkbox_1\nwait 300\nstate\nclick quiz/next\nwait 300\nstate\n"
                    "key shift+left\nwait 600\nstate\nquit\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 5);
        // Gives the tab's rectangle in the given state. Missing values read as 0 and make an empty
        // rectangle, which the isEmpty() check on `home` catches before other states are compared
        // with it.
        const auto tab = [&](int state) {
            const QJsonObject rect
                = run.states.at(state).value("moduleEnd").toObject().value("tab").toObject();
            return QRectF(rect.value("x").toDouble(), rect.value("y").toDouble(),
                          rect.value("width").toDouble(), rect.value("height").toDouble());
        };
        const auto quiz = [&](int state) {
            return run.states.at(state).value("quiz").toObject();
        };
        // The states are, in order: screen 1 with the course complete, the quiz before an answer,
        // after ticking a box, after Next, and screen 1 again.
        const QRectF home = tab(0);
        QVERIFY(run.states.at(0).value("moduleEnd").toObject().value("risen").toBool());
        QVERIFY(!home.isEmpty());
        QVERIFY(!quiz(1).value("next").toBool());
        QCOMPARE(tab(1), home);
        QVERIFY(quiz(2).value("next").toBool());
        // y grows downwards, so a bottom edge less than home.top() puts the whole tab above its
        // usual place.
        QVERIFY(tab(2).bottom() < home.top());
        QCOMPARE(quiz(3).value("index").toInt(), 1); // the tap reached Next
        // Once the quiz has moved on, the tab must be back in exactly its first place, not merely
        // somewhere lower.
        QCOMPARE(tab(3), home);
        const QJsonObject back = run.states.at(4).value("moduleEnd").toObject();
        QCOMPARE(run.states.at(4).value("screenID").toString(), "1");
        QVERIFY(back.value("visible").toBool());
        // Only 600 ms have passed since the return to screen 1, so a panel that rose afresh might
        // not have arrived yet.
        QVERIFY(back.value("risen").toBool());
    }

    void aPresenterPreloadTheServerHoldsIsPassedOver()
    {
        // The course server takes the preload's request for the presenter and never answers:
        // after its time-out the loading screen goes and the course opens; the presenter itself
        // then fails as a missing file does, and the learner goes on.
        CourseServer server(fixture("broken-room-video-held"), "held");
        // Must come before url(), which needs the port. The server is a local declared ahead of
        // the run, so it is still there for the whole walk.
        QVERIFY(server.listen());
        const Run run = drive({"--course", server.url()},
                              "wait 3000\nstate\nwait 19000\nstate\nkey shift+right\n"
                              "wait 1000\nstate\nquit\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 3);
        // The first state is taken at 3 s, well inside the 20 s limit; the next at 22 s, just past
        // it. Changing the time-out in the room means changing these waits too.
        QCOMPARE(run.states.at(0).value("phase").toString(), "preloading");
        QVERIFY2(logHas(run,
                        "> Room > preloadNarratorVideos > video/held-presenter.mp4: nothing "
                        "came in 20 s"),
                 qPrintable(run.log().join('\n')));
        const QJsonObject opened = run.states.at(1);
        QCOMPARE(opened.value("phase").toString(), "running");
        QCOMPARE(opened.value("screenID").toString(), "1");
        // The held file is answered with 404 from the second request on, so the presenter fails at
        // once here instead of waiting again.
        QVERIFY(opened.value("narrator").toObject().value("failed").toBool());
        QVERIFY(!opened.value("narrator").toObject().value("visible").toBool());
        QCOMPARE(run.states.at(2).value("screenID").toString(), "2");
    }

    void aCutOffQmlDiskCacheIsNotRead()
    {
        // Qt keeps compiled QML under the user's cache folder; on a full disk its files were
        // cut off, and reading one crashed the room. Qt's own switch forces the cache on for
        // the first run, which leaves such files, and they are cut in half.
        QTemporaryDir cache;
        const QStringList arguments {"--course", LECTERN_SOURCE_DIR "/examples/sample-course"};
        const QString script = "wait 4500\nmenu 1\nwait 1500\nstate\nquit\n";
        // Both runs use the same course, script and settings, and differ only in the environment
        // passed in.
        const auto withCache = [&](const QStringList &environment) {
            return RoomDrive::run(QStringLiteral(ROOM_BINARY), arguments, script,
                                  RoomDrive::Setup {.virtualTime = true,
                                                    .dataDir = {},
                                                    .systemDataDir = false,
                                                    .environment = environment});
        };
        // Both runs get the same cache folder, a temporary one, so the user's real cache is
        // neither read nor changed.
        const QString home = "XDG_CACHE_HOME=" + cache.path();
        QCOMPARE(withCache({home, "QML_FORCE_DISK_CACHE=1"}).exitCode, 0);
        const QDir folder(cache.filePath("Lectern/room/qmlcache"));
        const QStringList files = folder.entryList({"*.qmlc"}, QDir::Files);
        // Without this check an empty folder would let the rest pass with nothing cut and nothing
        // compared.
        QVERIFY(!files.isEmpty());
        QMap<QString, QByteArray> cut;
        for (const QString &name : files) {
            QFile file(folder.filePath(name));
            // Opened for reading as well as writing: resize() leaves the position at the start, so
            // readAll() then returns the half that remains, to be compared after the second run.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(file.size() / 2));
            cut.insert(name, file.readAll());
        }

        // The force switch is left out this time, so the room decides for itself whether to use
        // the damaged files.
        const Run run = withCache({home});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 1);
        QCOMPARE(run.states.at(0).value("screenID").toString(), "2");
        // Nothing was read from the folder or written to it.
        QCOMPARE(folder.entryList({"*.qmlc"}, QDir::Files), files);
        // The names alone would not show a file that was rewritten in place, so the bytes are
        // compared with the cut halves too.
        for (auto it = cut.cbegin(); it != cut.cend(); ++it) {
            QFile file(folder.filePath(it.key()));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), it.value());
        }
    }

    void aRealTimeWaitWaitsWhenTheCommandsComeAtOnce()
    {
        // Started directly instead of through drive(), so that the commands can all be written at
        // once and the input closed while the room still has a real wait ahead of it.
        QProcess room;
        QTemporaryDir data;
        room.start(QStringLiteral(ROOM_BINARY),
                   {"--course", fixture("broken-room-media"), "--offscreen", "--data-dir",
                    data.path(), "--drive", "-"});
        QVERIFY(room.waitForStarted());
        room.write("state\nwait 700\nstate\nquit\n");
        room.closeWriteChannel();
        QVERIFY(room.waitForFinished(60000));
        QList<double> times;
        // Each line of output that is not blank counts as one state. A line that is not JSON would
        // add a time of 0 and make the size check fail, so standard output must carry states only.
        for (const QByteArray &line : room.readAllStandardOutput().split('\n')) {
            if (!line.trimmed().isEmpty())
                times << QJsonDocument::fromJson(line).object().value("time").toDouble();
        }
        QCOMPARE(times.size(), 2);
        // Only a lower bound is checked, because real time can run past 700 ms on a busy machine.
        QVERIFY2(times.at(1) - times.at(0) >= 700, qPrintable(QString::number(times.at(1))));
    }

    void aVirtualWaitDoesNotWaitForASilentServer()
    {
        // The server takes the connection and never answers.
        QTcpServer silent;
        // Listening is enough for the system to complete a connection; nothing here accepts or
        // reads it, so a request just hangs.
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const QString api = QStringLiteral("http://127.0.0.1:%1/api/index.php/scorm/1?PHPSESSID=s")
                                .arg(silent.serverPort());
        const Run run = drive({"--course", fixture("broken-room-media"), "--api-url", api},
                              "wait 1000\nstate\nwait 1000\nstate\nquit\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 2);
        // Exactly 1000, not at least: on the virtual clock the wait alone moves time, and the
        // unanswered request must add nothing to it.
        QCOMPARE(run.states.at(1).value("time").toDouble()
                     - run.states.at(0).value("time").toDouble(),
                 1000.0);
    }
};

QTEST_GUILESS_MAIN(TestDriveFaults)
#include "tst_drivefaults.moc"
