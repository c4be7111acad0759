#include "HostingServerProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

// The reference hosting server as the app and the room meet it: a real process on loopback.
class TestHostingServer : public QObject
{
    Q_OBJECT

    QTemporaryDir _folder;
    std::unique_ptr<HostingServerProcess> _server;

    QUrl at(const QString &path, const QString &sid = {}) const
    {
        QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(_server->port()) + path);
        if (!sid.isEmpty())
            url.setQuery(QStringLiteral("PHPSESSID=") + sid);
        return url;
    }

    static QByteArray form(const QList<std::pair<QByteArray, QByteArray>> &fields)
    {
        QByteArray body;
        for (const auto &[name, value] : fields)
            body += (body.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(name) + '='
                + QUrl::toPercentEncoding(value);
        return body;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(_folder.isValid());
        QFile::remove(_folder.filePath("hosting.db"));
        _server = std::make_unique<HostingServerProcess>(_folder.path());
        QVERIFY2(_server->start(), qPrintable(_server->errors()));
    }
    void cleanup() { _server.reset(); }

    void login_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        const QString password = HostingServerProcess::PASSWORD;
        QTest::newRow("name") << "learner" << password << 1;
        QTest::newRow("name in capitals") << "LEARNER" << password << 1;
        QTest::newRow("e-mail") << "Learner@Example.com" << password << 1;
        QTest::newRow("must change password") << "newcomer" << password << 0;
        QTest::newRow("wrong password") << "learner"
                                        << "pass word%41" << 2;
        QTest::newRow("password in other case") << "learner" << password.toUpper() << 2;
        QTest::newRow("unknown learner") << "nobody" << password << 2;
        QTest::newRow("empty") << ""
                               << "" << 2;
    }
    void login()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, status);
        const HttpAnswer answer
            = httpRequest("POST", at("demo/api/index.php/auth"),
                          form({{"uName", user.toUtf8()}, {"pswrd", password.toUtf8()}}));
        QCOMPARE(answer.status, 200);
        const QJsonObject reply = answer.json();
        QCOMPARE(reply.value("status").toInt(-1), status);
        const QString sid = reply.value("sid").toString();
        if (status == 2) {
            QVERIFY(!reply.contains("sid"));
        } else {
            QCOMPARE(sid.size(), 32);
            QCOMPARE(_server->elements("1", sid).value("cmi.core.student_id").isString(), true);
        }
    }

    void passwordsAndSessionsAreStoredHashed()
    {
        const QString sid = _server->login();
        QVERIFY(!sid.isEmpty());
        _server->kill();
        QFile file(_server->databaseFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(!bytes.contains(HostingServerProcess::PASSWORD.toUtf8()));
        QVERIFY(!bytes.contains(sid.toLatin1()));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
            db.setDatabaseName(_server->databaseFile());
            QVERIFY(db.open());
            // Two learners with the same password: different salts give different hashes.
            QSqlQuery query("SELECT salt, hash FROM users WHERE name IN ('learner', 'other')", db);
            QList<QByteArray> salts, hashes;
            while (query.next()) {
                salts << query.value(0).toByteArray();
                hashes << query.value(1).toByteArray();
            }
            QCOMPARE(salts.size(), 2);
            QVERIFY(salts[0] != salts[1] && hashes[0] != hashes[1]);
            QCOMPARE(salts[0].size(), 16);
        }
        QSqlDatabase::removeDatabase("check");
    }

    void trackingKeepsTheFurthestPosition()
    {
        const QString sid = _server->login();
        const QUrl scorm = at("demo/api/index.php/scorm/2", sid);
        QCOMPARE(httpRequest("POST", scorm,
                             form({{"cmi__core__lesson_location", "5"},
                                   {"cmi__core__lesson_location_new", "12"},
                                   {"cmi__vars__points", "2.5"},
                                   {"cmi__vars__a b+c", "-1"},
                                   {"cmi__core__score__raw", "80"},
                                   {"cmi__core__lesson_status", "passed"}}))
                     .status,
                 200);
        // An old device sends an earlier position and another status.
        QCOMPARE(httpRequest("POST", scorm,
                             form({{"cmi__core__lesson_location", "3"},
                                   {"cmi__core__lesson_location_new", "9"},
                                   {"cmi__core__lesson_status", "incomplete"},
                                   {"cmi__vars__points", "4"}}))
                     .status,
                 200);
        const QJsonObject elements = _server->elements("2", sid);
        QCOMPARE(elements.value("cmi.core.lesson_location").toString(), "5");
        QCOMPARE(elements.value("cmi.core.lesson_location_new").toString(), "12");
        QCOMPARE(elements.value("cmi.core.lesson_status").toString(), "passed");
        QCOMPARE(elements.value("cmi.core.score.raw").toInt(), 80);
        QCOMPARE(elements.value("cmi.vars.points").toDouble(), 4.0);
        QCOMPARE(elements.value("cmi.vars.a b+c").toDouble(), -1.0);
        // Another course of the same learner, and another learner, hold nothing.
        // (The learner's identity and name come with every answer.)
        const QStringList identity {"cmi.core.student_id", "cmi.core.student_name"};
        QCOMPARE(_server->elements("1", sid).keys(), identity);
        const QString other = _server->login(HostingServerProcess::OTHER);
        QCOMPARE(_server->elements("2", other).keys(), identity);
        QVERIFY(!_server->elements("2", other).value("cmi.core.student_name").toString().isEmpty());
        QVERIFY(_server->elements("2", other).value("cmi.core.student_id")
                != elements.value("cmi.core.student_id"));

        const QJsonArray courses
            = QJsonDocument::fromJson(
                  httpRequest("GET", at("demo/api/index.php/mycourses", sid)).body)
                  .array();
        QCOMPARE(courses.size(), 3);
        QCOMPARE(courses[0].toObject().value("status").toString(), "not attempted");
        const QJsonObject second = courses[1].toObject();
        QCOMPARE(second.value("id").toString(), "2");
        QCOMPARE(second.value("name").toString(), "Course 2");
        QCOMPARE(second.value("status").toString(), "completed");
        QCOMPARE(second.value("passing_status").toString(), "passed");
        QCOMPARE(second.value("marks_obtained").toString(), "80");
    }

    void whatWasStoredSurvivesAKill()
    {
        const QString sid = _server->login();
        QCOMPARE(httpRequest("POST", at("demo/api/index.php/scorm/1", sid),
                             form({{"cmi__core__lesson_location", "7"}}))
                     .status,
                 200);
        _server->kill();
        QVERIFY2(_server->start(), qPrintable(_server->errors()));
        // The session, too, outlives the restart.
        QCOMPARE(_server->elements("1", sid).value("cmi.core.lesson_location").toString(), "7");
    }

    void withoutALiveSessionTheLoginPageAnswers_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("tracking") << "demo/api/index.php/scorm/1";
        QTest::newRow("course list") << "demo/api/index.php/mycourses";
        QTest::newRow("change password") << "demo/changepassword.php";
    }
    void withoutALiveSessionTheLoginPageAnswers()
    {
        QFETCH(QString, path);
        for (const QString &sid : {QString(), QStringLiteral("0123456789abcdef0123456789abcdef")}) {
            const HttpAnswer answer = httpRequest("GET", at(path, sid));
            QCOMPARE(answer.status, 302);
            QCOMPARE(answer.location, QByteArray("/demo/login.php"));
        }
        // A session unused for longer than the server allows has expired.
        const QString sid = _server->login();
        QVERIFY(_server->start("none", {"--session-idle", "0"}));
        QCOMPARE(httpRequest("GET", at(path, sid)).status, 302);
        QCOMPARE(httpRequest("GET", at("demo/login.php")).status, 200);
    }

    void malformedRequestsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<int>("status");
        const QByteArray formType = "application/x-www-form-urlencoded";
        const QString scorm = "demo/api/index.php/scorm/1";
        QTest::newRow("login with GET")
            << QByteArray("GET") << "demo/api/index.php/auth" << QByteArray() << formType << 405;
        QTest::newRow("login without fields") << QByteArray("POST") << "demo/api/index.php/auth"
                                              << QByteArray("uName=x") << formType << 400;
        QTest::newRow("login, bad escape") << QByteArray("POST") << "demo/api/index.php/auth"
                                           << QByteArray("uName=%zz&pswrd=1") << formType << 400;
        QTest::newRow("login, not UTF-8") << QByteArray("POST") << "demo/api/index.php/auth"
                                          << QByteArray("uName=%ff&pswrd=1") << formType << 400;
        QTest::newRow("login as JSON")
            << QByteArray("POST") << "demo/api/index.php/auth"
            << QByteArray(R"({"uName":"learner"})") << QByteArray("application/json") << 400;
        QTest::newRow("tracking, no element")
            << QByteArray("POST") << scorm << QByteArray("pad=1") << formType << 400;
        QTest::newRow("tracking, bad score")
            << QByteArray("POST") << scorm << QByteArray("cmi__core__score__raw=lots") << formType
            << 400;
        QTest::newRow("tracking, long value")
            << QByteArray("POST") << scorm << "cmi__core__lesson_location=" + QByteArray(300, '9')
            << formType << 400;
        QTest::newRow("tracking, just under 1 MiB")
            << QByteArray("POST") << scorm
            << "cmi__core__lesson_location=1&pad=" + QByteArray(1000000, 'a') << formType << 200;
        QTest::newRow("over 1 MiB")
            << QByteArray("POST") << scorm << QByteArray((1 << 20) + 1, 'a') << formType << 413;
        QTest::newRow("PUT") << QByteArray("PUT") << scorm << QByteArray("x") << formType << 405;
        QTest::newRow("unknown course") << QByteArray("GET") << "demo/api/index.php/scorm/99"
                                        << QByteArray() << formType << 404;
        QTest::newRow("unknown project")
            << QByteArray("GET") << "acme/api/index.php/scorm/1" << QByteArray() << formType << 404;
        QTest::newRow("unknown endpoint")
            << QByteArray("GET") << "demo/api/index.php/../x" << QByteArray() << formType << 404;
    }
    void malformedRequestsAreRefused()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, type);
        QFETCH(int, status);
        const HttpAnswer answer = httpRequest(method, at(path, _server->login()), body, type);
        QCOMPARE(answer.status, status);
        QVERIFY(_server->isRunning());
        QVERIFY(!_server->login().isEmpty());
    }

    void faultsMisbehaveAsAsked_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("getStatus");
        QTest::addColumn<int>("postStatus");
        QTest::addColumn<bool>("getIsJson");
        QTest::newRow("http500") << "http500" << 500 << 500 << true;
        QTest::newRow("redirect") << "redirect" << 302 << 302 << false;
        QTest::newRow("reset") << "reset" << 0 << 0 << false;
        QTest::newRow("empty, fetches only") << "empty" << 200 << 200 << false;
        QTest::newRow("not JSON, fetches only") << "not-json" << 200 << 200 << false;
        QTest::newRow("huge, fetches only") << "huge" << 200 << 200 << true;
        QTest::newRow("sends only") << "http500:post" << 200 << 500 << true;
    }
    void faultsMisbehaveAsAsked()
    {
        QFETCH(QString, fault);
        QFETCH(int, getStatus);
        QFETCH(int, postStatus);
        QFETCH(bool, getIsJson);
        const QString sid = _server->login();
        QVERIFY(_server->start(fault));
        const QUrl scorm = at("demo/api/index.php/scorm/1", sid);
        const HttpAnswer fetched = httpRequest("GET", scorm);
        QCOMPARE(fetched.status, getStatus);
        QJsonParseError error;
        QJsonDocument::fromJson(fetched.body, &error);
        QCOMPARE(error.error == QJsonParseError::NoError, getIsJson);
        QCOMPARE(httpRequest("POST", scorm, "cmi__core__lesson_location=4").status, postStatus);
        // The login is never part of the act.
        QVERIFY(!_server->login().isEmpty());
        QVERIFY(_server->start());
        QCOMPARE(_server->elements("1", sid).contains("cmi.core.lesson_location"),
                 postStatus == 200);
    }

    void headIsAnsweredWithoutBody()
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, _server->port());
        QVERIFY(socket.waitForConnected(5000));
        socket.write(
            "HEAD / HTTP/1.1\r\nHost: x\r\n\r\nGET /demo/login.php HTTP/1.1\r\nHost: x\r\n\r\n");
        QByteArray answer;
        while (!answer.contains("Sign in") && socket.waitForReadyRead(5000))
            answer += socket.readAll();
        // The first answer is a head alone: the second follows it directly.
        QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.constData());
        QVERIFY(!answer.contains("<h1>Lectern hosting server"));
        const qsizetype second = answer.indexOf("\r\n\r\nHTTP/1.1 200");
        QVERIFY2(second > 0, answer.constData());
    }

    void loginAndCourseListFaults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("courses"); // the course list, else the login
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<bool>("json");
        QTest::newRow("login, 500") << "login=http500" << false << 500 << QByteArray() << true;
        QTest::newRow("login, not JSON")
            << "login=not-json" << false << 200 << QByteArray() << false;
        QTest::newRow("login, redirect elsewhere")
            << "login=redirect" << false << 307 << QByteArray("http://127.0.0.2:9/demo/stolen")
            << false;
        QTest::newRow("login, slow") << "login=slow" << false << 200 << QByteArray() << true;
        QTest::newRow("login, silent") << "login=silent" << false << 0 << QByteArray() << false;
        QTest::newRow("courses, 500") << "courses=http500" << true << 500 << QByteArray() << true;
        QTest::newRow("courses, not JSON")
            << "courses=not-json" << true << 200 << QByteArray() << false;
        QTest::newRow("courses, redirect") << "courses=redirect" << true << 307
                                           << QByteArray("http://127.0.0.2:9/demo/stolen") << false;
        QTest::newRow("courses, slow") << "courses=slow" << true << 200 << QByteArray() << true;
    }
    void loginAndCourseListFaults()
    {
        QFETCH(QString, fault);
        QFETCH(bool, courses);
        QFETCH(int, status);
        QFETCH(QByteArray, location);
        QFETCH(bool, json);
        const QString sid = _server->login();
        // A silent server is given up on by its idle time-out here.
        QVERIFY(_server->start(fault, {"--slow-ms", "300", "--idle-timeout", "500"}));
        const HttpAnswer answer = courses
            ? httpRequest("GET", at("demo/api/index.php/mycourses", sid))
            : httpRequest(
                "POST", at("demo/api/index.php/auth"),
                form({{"uName", "learner"}, {"pswrd", HostingServerProcess::PASSWORD.toUtf8()}}));
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.location, location);
        QJsonParseError error;
        QJsonDocument::fromJson(answer.body, &error);
        QCOMPARE(error.error == QJsonParseError::NoError, json);
        // Tracking is not part of the act.
        QCOMPARE(httpRequest("GET", at("demo/api/index.php/scorm/1", sid)).status, 200);
    }

    void failedLoginsAreThrottled()
    {
        const auto attempt = [this](const QByteArray &user, const QByteArray &password) {
            return httpRequest("POST", at("demo/api/index.php/auth"),
                               form({{"uName", user}, {"pswrd", password}}));
        };
        const QByteArray right = HostingServerProcess::PASSWORD.toUtf8();
        for (int i = 0; i < 5; ++i)
            QCOMPARE(attempt("learner", "wrong").json().value("status").toInt(), 2);
        // The account is held, the right password included, in any case of its name.
        QCOMPARE(attempt("learner", right).status, 429);
        QCOMPARE(attempt("LEARNER", right).status, 429);
        // Others are not.
        QCOMPARE(attempt("other", right).json().value("status").toInt(), 1);
        // Nor is it across a restart of the server (the count lives in memory).
        QVERIFY(_server->start());
        QCOMPARE(attempt("learner", right).json().value("status").toInt(), 1);
        // An address that keeps guessing names is held too.
        QVERIFY(_server->start("none", {"--login-attempts", "2"}));
        for (int i = 0; i < 8; ++i)
            attempt("nobody" + QByteArray::number(i), "wrong");
        QCOMPARE(attempt("other", right).status, 429);
    }

    void aBurstOfLoginsDoesNotHoldUpTracking()
    {
        // Password checks that take a while: the learners are made anew at this count.
        _server->kill();
        QVERIFY(QFile::remove(_server->databaseFile()));
        QVERIFY(_server->start("none", {"--hash-iterations", "200000"}));
        const QString sid = _server->login();
        QList<QTcpSocket *> logins;
        const QByteArray body
            = form({{"uName", "learner"}, {"pswrd", HostingServerProcess::PASSWORD.toUtf8()}});
        const QByteArray request = "POST /demo/api/index.php/auth HTTP/1.1\r\nHost: x\r\n"
                                   "Content-Type: application/x-www-form-urlencoded\r\n"
                                   "Content-Length: "
            + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        for (int i = 0; i < 30; ++i) {
            auto *socket = new QTcpSocket(this);
            socket->connectToHost(QHostAddress::LocalHost, _server->port());
            QVERIFY(socket->waitForConnected(5000));
            socket->write(request);
            socket->flush();
            logins << socket;
        }
        QTcpSocket tracking;
        tracking.connectToHost(QHostAddress::LocalHost, _server->port());
        QVERIFY(tracking.waitForConnected(5000));
        tracking.write("GET /demo/api/index.php/scorm/1?PHPSESSID=" + sid.toLatin1()
                       + " HTTP/1.1\r\nHost: x\r\n\r\n");
        QByteArray tracked;
        int answeredBefore = -1;
        QElapsedTimer limit;
        limit.start();
        while (limit.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            tracking.waitForReadyRead(5);
            tracked += tracking.readAll();
            int answered = 0;
            for (QTcpSocket *socket : std::as_const(logins))
                answered += socket->bytesAvailable() > 0 ? 1 : 0;
            if (answeredBefore < 0 && tracked.contains("\r\n\r\n"))
                answeredBefore = answered;
            if (answered == logins.size() && answeredBefore >= 0)
                break;
        }
        QVERIFY2(tracked.startsWith("HTTP/1.1 200"), tracked.constData());
        // Tracking did not wait for the password checks to be done.
        QVERIFY2(answeredBefore < 30, qPrintable(QString::number(answeredBefore)));
        for (QTcpSocket *socket : std::as_const(logins))
            QVERIFY(socket->readAll().contains("\"status\":1"));
        qDeleteAll(logins);
    }

    void sessionsEnd()
    {
        // A password change ends the learner's other sessions, not the one that changed it.
        const QString first = _server->login();
        const QString second = _server->login();
        const QByteArray password = QUrl::toPercentEncoding(HostingServerProcess::PASSWORD);
        QCOMPARE(httpRequest("POST", at("demo/changepassword.php", first),
                             "current=" + password + "&password=a-new-one&confirm=a-new-one")
                     .status,
                 200);
        QCOMPARE(httpRequest("GET", at("demo/api/index.php/mycourses", second)).status, 302);
        QCOMPARE(httpRequest("GET", at("demo/api/index.php/mycourses", first)).status, 200);

        // However often it is used, a session lives no longer than its lifetime, and expired
        // ones leave the file when the server starts.
        QVERIFY(_server->start("none", {"--session-lifetime", "0"}));
        QCOMPARE(httpRequest("GET", at("demo/api/index.php/mycourses", first)).status, 302);
        _server->kill();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "sessions");
            db.setDatabaseName(_server->databaseFile());
            QVERIFY(db.open());
            QSqlQuery query("SELECT count(*) FROM sessions", db);
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toInt(), 0);
        }
        QSqlDatabase::removeDatabase("sessions");
    }

    void connectionsAreBounded()
    {
        QVERIFY(_server->start(
            "none",
            {"--idle-timeout", "1000", "--header-timeout", "300", "--max-connections", "2"}));
        QTcpSocket idle;
        idle.connectToHost(QHostAddress::LocalHost, _server->port());
        QVERIFY(idle.waitForConnected(5000));
        QTcpSocket slowHead;
        slowHead.connectToHost(QHostAddress::LocalHost, _server->port());
        QVERIFY(slowHead.waitForConnected(5000));
        slowHead.write("GET /demo/login.php HTTP/1.1\r\n");
        slowHead.flush();
        // A third connection past the cap is turned away.
        QTcpSocket third;
        third.connectToHost(QHostAddress::LocalHost, _server->port());
        QVERIFY(third.waitForConnected(5000));
        QVERIFY(third.waitForReadyRead(5000));
        QVERIFY(third.readAll().startsWith("HTTP/1.1 503"));
        // The head that never ends is answered 408; the silent one is closed, and so is the
        // answered one in the end. Once both are closed, a new connection is served.
        QVERIFY(slowHead.waitForReadyRead(5000));
        QVERIFY(slowHead.readAll().startsWith("HTTP/1.1 408"));
        QVERIFY(idle.state() == QAbstractSocket::UnconnectedState
                || idle.waitForDisconnected(5000));
        QVERIFY(slowHead.state() == QAbstractSocket::UnconnectedState
                || slowHead.waitForDisconnected(5000));
        QCOMPARE(httpRequest("GET", at("demo/login.php")).status, 200);
    }

    void webAccessPage()
    {
        const HttpAnswer page = httpRequest("GET", at("demo/scorm/play_scorm.php?a=2&scoid=2"));
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains("<h1>Course 2</h1>"));
        QCOMPARE(httpRequest("GET", at("demo/scorm/play_scorm.php?a=9&scoid=9")).status, 404);
        QCOMPARE(httpRequest("GET", at("demo/scorm/play_scorm.php?a=1&scoid=2")).status, 404);
    }

    void theSeedObeysThePasswordRules()
    {
        QFile seed(_folder.filePath("short.json"));
        QVERIFY(seed.open(QIODevice::WriteOnly));
        seed.write(R"({"projects":[{"path":"p","users":[{"name":"a","password":"short"}]}]})");
        seed.close();
        QProcess process;
        process.start(
            HOSTING_SERVER,
            {"--db", _folder.filePath("other.db"), "--seed", seed.fileName(), "--port", "0"});
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(process.readAllStandardError().contains("shorter than 8 characters"));
    }

    void passwordPages()
    {
        const QByteArray formType = "application/x-www-form-urlencoded";
        QVERIFY(httpRequest("GET", at("demo/forgot.php")).body.contains("<form"));
        const HttpAnswer known
            = httpRequest("POST", at("demo/forgot.php"), "email=learner%40example.com", formType);
        const HttpAnswer unknown
            = httpRequest("POST", at("demo/forgot.php"), "email=x%40example.com", formType);
        QCOMPARE(known.status, 200);
        QCOMPARE(known.body, unknown.body); // nobody learns who is a learner here

        const QString sid = _server->login();
        const QUrl page = at("demo/changepassword.php", sid);
        const HttpAnswer shown = httpRequest("GET", page);
        QCOMPARE(shown.status, 200);
        QVERIFY(shown.body.contains("action=\"changepassword.php?PHPSESSID=" + sid.toLatin1()));
        const QByteArray password = QUrl::toPercentEncoding(HostingServerProcess::PASSWORD);
        QCOMPARE(httpRequest("POST", page, "current=wrong&password=long-enough&confirm=long-enough",
                             formType)
                     .status,
                 400);
        QCOMPARE(httpRequest("POST", page, "current=" + password + "&password=short&confirm=short",
                             formType)
                     .status,
                 400);
        QCOMPARE(httpRequest("POST", page,
                             "current=" + password + "&password=long-enough&confirm=long-enough",
                             formType)
                     .status,
                 200);
        QVERIFY(_server->login().isEmpty());
        QVERIFY(!_server->login(HostingServerProcess::LEARNER, "long-enough").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHostingServer)
#include "tst_hostingserver.moc"
