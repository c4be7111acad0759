#include "AppWalk.h"
#include "HostingServerProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The course the walks take: a plain screen, a picture screen, a quiz of four questions (the
// first answer right, pass at 75) and the finish screen.
const QString COURSE = QStringLiteral(LECTERN_FIXTURES_DIR "/ok-lms-course");
const QString NEXT = QStringLiteral("click room/screenNavigator/nextScreenButton\nwait 1500\n");
const QString QUIZ = QStringLiteral(
    "click room/quiz/checkbox_1\nclick room/quiz/next\nclick room/quiz/checkbox_1\n"
    "click room/quiz/next\nclick room/quiz/checkbox_1\nclick room/quiz/next\n"
    "click room/quiz/checkbox_1\nclick room/quiz/next\nwait 1000\n"
    "click room/quiz/report/no\nwait 1500\n");

QJsonObject roomOf(const QJsonObject &state)
{
    return state.value("room").toObject();
}

QString trackingOf(const QJsonObject &state, const char *what)
{
    return roomOf(state).value("tracking").toObject().value(QLatin1String(what)).toString();
}

bool logHas(const QJsonObject &state, const QString &text)
{
    for (const QJsonValue &line : state.value("log").toArray()) {
        if (line.toString().contains(text))
            return true;
    }
    return false;
}

// The course list's row of the app's course, as "status|passing|marks".
QString marksOf(const QJsonObject &state)
{
    const QJsonArray rows = state.value("courses").toObject().value("rows").toArray();
    if (rows.isEmpty())
        return {};
    const QJsonArray texts = rows[0].toObject().value("texts").toArray();
    return texts[2].toString() + '|' + texts[3].toString() + '|' + texts[4].toString();
}

} // namespace

