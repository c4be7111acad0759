#include "HostingServerProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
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
        QCOMPARE(_server->elements("1", sid).keys(), QStringList {"cmi.core.student_id"});
        const QString other = _server->login(HostingServerProcess::OTHER);
        QCOMPARE(_server->elements("2", other).keys(), QStringList {"cmi.core.student_id"});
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
