#include "HostingServerProcess.h"
#include "RoomDrive.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The room's tracking against a reference hosting server that misbehaves: the room program
// walked through drive scripts, headless on virtual time.
class TestTrackingFaults : public QObject
{
    Q_OBJECT

    QTemporaryDir _serverFolder;
    std::unique_ptr<HostingServerProcess> _server;
    QString _sid;
    int _course = 0;

    static QString fixture(const char *name)
    {
        return QStringLiteral(LECTERN_FIXTURES_DIR "/") + QLatin1String(name);
    }
    QString newCourse() { return QString::number(++_course); }
    QString trackingUrl(const QString &course, const QString &sid = {}) const
    {
        return _server->scormUrl(course, sid.isEmpty() ? _sid : sid);
    }
    RoomDrive walk(const QString &course, const QString &script, const QString &sid = {})
    {
        return RoomDrive::run(
            QStringLiteral(ROOM_BINARY),
            {"--course", fixture("ok-room-tracking"), "--api-url", trackingUrl(course, sid)},
            script);
    }
    QStringList trackingRequests(HostingServerProcess &server)
    {
        return server.requests().filter(QStringLiteral("/api/index.php/scorm/"));
    }
    static QJsonObject tracking(const RoomDrive &run, int state)
    {
        return run.states.value(state).value("tracking").toObject();
    }

private Q_SLOTS:
    void initTestCase()
    {
        _server = std::make_unique<HostingServerProcess>(_serverFolder.path(), 20);
        QVERIFY2(_server->start(), qPrintable(_server->errors()));
        _sid = _server->login();
        QVERIFY(!_sid.isEmpty());
    }
    // Each test puts on its own fault; the next one starts from a server that behaves.
    void cleanup() { QVERIFY2(_server->start(), qPrintable(_server->errors())); }
    void cleanupTestCase() { _server.reset(); }

