/*
 * Walks the app through login, logout, a lost network, the course list, a course in the room and
 * broken configurations, and compares the JSON states it prints with the requests the reference
 * server received. The init slot makes a fresh folder and server before each test and each data
 * row, and config, arguments and walk build the app's command line from them. Walks inside one
 * test share the home and data folders, so the second finds the login the first kept. Waits in the
 * scripts run on the app's virtual time.
 */
#include "AppWalk.h"
#include "HostingServerProcess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The app walked by drive scripts against the reference server on loopback, its password in a
// real keychain (gnome-keyring on a session bus of the walk's own; the keyring file lives in
// the test's home folder, so a second run finds what the first kept).
class TestAppDrive : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _folder;
    // Declared after the folder and reset before it, since the server is given that folder to work
    // in.
    std::unique_ptr<HostingServerProcess> _server;

    QString home() const { return _folder->filePath("home"); }
    QString data() const { return _folder->filePath("data"); }

    // An app configuration; url empty: the learner enters a company path.
    QString config(const QString &url, bool isPublic = false, const QString &name = "ios.xml")
    {
        // Writes the configuration anew at the same path for the same name, so a second call in
        // one test replaces the first. Courses 1 and 2 are listed as the app's own; a course the
        // server offers beyond these is not part of the app.
        QDir().mkpath(_folder->filePath("app/xml"));
        const QString path = _folder->filePath("app/xml/" + name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("<app><id>1</id><name>Lectern</name><url>%1</url>"
                                  "<is_public>%2</is_public><apps><app><id>1</id>"
                                  "<name>Course 1</name></app><app><id>2</id>"
                                  "<name>Course 2</name></app></apps></app>")
                       .arg(url)
                       .arg(isPublic ? 1 : 0)
                       .toUtf8());
        // The file object goes out of scope here, which flushes and closes it, so the text is on
        // disk before the app is started with this path.
        return path;
    }
    QString project() const
    {
        return QStringLiteral("http://127.0.0.1:%1/demo").arg(_server->port());
    }

    Walk walk(const QString &script, const QString &appConfig, const QStringList &extra = {})
    {
        // The extra options come after the common ones. The home folder holds the keyring and the
        // data folder the stored login; both stay as they are between two walks of one test.
        return AppWalk::walk(home(), arguments(appConfig) + extra, script);
    }
    QStringList arguments(const QString &appConfig) const
    {
        // Used by the walks and by the programs that oneProgramPerDataFolder starts itself. The
        // port is read at each call, so call it only when the server is running.
        return {"--data-dir",     data(),
                "--app-config",   appConfig,
                "--default-host", QStringLiteral("http://127.0.0.1:%1").arg(_server->port())};
    }

    QString loginScript(const QString &user, const QString &password, const QString &view = "login")
    {
        // Ends with a state command, so each use adds one entry to the states a test counts. The
        // three values go in with a single arg call, which does not look for place markers inside
        // a value it has just put in; a password with a percent sign stays intact.
        return QStringLiteral(
                   "type %1/username %2\ntype %1/password %3\nclick %1/login_btn\nstate\n")
            .arg(view, user, password);
    }

    int authRequests()
    {
        // Counts over the server's whole request list. Tests that log in several times compare
        // with an earlier count or expect the total since init.
        return int(_server->requests().filter("/demo/api/index.php/auth").size());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure in initTestCase makes Qt Test skip all the tests, so a machine without these
        // tools gets this one message instead of a row of failed logins.
        if (QStandardPaths::findExecutable("dbus-run-session").isEmpty()
            || QStandardPaths::findExecutable("gnome-keyring-daemon").isEmpty())
            QFAIL("dbus-run-session and gnome-keyring-daemon are needed (./dev setup installs "
                  "them)");
    }
    void init()
    {
        // The folder comes first: home() and the server's path both lie in it.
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

    void startsWithNothingStored_data()
    {
        QTest::addColumn<bool>("isPublic");
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("back");
        QTest::newRow("public") << true << "welcome" << false;
        QTest::newRow("not public") << false << "login" << false;
    }
    void startsWithNothingStored()
    {
        QFETCH(bool, isPublic);
        QFETCH(QString, view);
        QFETCH(bool, back);
        // One state command and the end of input: nothing is typed, so the view shown is the one
        // the app picks by itself from the configuration's public flag.
        const Walk run = walk("state\n", config(project(), isPublic));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.last().value("view").toString(), view);
        QCOMPARE(run.login().value("status").toInt(), -4);
        QCOMPARE(run.notices().contains("back"), back);
        QCOMPARE(run.last().value("connection").toBool(), true);
    }

    void aGoodLoginIsKeptAcrossRuns()
    {
        const QString app = config(project());
        // The name is typed with a capital and expected back as learner, in the state and in the
        // stored file.
        const Walk first = walk(loginScript("Learner", HostingServerProcess::PASSWORD), app);
        QCOMPARE(first.last().value("view").toString(), "launch");
        QCOMPARE(first.login().value("status").toInt(), 1);
        QCOMPARE(first.login().value("email").toString(), "learner");
        QCOMPARE(first.login().value("hasSession").toBool(), true);
        QCOMPARE(first.login().value("password").toString(), "keychain");
        QVERIFY(!first.err.contains("kept in memory"));
        // Nothing of the password in a file of the app, nor in what the walk printed.
        QFile store(QDir(data()).filePath("1.json"));
        QVERIFY(store.open(QIODevice::ReadOnly));
        const QByteArray stored = store.readAll();
        // Finding the e-mail first shows that this is the file that holds the login; without that,
        // the missing password in the next check would prove nothing.
        QVERIFY(stored.contains("\"email\":\"learner\""));
        QVERIFY(!stored.contains("pass+word"));
        for (const QJsonObject &state : first.states)
            QVERIFY(!QJsonDocument(state).toJson().contains("pass+word"));

        // The next start opens the launch view with the stored e-mail, and re-verifies with
        // the password from the keychain once the server is reachable.
        const int before = authRequests();
        const Walk second = walk("state\n", app);
        QCOMPARE(second.last().value("view").toString(), "launch");
        QCOMPARE(second.last().value("texts").toObject().value("email").toString(), "learner");
        QCOMPARE(second.login().value("status").toInt(), 1);
        // The second script types no login, so the one additional request can only come from the
        // password kept in the keychain. A difference is compared because the first walk's
        // requests are still in the list.
        QCOMPARE(authRequests(), before + 1);
    }

    void aWrongPasswordKeepsTheEarlierLogin()
    {
        const QString app = config(project());
        walk(loginScript("learner", HostingServerProcess::PASSWORD), app);
        // The password changes elsewhere, which ends the app's session on the server too.
        const QString sid = _server->login();
        // In a form body a plus sign is read as a space, so the password has to be encoded:
        // pass+word is sent as pass%2Bword. Sent as it is, it would not match and the change would
        // be refused.
        const QByteArray old = QUrl::toPercentEncoding(HostingServerProcess::PASSWORD);
        QCOMPARE(httpRequest("POST", QUrl(project() + "/changepassword.php?PHPSESSID=" + sid),
                             "current=" + old + "&password=changed-it&confirm=changed-it")
                     .status,
                 200);
        // The stored password is rejected: the login form, and the earlier login kept.
        const Walk run = walk("state\n" + loginScript("learner", "not-the-password"), app);
        // The first state shows the start with the stored password, which the server now rejects;
        // the second shows the typed one rejected as well. Both have to look the same: the login
        // form with the invalid notice, while e-mail, session and keychain entry of the earlier
        // login remain.
        QCOMPARE(run.states.size(), 2);
        for (const QJsonObject &state : run.states) {
            const QJsonObject login = state.value("login").toObject();
            QCOMPARE(state.value("view").toString(), "login");
            QCOMPARE(login.value("status").toInt(), 2);
            QCOMPARE(login.value("email").toString(), "learner");
            QCOMPARE(login.value("hasSession").toBool(), true);
            QCOMPARE(login.value("password").toString(), "keychain");
            QVERIFY(state.value("notices").toArray().contains("invalid"));
        }
        QCOMPARE(run.last()
                     .value("fields")
                     .toObject()
                     .value("username")
                     .toObject()
                     .value("text")
                     .toString(),
                 "learner");
    }

    void changePasswordOpensThePageWithTheSession()
    {
        const Walk run
            = walk(loginScript("newcomer", HostingServerProcess::PASSWORD), config(project()));
        // This account's login ends with status 0 instead of 1: the app opens the page for a new
        // password in the browser and stays on the login form.
        QCOMPARE(run.login().value("status").toInt(), 0);
        const QJsonArray opened = run.last().value("openedUrls").toArray();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].toObject().value("url").toString(),
                 project() + "/changepassword.php?PHPSESSID=SESSION");
        // The printed address has the word SESSION where the id would be; this separate field
        // tells that the id was that of the current login.
        QCOMPARE(opened[0].toObject().value("session").toString(), "current");
        QCOMPARE(run.last().value("view").toString(), "login");
    }

    void networkLostAndRegained()
    {
        const QString script = loginScript("learner", HostingServerProcess::PASSWORD)
            + "network off\nstate\nnetwork on\nstate\n";
        const Walk run = walk(script, config(project()));
        // One state from the login script, one after the loss and one after the return.
        QCOMPARE(run.states.size(), 3);
        const QJsonObject offline = run.states[1];
        // Lost: unverified, the view unchanged.
        QCOMPARE(offline.value("login").toObject().value("status").toInt(), -3);
        QCOMPARE(offline.value("view").toString(), "launch");
        QCOMPARE(offline.value("connection").toBool(), false);
        // Regained: verified again with the stored credentials.
        QCOMPARE(run.login().value("status").toInt(), 1);
        // One request for the typed login and one when the network came back. A third would mean
        // that the app also tried while it was offline or verified twice on its return.
        QCOMPARE(authRequests(), 2);
    }

    void logoutAnsweredRemainThenLogout()
    {
        const QString script = loginScript("learner", HostingServerProcess::PASSWORD)
            + "click launch/logoutBtn\nstate\nclick logoutOverlay/remain\nstate\n"
              "click launch/logoutBtn\nclick logoutOverlay/logout\nstate\n";
        const Walk run = walk(script, config(project()));
        // The states are: logged in, question shown, remained, logged out. The second click on the
        // logout button is followed directly by the answer, so it has no state of its own.
        QCOMPARE(run.states.size(), 4);
        QVERIFY(run.states[1].value("notices").toArray().contains("logoutOverlay"));
        QCOMPARE(run.states[2].value("view").toString(), "launch");
        QCOMPARE(run.states[2].value("login").toObject().value("email").toString(), "learner");
        QVERIFY(!run.states[2].value("notices").toArray().contains("logoutOverlay"));
        QCOMPARE(run.last().value("view").toString(), "login");
        // Logging out clears the whole login, e-mail, session and password alike, whereas a
        // rejected password leaves them in place.
        QCOMPARE(run.login().value("email").toString(), "");
        QCOMPARE(run.login().value("hasSession").toBool(), false);
        QVERIFY(run.login().value("password").isNull());
    }

    void loginFaults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("wait");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("timeout");
        // The wait is a line of the script and the last column the time limit the app reports
        // afterwards. Here no answer comes for the 10 s of the first limit, and the limit then
        // stands at 15 s.
        QTest::newRow("silent") << "login=silent"
                                << "wait 10000" << -4 << "TimedOut" << 15000;
        QTest::newRow("500") << "login=http500"
                             << "" << -4 << "Unreachable" << 10000;
        QTest::newRow("not JSON") << "login=not-json"
                                  << "" << -4 << "Unreadable" << 10000;
        // A redirect counts as an answer that cannot be read, not as a server that cannot be
        // reached, which is how a status 500 is reported.
        QTest::newRow("redirect elsewhere") << "login=redirect"
                                            << "" << -4 << "Unreadable" << 10000;
        // Bytes keep arriving but the answer does not end. The wait is 30 s instead of 10, and the
        // reported limit stays at 10 s, unlike in the silent row.
        QTest::newRow("trickle") << "login=trickle"
                                 << "wait 30000" << -4 << "TimedOut" << 10000;
        // The first byte comes after the 300 ms given to the server below, far inside the limit,
        // so this is the one row where the login succeeds.
        QTest::newRow("slow first byte") << "login=slow"
                                         << "" << 1 << "None" << 10000;
    }
    void loginFaults()
    {
        QFETCH(QString, fault);
        QFETCH(QString, wait);
        QFETCH(int, status);
        QFETCH(QString, failure);
        QFETCH(int, timeout);
        // Starts the server, already running since init, again with the row's fault. The
        // configuration is written after this, so it takes the port the server has now.
        QVERIFY(_server->start(fault, {"--slow-ms", "300"}));
        // The login script already ends with a state, taken before the wait; run.login() reads the
        // last one, taken after it. Rows without a wait leave an empty line in the script.
        const Walk run
            = walk(loginScript("learner", HostingServerProcess::PASSWORD) + wait + "\nstate\n",
                   config(project()));
        QCOMPARE(run.login().value("status").toInt(), status);
        QCOMPARE(run.login().value("failure").toString(), failure);
        QCOMPARE(run.login().value("inProgress").toBool(), false);
        QCOMPARE(run.login().value("timeoutMs").toInt(), timeout);
        QCOMPARE(run.last().value("view").toString(), status == 1 ? "launch" : "login");
        QCOMPARE(run.notices().contains("error"), status != 1);
    }

    void theFormSendsNoPlaceholder()
    {
        // The first click finds both fields empty, the second only the password. If the
        // placeholder text were taken for input, the form would look filled in and a request would
        // go out.
        const Walk run = walk("click login/login_btn\nstate\ntype login/username ann\n"
                              "click login/login_btn\nstate\n",
                              config(project()));
        QCOMPARE(run.states.size(), 2);
        QVERIFY(run.states[0].value("notices").toArray().contains("missing"));
        QVERIFY(run.notices().contains("missing"));
        QCOMPARE(run.last()
                     .value("fields")
                     .toObject()
                     .value("password")
                     .toObject()
                     .value("placeholder")
                     .toBool(),
                 true);
        // The notice alone would not show that nothing was sent; the server's list does.
        QCOMPARE(authRequests(), 0);
    }

    void noPasswordInClearToAnotherMachine()
    {
        // Plain http is accepted in the other tests, where the server is on loopback. Here the
        // host is another machine, and the login ends as Insecure with an error shown to the
        // learner.
        const Walk run = walk(loginScript("learner", "secret-password"),
                              config("http://learn.example.com/demo"));
        QCOMPARE(run.login().value("failure").toString(), "Insecure");
        QVERIFY(run.notices().contains("error"));
        QVERIFY(run.last().value("texts").toObject().value("message").toString().contains(
            "not secure"));
    }

    void theCourseListShowsTheServersMarks()
    {
        // The learner passed course 1 elsewhere.
        const QString sid = _server->login();
        // Commits a passed status and a score of 85 straight to the server, outside the app. The
        // app can learn of them only from the course list it fetches.
        QCOMPARE(httpRequest("POST", QUrl(_server->scormUrl("1", sid)),
                             "cmi__core__lesson_status=passed&cmi__core__score__raw=85")
                     .status,
                 200);
        const QString script = loginScript("learner", HostingServerProcess::PASSWORD)
            + "click launch/no_show_my_courses\nstate\n"
              "click courses/coursesGrid/launch2\nclick courses/coursesGrid/launch3\nstate\n"
              "app background\nwait 60000\nstate\napp foreground\nwait 20000\nstate\n";
        const Walk run = walk(script, config(project()));
        // In order: after the login, the list, after both launches, in the background, and in
        // front again.
        QCOMPARE(run.states.size(), 5);
        const QJsonObject list = run.states[1];
        QCOMPARE(list.value("view").toString(), "courses");
        QCOMPARE(list.value("coursesStatus").toInt(), 1);
        const QJsonArray rows = list.value("courses").toObject().value("rows").toArray();
        QCOMPARE(rows.size(), 3);
        // Joins a row into one string, its cells with bars and then the button's label. An empty
        // cell still shows: Course 2 has no result and no score and reads "not
        // attempted|||Launch".
        const auto texts = [&rows](int row) {
            QStringList all;
            for (const QJsonValue &text : rows[row].toObject().value("texts").toArray())
                all << text.toString();
            return all.join('|') + " / " + rows[row].toObject().value("button").toString();
        };
        QCOMPARE(texts(0), "1|Course 1|completed|passed|85|Launch / Launch");
        QCOMPARE(texts(1), "2|Course 2|not attempted|||Launch / Launch");
        // Course 3 is not among the configuration's apps, which list 1 and 2, so its button reads
        // Web Access.
        QCOMPARE(texts(2), "3|Course 3|not attempted|||Launch / Web Access");
        // Both other courses open in the browser on the web player, without the session.
        const QJsonArray opened = run.states[2].value("openedUrls").toArray();
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[0].toObject().value("url").toString(),
                 project() + "/scorm/play_scorm.php?a=2&scoid=2");
        QCOMPARE(opened[1].toObject().value("url").toString(),
                 project() + "/scorm/play_scorm.php?a=3&scoid=3");
        QCOMPARE(run.states[2].value("view").toString(), "courses");

        // In the background a minute passes without a probe or a request; back in front, the
        // monitor runs again and the list stays as it was.
        const QJsonObject away = run.states[3];
        QCOMPARE(away.value("active").toBool(), false);
        QCOMPARE(away.value("monitoring").toBool(), false);
        QCOMPARE(run.last().value("active").toBool(), true);
        QCOMPARE(run.last().value("monitoring").toBool(), true);
        QCOMPARE(run.last().value("view").toString(), "courses");
        QCOMPARE(run.last().value("courses").toObject().value("count").toInt(), 3);
        const QStringList requests = _server->requests();
        // One request for the whole walk: the list is fetched when it is opened and not again on
        // coming back to the front.
        QCOMPARE(requests.filter("/demo/api/index.php/mycourses").size(), 1);
        // Probes at the start, on coming back and every 5 s in front (the 20 s at the end), none
        // in the minute away (which would have made 12).
        const qsizetype probes = requests.filter(QRegularExpression("^HEAD / ")).size();
        // One probe at the start, one on coming back and four in the last 20 s make about 6. The
        // bounds of 5 to 9 allow for a few more or less at the edges, while 12 from the minute
        // away would go beyond them.
        QVERIFY2(probes >= 5 && probes < 10, qPrintable(requests.join('\n')));
    }

    void oneProgramPerDataFolder_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("second");
        QTest::newRow("app, then app") << "lectern"
                                       << "lectern";
        QTest::newRow("app, then room") << "lectern"
                                        << "room";
        QTest::newRow("room, then app") << "room"
                                        << "lectern";
    }
    void oneProgramPerDataFolder()
    {
        // Two programs on one data folder would each write their older login and progress
        // over the other's: the second is refused with a clear message and stores nothing.
        QFETCH(QString, holder);
        QFETCH(QString, second);
        const QString app = config(project());
        // Starts a program directly, without AppWalk and its session bus, which is why the app is
        // told to use no keychain. Both kinds get the same data folder, and the pointer keeps the
        // process alive until the test lets go of it.
        const auto program = [&](const QString &name) {
            auto process = std::make_unique<QProcess>();
            QStringList options {"--offscreen", "--virtual-time", "--drive", "-"};
            if (name == u"room")
                options << "--data-dir" << data() << "--course"
                        << LECTERN_FIXTURES_DIR "/ok-room-tracking";
            else
                options << arguments(app) << "--no-keychain";
            process->start(name == u"room" ? ROOM_BINARY : LECTERN_BINARY, options);
            return process;
        };
        const auto stateOf = [](QProcess &process) {
            process.write("state\n");
            QByteArray out;
            // Reads on until a whole line is there, as the output may come in pieces. If none
            // comes in time, the result is an empty object, which the callers check for.
            while (!out.contains('\n') && process.waitForReadyRead(60000))
                out += process.readAllStandardOutput();
            return QJsonDocument::fromJson(out.left(out.indexOf('\n'))).object();
        };

        const std::unique_ptr<QProcess> first = program(holder);
        // An answer means that the first program is up and holds the folder. Without waiting for
        // it, the two would race and either could be the one refused.
        QVERIFY(!stateOf(*first).isEmpty());
        // What the folder holds, each file with its size and time.
        const auto files = [this] {
            QStringList list;
            for (const QFileInfo &file : QDir(data()).entryInfoList(QDir::Files | QDir::Hidden))
                list << QStringLiteral("%1 %2 %3")
                            .arg(file.fileName())
                            .arg(file.size())
                            .arg(file.lastModified().toMSecsSinceEpoch());
            return list;
        };
        const QStringList before = files();

        const std::unique_ptr<QProcess> refused = program(second);
        // The app gets a login to type, so that it would have something to store if it were let in
        // by mistake. The room only reports its state.
        refused->write(second == u"room" ? "state\nquit\n"
                                         : loginScript("learner", "x").toUtf8() + "quit\n");
        refused->closeWriteChannel();
        QVERIFY(refused->waitForFinished(60000));
        QCOMPARE(refused->exitCode(), 2);
        // Not a single state line: the program ends before it carries out the script.
        QVERIFY(!refused->readAllStandardOutput().contains('{'));
        const QByteArray message = refused->readAllStandardError();
        // For the row "app, then room" the text starts with room, names the folder and then
        // lectern with its process number, so the user knows which program to close.
        QVERIFY2(
            message.contains(QStringLiteral("%1: the data folder %2 is in use by %3 (process %4)")
                                 .arg(second, data(), holder)
                                 .arg(first->processId())
                                 .toUtf8()),
            message.constData());
        // Name, size and time of each file are unchanged, so the refused program neither wrote,
        // added nor removed one. The first program is idle meanwhile and has no reason to write.
        QCOMPARE(files(), before);

        first->write("quit\n");
        first->closeWriteChannel();
        QVERIFY(first->waitForFinished(60000));
        QCOMPARE(first->exitCode(), 0);
        // Once the first has gone, the folder is free again.
        const std::unique_ptr<QProcess> next = program(second);
        QVERIFY(!stateOf(*next).isEmpty());
        next->write("quit\n");
        next->closeWriteChannel();
        QVERIFY(next->waitForFinished(60000));
        QCOMPARE(next->exitCode(), 0);
    }

    // The course inside the app on a phone: where the scaled scene would make the room's
    // controls too small for a finger, they stand at 48 units in a dock beside (held
    // sideways) or below (upright) the scene, the app's close control with them; the scene
    // zooms, but not behind the quit question. A tablet keeps the app's own placement.
    void aPhoneDocksTheRoomsControls_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("dock");
        QTest::newRow("held sideways") << QSize(844, 390) << "beside";
        QTest::newRow("held upright") << QSize(390, 844) << "below";
        QTest::newRow("tablet") << QSize(1280, 800) << "";
    }
    void aPhoneDocksTheRoomsControls()
    {
        QFETCH(QSize, window);
        QFETCH(QString, dock);
        // Turns a rectangle from the state into a QRectF. Missing members count as 0, so an absent
        // control becomes an empty box, which the size checks catch.
        const auto box = [](const QJsonValue &value) {
            const QJsonObject rect = value.toObject();
            return QRectF(rect.value("x").toDouble(), rect.value("y").toDouble(),
                          rect.value("width").toDouble(), rect.value("height").toDouble());
        };
        // A public configuration opens on the welcome view, from which the course is opened
        // without a login. The three states are taken before the pinch, after it, and after a
        // click on the close control.
        const Walk run = walk("click welcome/open\nwait room\nstate\npinch room/roomHolder 2\n"
                              "state\nclick room/close\nstate\n",
                              config(project(), true),
                              {"--device", "android", "--size",
                               QStringLiteral("%1x%2").arg(window.width()).arg(window.height())});
        QCOMPARE(run.states.size(), 3);
        const QJsonObject room = run.states[0].value("room").toObject();
        QCOMPARE(room.value("phase").toString(), "running");
        const QJsonObject layout = room.value("layout").toObject();
        const QRectF screen {QPointF(), QSizeF(window)};
        const QRectF scene = box(layout.value("scene"));
        const QRectF close = box(room.value("close"));
        QVERIFY(screen.contains(close));
        QVERIFY2(close.width() >= 44 && close.height() >= 44,
                 qPrintable(room.value("close").toString()));
        if (dock.isEmpty()) {
            // The app's placement: scaled to the window and centred, the close control below
            // the room's top bar; no dock.
            QVERIFY(layout.value("dock").isNull());
            QCOMPARE(room.value("docked").toBool(), false);
            // The smaller ratio decides, so that the whole scene fits. For the tablet, 1280 / 1070
            // is 1.196 and 800 / 650 is 1.231, so the width sets the scale. The state gives it
            // with three decimals, hence the same rounding here.
            const double scale = std::min(window.width() / 1070.0, window.height() / 650.0);
            QCOMPARE(layout.value("sceneScale").toDouble(), std::round(scale * 1000) / 1000);
            QVERIFY(std::abs(scene.center().x() - window.width() / 2.0) < 0.5);
            QVERIFY(std::abs(scene.center().y() - window.height() / 2.0) < 0.5);
        } else {
            QCOMPARE(layout.value("dock").toString(), dock);
            QCOMPARE(room.value("docked").toBool(), true);
            const QRectF docked = box(layout.value("dockRect"));
            QVERIFY(screen.contains(docked));
            // The dock takes room away from the scene instead of lying over it, and the close
            // control is part of the dock.
            QVERIFY(!docked.intersects(scene));
            QVERIFY(docked.contains(close));
            // Upright, the scene takes the whole width at the top; sideways, the whole height.
            QCOMPARE(scene.topLeft(), QPointF(0, 0));
            // Upright, at 390 by 844, the scene has to be 390 wide with the dock under it;
            // sideways, at 844 by 390, it has to be 390 high with the dock at its side.
            if (dock == "below")
                QCOMPARE(scene.width(), double(window.width()));
            else
                QCOMPARE(scene.height(), double(window.height()));
        }
        // Every control of the room a finger's size, on the screen, none over another or
        // under the close control.
        const QJsonArray controls = room.value("controls").toArray();
        // With an empty list the loop below would pass without checking anything.
        QVERIFY(controls.size() >= 8);
        QList<QRectF> seen;
        for (const QJsonValue &control : controls) {
            const QString name = control.toObject().value("objectName").toString();
            const QRectF target = box(control);
            QVERIFY2(target.width() >= 44 && target.height() >= 44, qPrintable(name));
            QVERIFY2(screen.contains(target), qPrintable(name));
            QVERIFY2(!target.intersects(close), qPrintable(name));
            // Only controls with these name endings are compared with one another; the rest are
            // checked for size, place and the close control alone. Each is compared with those
            // seen before it, so every pair is met once.
            if (name.endsWith("Btn") || name.endsWith("Narrator") || name.endsWith("Button")) {
                for (const QRectF &other : std::as_const(seen))
                    QVERIFY2(!target.intersects(other), qPrintable(name));
                seen << target;
            }
        }
        // Two fingers zoom the scene; the quit question puts it back and takes no zoom.
        const QJsonObject zoomed = run.states[1].value("room").toObject().value("zoom").toObject();
        QCOMPARE(zoomed.value("factor").toDouble(), 2.0);
        QCOMPARE(zoomed.value("shown").toBool(), true);
        // The click on close asks before leaving. The scene was at factor 2 until then and has to
        // be back at 1 behind the question.
        QCOMPARE(run.last().value("view").toString(), "room_quit");
        QCOMPARE(
            run.last().value("room").toObject().value("zoom").toObject().value("factor").toDouble(),
            1.0);
    }

    void configurationsThatCannotServe_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("fault");
        // An empty text means that no file is written at all.
        QTest::newRow("missing") << QByteArray() << "does not exist";
        QTest::newRow("malformed") << QByteArray("<app><id>1</app>") << "not well-formed";
        // Well-formed, but the app's id 9 has no entry in the empty list of apps.
        QTest::newRow("id not in apps") << QByteArray("<app><id>9</id><apps/></app>") << "no entry";
    }
    void configurationsThatCannotServe()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, fault);
        const QString path = _folder->filePath("bad.xml");
        // The folder is new for each row, so in the first one the path really leads to nothing.
        if (!xml.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(xml);
        }
        const Walk run = walk("state\n", path);
        // A configuration that cannot be used does not end the app with an error code: it still
        // answers the state command, without a view but with the reason.
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.last().value("view").isNull());
        const QString error = run.last().value("error").toString();
        // The message starts with the path of the file, so the reader knows which one to mend, and
        // goes on with the row's fault.
        QVERIFY2(error.startsWith(path) && error.contains(fault), qPrintable(error));
        QVERIFY(run.last().value("log").toArray().first().toString().contains(fault));
    }
};

// The test itself needs no window system, since the app runs in child processes. The class is
// defined in this source file, so the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestAppDrive)
#include "tst_appdrive.moc"