// The course inside the app, walked against the reference server on loopback: every transition
// of the views and of the room, the room's progress on the server and in the course list, and
// progress kept through the background, a logout, a network loss and a restart.
class TestRoomDrive : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _folder;
    std::unique_ptr<HostingServerProcess> _server;

    QString home() const { return _folder->filePath("home"); }

    QString config(bool isPublic)
    {
        QDir().mkpath(_folder->filePath("app/xml"));
        const QString path = _folder->filePath("app/xml/ios.xml");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("<app><id>1</id><name>Lectern</name><url>%1</url>"
                                  "<is_public>%2</is_public><apps><app><id>1</id>"
                                  "<name>Course 1</name></app></apps></app>")
                       .arg(project())
                       .arg(isPublic ? 1 : 0)
                       .toUtf8());
        return path;
    }
    QString project() const
    {
        return QStringLiteral("http://127.0.0.1:%1/demo").arg(_server->port());
    }
    QStringList arguments(bool isPublic = false)
    {
        return {"--data-dir",     _folder->filePath("data"),
                "--app-config",   config(isPublic),
                "--course",       COURSE,
                "--default-host", QStringLiteral("http://127.0.0.1:%1").arg(_server->port())};
    }
    static QString login()
    {
        return QStringLiteral("type login/username learner\ntype login/password %1\n"
                              "click login/login_btn\n")
            .arg(HostingServerProcess::PASSWORD);
    }
    // What the server holds of the learner's course 1.
    QJsonObject held() const { return _server->elements("1", _server->login()); }
    int trackingRequests()
    {
        return int(_server->requests().filter("/demo/api/index.php/scorm/1").size());
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("dbus-run-session").isEmpty()
            || QStandardPaths::findExecutable("gnome-keyring-daemon").isEmpty())
            QFAIL("dbus-run-session and gnome-keyring-daemon are needed (./dev setup installs "
                  "them)");
    }
    void init()
    {
        _folder = std::make_unique<QTemporaryDir>();
        QDir().mkpath(home());
        _server = std::make_unique<HostingServerProcess>(_folder->path());
        QVERIFY2(_server->start(), qPrintable(_server->errors()));
    }
    void cleanup()
    {
        _server.reset();
        _folder.reset();
    }

    void withoutLoggingInTheRoomTracksOnTheDevice()
    {
        const Walk run
            = AppWalk::walk(home(), arguments(true),
                            "click welcome/open\nwait room\nstate\n" + NEXT
                                + "click room/close\nstate\nclick room_quit/resume\nstate\n"
                                  "click room/close\nclick room_quit/quit\nstate\n");
        QCOMPARE(run.states.size(), 4);
        const QJsonObject opened = run.states[0];
        QCOMPARE(opened.value("view").toString(), "room");
        QCOMPARE(roomOf(opened).value("phase").toString(), "running");
        QCOMPARE(roomOf(opened).value("screenID").toString(), "1");
        QCOMPARE(trackingOf(opened, "backend"), "SCORMSharedObject");
        QVERIFY(roomOf(opened).value("learner").isNull());
        QVERIFY(logHas(opened, "> App > loadRoom > without a tracking address"));
        QVERIFY(!logHas(opened, "resumeRoom"));
        // The quit question over the room resumes it; so does its Resume.
        for (const int n : {1, 2}) {
            QCOMPARE(run.states[n].value("view").toString(), n == 1 ? "room_quit" : "room");
            QCOMPARE(roomOf(run.states[n]).value("shown").toBool(), true);
            QVERIFY(logHas(run.states[n], "> App > resumeRoom"));
        }
        // Quit without a session: the welcome view, the room paused and out of sight.
        QCOMPARE(run.last().value("view").toString(), "welcome");
        QCOMPARE(roomOf(run.last()).value("shown").toBool(), false);
        QCOMPARE(roomOf(run.last()).value("open").toBool(), false);
        QVERIFY(logHas(run.last(), "> Room > pause"));
        QCOMPARE(trackingRequests(), 0);

        // The next start of the app opens the course where the learner left it.
        const Walk again
            = AppWalk::walk(home(), arguments(true), "click welcome/open\nwait room\nstate\n");
        QCOMPARE(roomOf(again.last()).value("screenID").toString(), "2");
    }

    void theCourseThroughTheServer()
    {
        AppWalk app(home(), arguments());
        QVERIFY(app.start());
        // login, launch, the course list, this app's course: the room with the tracking
        // address and the learner; the first entry sends no resume.
        QJsonObject state = app.state(login()
                                      + "click launch/no_show_my_courses\n"
                                        "click courses/coursesGrid/launch1\nwait room\n");
        QCOMPARE(state.value("view").toString(), "room");
        QCOMPARE(trackingOf(state, "backend"), "SCORMApi");
        QCOMPARE(roomOf(state).value("learner").toString(), "learner");
        QCOMPARE(roomOf(state).value("trackingSession").toString(), "current");
        QVERIFY(logHas(state, "> App > loadRoom > with the tracking address"));
        QVERIFY(!logHas(state, "resumeRoom"));

        // To the background on screen 2: paused, out of sight, its progress on the server.
        state = app.state(NEXT + "app background\n");
        QCOMPARE(roomOf(state).value("shown").toBool(), false);
        QVERIFY(logHas(state, "> Room > pause"));
        QCOMPARE(held().value("cmi.core.lesson_location_new").toString(), "2");
        // And back: resumed where it was.
        state = app.state("app foreground\nwait 1000\n");
        QCOMPARE(roomOf(state).value("shown").toBool(), true);
        QVERIFY(logHas(state, "> App > resumeRoom"));
        QCOMPARE(roomOf(state).value("screenID").toString(), "2");

        // The quiz and the finish screen; closed and quit, the course list shows the marks.
        state = app.state(NEXT + QUIZ);
        QCOMPARE(roomOf(state).value("screenID").toString(), "4");
        // The pass went out; the course's status stays what the server now holds.
        QCOMPARE(roomOf(state).value("tracking").toObject().value("pending").toBool(), false);
        QCOMPARE(trackingOf(state, "lessonStatus"), "passed");
        state = app.state("click room/close\nclick room_quit/quit\nwait 100\n");
        QCOMPARE(state.value("view").toString(), "courses");
        QCOMPARE(marksOf(state), "completed|passed|100");
        const QJsonObject stored = held();
        QCOMPARE(stored.value("cmi.core.lesson_status").toString(), "passed");
        QCOMPARE(stored.value("cmi.core.score.raw").toVariant().toString(), "100");

        // The app in the background while the list shows: the room hears nothing, sends nothing.
        const int sent = trackingRequests();
        state = app.state("app background\nwait 10000\napp foreground\nwait 1000\n");
        QCOMPARE(trackingRequests(), sent);
        QVERIFY(!logHas(state, "resumeRoom"));
        QVERIFY(!logHas(state, "pauseRoom"));

        // Back to the launch offer and into the course again: the same room, resumed; its Home
        // leads to the course list.
        state = app.state("click courses/back\nclick launch/yes_please\nwait 1000\n");
        QCOMPARE(state.value("view").toString(), "room");
        QVERIFY(logHas(state, "> App > resumeRoom"));
        QVERIFY(!logHas(state, "loadRoom"));
        QCOMPARE(roomOf(state).value("screenID").toString(), "4");
        state = app.state("click room/HomeBtn\n");
        QCOMPARE(state.value("view").toString(), "courses");
        QVERIFY(logHas(state, "> App > pauseRoom"));
        QCOMPARE(app.finish(), 0);
    }

    void closingTheAppSendsTheProgress()
    {
        const Walk run = AppWalk::walk(home(), arguments(),
                                       login() + "click launch/yes_please\nwait room\n" + NEXT
                                           + "state\nquit\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(roomOf(run.last()).value("screenID").toString(), "2");
        // Nothing paused the course before the app ended; its end sent the new screen.
        QVERIFY(!logHas(run.last(), "pauseRoom"));
        QCOMPARE(held().value("cmi.core.lesson_location_new").toString(), "2");
    }

    void aNetworkLossLosesNothing()
    {
        AppWalk app(home(), arguments());
        QVERIFY(app.start());
        QJsonObject state = app.state(login() + "click launch/yes_please\nwait room\n" + NEXT);
        QCOMPARE(roomOf(state).value("screenID").toString(), "2");

        // The server goes away; the learner goes on to the quiz and the app to the background.
        _server->kill();
        state = app.state("network off\n" + NEXT + "app background\nwait 6000\n");
        QCOMPARE(state.value("login").toObject().value("status").toInt(), -3);
        QCOMPARE(state.value("view").toString(), "room");
        QCOMPARE(roomOf(state).value("tracking").toObject().value("pending").toBool(), true);
        state = app.state("app foreground\nwait 6000\n");
        QCOMPARE(roomOf(state).value("screenID").toString(), "3");

        // It comes back: the login is verified again, and the room, open, is resumed with the
        // new session's address and sends what waited.
        QVERIFY(_server->start());
        state = app.state("network on\nwait 2000\n");
        QCOMPARE(state.value("login").toObject().value("status").toInt(), 1);
        QVERIFY(logHas(state, "> App > resumeRoom"));
        QVERIFY(logHas(state, "new tracking address"));
        QCOMPARE(roomOf(state).value("trackingSession").toString(), "current");
        QCOMPARE(roomOf(state).value("tracking").toObject().value("pending").toBool(), false);
        QCOMPARE(held().value("cmi.core.lesson_location_new").toString(), "3");
        QCOMPARE(app.finish(), 0);
    }

    void aTrackingAlertGoesOnceTheServerAnswers()
    {
        AppWalk app(home(), arguments());
        QVERIFY(app.start());
        app.state(login() + "click launch/yes_please\nwait room\n" + NEXT);
        // The server goes away; closing the course reloads its tracking behind the quit
        // question, which fails and raises the tracking alert; the learner leaves the course.
        _server->kill();
        QJsonObject state = app.state(NEXT + "click room/close\n");
        QCOMPARE(roomOf(state).value("alert").toObject().value("title").toString(),
                 "Failed connecting web server");
        app.state("click room_quit/quit\n");
        // With the server back, the course opens on what the server now holds: the alert
        // that said it could not be reached has gone.
        QVERIFY(_server->start());
        state = app.state("click courses/offline_alert\nclick courses/coursesGrid/launch1\n"
                          "wait 2000\n");
        QCOMPARE(state.value("view").toString(), "room");
        QCOMPARE(roomOf(state).value("tracking").toObject().value("pending").toBool(), false);
        QCOMPARE(roomOf(state).value("alert"), QJsonValue(QJsonValue::Null));
        QCOMPARE(held().value("cmi.core.lesson_location_new").toString(), "3");
        QCOMPARE(app.finish(), 0);
    }

    void anExpiredSessionSignsInAgain_data()
    {
        QTest::addColumn<QString>("end"); // how the session ends while the course is open
        QTest::newRow("it expired") << "expired";
        QTest::newRow("every new session expires at once") << "always";
        QTest::newRow("the password was changed elsewhere") << "password";
    }
    void anExpiredSessionSignsInAgain()
    {
        QFETCH(QString, end);
        const QString changed = QStringLiteral("a-new-password");
        AppWalk app(home(), arguments());
        QVERIFY(app.start());
        QJsonObject state = app.state(login() + "click launch/yes_please\nwait room\n" + NEXT);
        QCOMPARE(roomOf(state).value("screenID").toString(), "2");

        // The server forgets the app's session while the learner is on screen 2: it starts
        // once with sessions that expire at once (which purges them all), then as before; or
        // the learner changes the password on another device, which ends the other sessions.
        if (end == u"password") {
            const QByteArray form
                = "current=" + QUrl::toPercentEncoding(HostingServerProcess::PASSWORD)
                + "&password=" + changed.toUtf8() + "&confirm=" + changed.toUtf8();
            const QUrl page(project() + "/changepassword.php?PHPSESSID=" + _server->login());
            QCOMPARE(httpRequest("POST", page, form).status, 200);
        } else {
            _server->kill();
            QVERIFY(_server->start("none", {"--session-idle", "0"}));
            if (end == u"expired") {
                _server->kill();
                QVERIFY(_server->start());
            }
        }
        const auto logins = [this] {
            return int(_server->requests().filter("POST /demo/api/index.php/auth ").size());
        };
        const int before = logins();

        // On to screen 3 and the quit question, whose resume reloads the tracking: the server
        // refuses the session, and the app signs in again with the stored login, once.
        state = app.state(NEXT + "click room/close\nwait 1000\n");
        QCOMPARE(logins() - before, 1);
        QVERIFY(logHas(state, "> App > renewSession > the server refused the course's session"));
        if (end == u"expired") {
            // The room has the new session's address, and what waited went out at once.
            QCOMPARE(state.value("view").toString(), "room_quit");
            QCOMPARE(state.value("login").toObject().value("status").toInt(), 1);
            QVERIFY(logHas(state, "new tracking address"));
            QCOMPARE(roomOf(state).value("trackingSession").toString(), "current");
            QCOMPARE(roomOf(state).value("tracking").toObject().value("pending").toBool(), false);
            QCOMPARE(roomOf(state).value("alert"), QJsonValue(QJsonValue::Null));
            QCOMPARE(held().value("cmi.core.lesson_location_new").toString(), "3");
            QCOMPARE(app.finish(), 0);
            return;
        }
        if (end == u"always") {
            // The new session is refused too: no second login, however often the course
            // reloads; the progress waits on the device, and the alert says the server did not
            // give the values.
            state = app.state("click room_quit/resume\nclick room/close\nwait 1000\n");
            QCOMPARE(logins() - before, 1);
            QCOMPARE(state.value("login").toObject().value("status").toInt(), 1);
            QCOMPARE(roomOf(state).value("tracking").toObject().value("pending").toBool(), true);
            QCOMPARE(roomOf(state).value("alert").toObject().value("title").toString(),
                     "Failed connecting web server");
            QCOMPARE(app.finish(), 0);
            return;
        }
        // The stored password is no longer the learner's: the login view, nothing lost. Signed
        // in with the new one and back in the course, the progress goes out.
        QCOMPARE(state.value("view").toString(), "login");
        QCOMPARE(state.value("login").toObject().value("status").toInt(), 2);
        QCOMPARE(roomOf(state).value("tracking").toObject().value("pending").toBool(), true);
        state = app.state(QStringLiteral("type login/username learner\ntype login/password %1\n"
                                         "click login/login_btn\nclick launch/yes_please\n"
                                         "wait 1000\n")
                              .arg(changed));
        QCOMPARE(state.value("view").toString(), "room");
        QCOMPARE(roomOf(state).value("trackingSession").toString(), "current");
        QCOMPARE(roomOf(state).value("tracking").toObject().value("pending").toBool(), false);
        QCOMPARE(roomOf(state).value("screenID").toString(), "3");
        QCOMPARE(_server->elements("1", _server->login(HostingServerProcess::LEARNER, changed))
                     .value("cmi.core.lesson_location_new")
                     .toString(),
                 "3");
        QCOMPARE(app.finish(), 0);
    }

    void progressOutlivesALogoutAndARestart()
    {
        {
            AppWalk app(home(), arguments());
            QVERIFY(app.start());
            app.state(login() + "click launch/yes_please\nwait room\n" + NEXT);
            // Offline, the learner reaches the quiz, leaves the course and logs out.
            _server->kill();
            QJsonObject state
                = app.state(NEXT
                            + "click room/close\nclick room_quit/quit\n"
                              "click courses/logoutBtn\nclick logoutOverlay/logout\n");
            QCOMPARE(state.value("view").toString(), "login");
            QCOMPARE(state.value("login").toObject().value("hasSession").toBool(), false);
            QCOMPARE(roomOf(state).value("tracking").toObject().value("pending").toBool(), true);
            QCOMPARE(app.finish(), 0);
        }
        // The next run, with the server back: the learner signs in again and opens the course,
        // which sends what waited under their name and opens on the quiz.
        QVERIFY(_server->start());
        AppWalk app(home(), arguments());
        QVERIFY(app.start());
        const QJsonObject state = app.state(login() + "click launch/yes_please\nwait room\n");
        QCOMPARE(roomOf(state).value("screenID").toString(), "3");
        QCOMPARE(roomOf(state).value("tracking").toObject().value("pending").toBool(), false);
        QCOMPARE(held().value("cmi.core.lesson_location_new").toString(), "3");
        QCOMPARE(app.finish(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRoomDrive)
#include "tst_roomdrive.moc"