    void aFetchAnswerThatIsNoObjectNamesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("null") << "json-null:get";
        QTest::newRow("a number") << "json-number:get";
        QTest::newRow("true") << "json-true:get";
    }
    void aFetchAnswerThatIsNoObjectNamesNothing()
    {
        // Valid JSON that is not an object counts as an object without keys: the load succeeds.
        QFETCH(QString, fault);
        QVERIFY2(_server->start(fault), qPrintable(_server->errors()));
        const RoomDrive run = walk(newCourse(), "wait 1000\nstate\nquit\n");
        QCOMPARE(run.states.size(), 1);
        QVERIFY2(run.states[0].value("alert").isNull(), qPrintable(run.log().join('\n')));
        QCOMPARE(tracking(run, 0).value("offline").toBool(), false);
        QCOMPARE(run.states[0].value("mainScreenID").toString(), "1");
    }

    void trackingKeepsAndSendsNoCookie()
    {
        // The server sets a cookie on every tracking answer; no request of the room carries one.
        QVERIFY2(_server->start(QStringLiteral("cookie")), qPrintable(_server->errors()));
        const QString course = newCourse();
        const RoomDrive run = walk(course,
                                   "wait 1000\nkey shift+right\nwait 1000\npause\nstate\n"
                                   "key shift+right\nwait 1000\npause\nstate\nquit\n");
        QCOMPARE(run.states.size(), 2);
        QCOMPARE(tracking(run, 1).value("pending").toBool(), false);
        const QStringList requests = trackingRequests(*_server);
        QVERIFY2(requests.filter(QStringLiteral("POST ")).size() >= 2,
                 qPrintable(requests.join('\n')));
        QVERIFY2(requests.filter(QStringLiteral(" cookie")).isEmpty(),
                 qPrintable(requests.join('\n')));
    }

    void aRedirectIsAFailedExchange()
    {
        // The tracking address sends the room to another server with a 307: the room goes
        // nowhere, and what it records stays in the mirror, unsent.
        QTemporaryDir otherFolder;
        HostingServerProcess other(otherFolder.path(), 20);
        QVERIFY2(other.start(), qPrintable(other.errors()));
        const QString course = newCourse();
        const QString elsewhere = other.scormUrl(course, other.login());
        QVERIFY2(_server->start(QStringLiteral("moved"), {"--moved-to", elsewhere}),
                 qPrintable(_server->errors()));
        const qsizetype before = trackingRequests(*_server).size();
        const RoomDrive run
            = walk(course, "wait 1000\nstate\nkey shift+right\nwait 1000\npause\nstate\nquit\n");
        QCOMPARE(run.states.size(), 2);
        QCOMPARE(run.states[0].value("alert").toObject().value("title").toString(),
                 "Failed connecting web server");
        QCOMPARE(tracking(run, 1).value("pending").toBool(), true);
        QCOMPARE(tracking(run, 1).value("offline").toBool(), true);
        QVERIFY2(trackingRequests(other).isEmpty(), qPrintable(trackingRequests(other).join('\n')));
        // The room did ask: the fetch, and the commits of the pause and the quit, each moved.
        const QStringList asked = trackingRequests(*_server).mid(before);
        QCOMPARE(asked.filter(QRegularExpression("^GET .* 307$")).size(), 1);
        QCOMPARE(asked.filter(QRegularExpression("^POST .* 307$")).size(), 2);
    }

    void noLogLineCarriesTheSession_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("knownSession");
        QTest::newRow("server error") << "http500" << true;
        QTest::newRow("expired session") << "none" << false;
    }
    void noLogLineCarriesTheSession()
    {
        QFETCH(QString, fault);
        QFETCH(bool, knownSession);
        QVERIFY2(_server->start(fault), qPrintable(_server->errors()));
        const QString session = knownSession ? _sid : QStringLiteral("0123456789abcdef0123");
        const RoomDrive run = walk(
            newCourse(), "wait 1000\nkey shift+right\nwait 1000\npause\nstate\nquit\n", session);
        QCOMPARE(run.states.size(), 1);
        // The failure is logged, without the address's query.
        const QString log = run.log().join('\n');
        QVERIFY2(log.contains("> SCORMApi > fetch > status"), qPrintable(log));
        for (const QString &text : {log, QString::fromUtf8(run.err)}) {
            QVERIFY2(!text.contains(session), qPrintable(text));
            QVERIFY2(!text.contains(QLatin1String("PHPSESSID")), qPrintable(text));
        }
    }

    void theTrackingLoadIsGivenUpWithin15Seconds()
    {
        // Offline, the learner reaches screen 2. At the next start the server answers at once
        // and then never finishes: within 15 s the room goes on with what the mirror holds.
        const QString course = newCourse();
        QTemporaryDir data;
        _server->kill();
        const QStringList arguments {"--course", fixture("ok-room-tracking"), "--api-url",
                                     trackingUrl(course)};
        const RoomDrive offline
            = RoomDrive::run(QStringLiteral(ROOM_BINARY), arguments,
                             "wait 1000\nkey shift+right\nwait 1000\nquit\n", data.path());
        QCOMPARE(offline.exitCode, 0);
        QVERIFY2(_server->start(QStringLiteral("trickle")), qPrintable(_server->errors()));
        const RoomDrive run
            = RoomDrive::run(QStringLiteral(ROOM_BINARY), arguments,
                             "wait 14000\nstate\nwait 1500\nstate\nquit\n", data.path());
        QCOMPARE(run.states.size(), 2);
        QVERIFY(run.states[0].value("alert").isNull());
        QCOMPARE(run.states[1].value("phase").toString(), "running");
        QCOMPARE(run.states[1].value("alert").toObject().value("title").toString(),
                 "Failed connecting web server");
        QCOMPARE(run.states[1].value("mainScreenID").toString(), "2");
        QCOMPARE(tracking(run, 1).value("pending").toBool(), true);
    }
};

QTEST_GUILESS_MAIN(TestTrackingFaults)
#include "tst_trackingfaults.moc"
