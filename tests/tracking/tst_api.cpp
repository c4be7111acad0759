#include "fixture.h"

#include "HostingServerProcess.h"
#include "platform/Clock.h"
#include "platform/LocalStore.h"
#include "tracking/SCORM.h"
#include "tracking/SCORMApi.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using tracking::SCORM;
using tracking::SCORMApi;

namespace {

const QString COURSE = QStringLiteral("1");

QByteArray form(const QList<std::pair<QByteArray, QByteArray>> &fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields)
        body += (body.isEmpty() ? "" : "&") + name + '=' + QUrl::toPercentEncoding(value);
    return body;
}

} // namespace

// The server back-end against the reference hosting server, a real process on loopback.
class TestApi : public QObject
{
    Q_OBJECT
    std::unique_ptr<TrackingFixture> _fixture;
    std::unique_ptr<QTemporaryDir> _serverFolder;
    std::unique_ptr<HostingServerProcess> _server;
    QString _sid;
    QList<bool> _loaded;
    QStringList _indicator;

    QString url(const QString &sid = {}) const
    {
        return _server->scormUrl(COURSE, sid.isEmpty() ? _sid : sid);
    }

    SCORMApi &start(const QString &address)
    {
        SCORM::initialize(address);
        auto *api = dynamic_cast<SCORMApi *>(SCORM::getInterface());
        Q_ASSERT(api);
        api->signalSet().loaded().add([this](bool ok) { _loaded << ok; });
        api->signalSet().offlineData().add(
            [this](bool shown) { _indicator << (shown ? "shown" : "hidden"); });
        return *api;
    }

    // Lets the exchanges run out; a silent server is waited for on the virtual clock.
    static bool idle(SCORMApi &api)
    {
        for (int round = 0; round < 8 && api.isExchanging(); ++round) {
            if (!QTest::qWaitFor([&api] { return !api.isExchanging(); }, 300))
                platform::Clock::instance().advance(SCORMApi::TIMEOUT);
        }
        return !api.isExchanging();
    }

    bool restartServer(const QString &fault = QStringLiteral("none"))
    {
        return _server->start(fault);
    }

    // What another device of the same learner sends.
    void postFromElsewhere(const QList<std::pair<QByteArray, QByteArray>> &fields)
    {
        const HttpAnswer answer = httpRequest("POST", QUrl(url(_server->login())), form(fields));
        QCOMPARE(answer.status, 200);
    }

    QJsonObject onServer(const QString &sid = {}) const
    {
        return _server->elements(COURSE, sid.isEmpty() ? _sid : sid);
    }

    int posts()
    {
        return int(
            _server->requests().filter(QStringLiteral("POST /demo/api/index.php/scorm/")).size());
    }

private Q_SLOTS:
    void init()
    {
        _fixture = std::make_unique<TrackingFixture>();
        _serverFolder = std::make_unique<QTemporaryDir>();
        _server = std::make_unique<HostingServerProcess>(_serverFolder->path());
        QVERIFY2(_server->start(), qPrintable(_server->errors()));
        _sid = _server->login();
        QVERIFY(!_sid.isEmpty());
        _loaded.clear();
        _indicator.clear();
    }
    void cleanup()
    {
        _fixture.reset();
        _server.reset();
        _serverFolder.reset();
    }

    void commitSendsWhatChangedOnce()
    {
        SCORMApi &api = start(url());
        QCOMPARE(api.name(), QStringLiteral("SCORMApi"));
        SCORM::load();
        QVERIFY(idle(api));
        QCOMPARE(_loaded, QList<bool> {true});

        SCORM::setNewLessonLocation(QStringLiteral("12"), 5);
        SCORM::setVariable(QStringLiteral("points"), 2.5);
        SCORM::sendScore(0);
        QVERIFY(api.hasPendingData());
        const int before = posts();
        SCORM::commit();
        QVERIFY(idle(api));
        QCOMPARE(posts(), before + 1);
        QJsonObject stored = onServer();
        QCOMPARE(stored.value("cmi.core.lesson_location").toString(), "5");
        QCOMPARE(stored.value("cmi.core.lesson_location_new").toString(), "12");
        QCOMPARE(stored.value("cmi.vars.points").toDouble(), 2.5);
        QVERIFY(!stored.contains("cmi.core.score.raw")); // a score of 0 is not sent
        QVERIFY(!api.hasPendingData());
        // Sent variables stay readable, so a course opened offline later still has them.
        QCOMPARE(SCORM::getVariable(QStringLiteral("points"), 0), 2.5);

        // Pauses with nothing changed send nothing.
        SCORM::commit();
        SCORM::commit();
        QVERIFY(idle(api));
        QCOMPARE(posts(), before + 1);

        SCORM::sendScore(80);
        SCORM::commit();
        QVERIFY(idle(api));
        QCOMPARE(onServer().value("cmi.core.score.raw").toInt(), 80);
        QCOMPARE(api.score(), 0);

        // Passing commits by itself; once sent, the status is the server's and still reads
        // "passed", and nothing waits to be sent again.
        SCORM::completeLesson();
        QVERIFY(api.isExchanging());
        QVERIFY(idle(api));
        QCOMPARE(onServer().value("cmi.core.lesson_status").toString(), "passed");
        QCOMPARE(SCORM::getLessonStatus(), std::optional<QString>(u"passed"_qs));
        QVERIFY(!api.hasPendingData());
        SCORM::commit();
        QVERIFY(idle(api));
        QCOMPARE(posts(), before + 3);
        QCOMPARE(_indicator, QStringList()); // never offline

        // Another device moves on; a load takes its position and stays clean.
        postFromElsewhere({{"cmi__core__lesson_location", "9"},
                           {"cmi__core__lesson_location_new", "20"},
                           {"cmi__vars__level", "3"}});
        SCORM::load();
        QVERIFY(idle(api));
        QCOMPARE(SCORM::getNewLessonLocation(), std::optional<QString>(u"20"_qs));
        QCOMPARE(SCORM::getLessonLocation(), 9);
        QCOMPARE(SCORM::getVariable(QStringLiteral("level"), 0), 3.0);
        QCOMPARE(SCORM::getVariable(QStringLiteral("points"), 0), 2.5);
        QVERIFY(!api.hasPendingData());
    }

    void theStatusIsTheOneTheServerHolds()
    {
        // Passed on another device: this one's first load reads the status from the server,
        // and a later run reads it from the mirror while the server is away.
        postFromElsewhere({{"cmi__core__lesson_status", "passed"}});
        SCORMApi &api = start(url());
        QCOMPARE(SCORM::getLessonStatus(), std::nullopt);
        SCORM::load();
        QVERIFY(idle(api));
        QCOMPARE(SCORM::getLessonStatus(), std::optional<QString>(u"passed"_qs));
        QVERIFY(!api.hasPendingData());

        _server->kill();
        SCORM::reset();
        platform::LocalStore::closeAll();
        start(url());
        QCOMPARE(SCORM::getLessonStatus(), std::optional<QString>(u"passed"_qs));
    }

    void fetchKeepsTheFurtherPosition_data()
    {
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<QString>("mirror");
        QTest::addColumn<std::optional<QString>>("merged");
        QTest::newRow("mirror further") << QByteArray("9") << u"12"_qs << std::optional(u"12"_qs);
        QTest::newRow("server further") << QByteArray("12") << u"9"_qs << std::optional(u"12"_qs);
        QTest::newRow("equal") << QByteArray("7") << u"7"_qs << std::optional(u"7"_qs);
        QTest::newRow("server names none, mirror 0")
            << QByteArray() << u"0"_qs << std::optional<QString>();
    }
    void fetchKeepsTheFurtherPosition()
    {
        QFETCH(QByteArray, server);
        QFETCH(QString, mirror);
        QFETCH(std::optional<QString>, merged);
        if (!server.isEmpty())
            postFromElsewhere({{"cmi__core__lesson_location", server},
                               {"cmi__core__lesson_location_new", server}});
        // The mirror's position stays unsent: the server refuses every send.
        QVERIFY(restartServer(QStringLiteral("http500:post")));
        SCORMApi &api = start(url());
        SCORM::setNewLessonLocation(mirror, mirror.toInt());
        SCORM::load();
        QVERIFY(idle(api));
        QCOMPARE(_loaded, QList<bool> {true});
        QCOMPARE(api.newLessonLocation(), merged);
        QCOMPARE(api.lessonLocation(), merged);
        QVERIFY(api.hasPendingData());

        QVERIFY(restartServer());
        SCORM::commit();
        QVERIFY(idle(api));
        QVERIFY(!api.hasPendingData());
        const QJsonObject stored = onServer();
        QCOMPARE(stored.value("cmi.core.lesson_location_new").toString(), merged.value_or(""));
        QCOMPARE(stored.value("cmi.core.lesson_location").toString(), merged.value_or(""));
    }

    void brokenServerLosesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("sendFails");
        QTest::newRow("down (refused)") << "down" << true;
        QTest::newRow("silent past the time-out") << "silent" << true;
        QTest::newRow("answering a byte a second") << "trickle" << true;
        QTest::newRow("redirecting") << "redirect" << true;
        QTest::newRow("HTTP 500") << "http500" << true;
        QTest::newRow("connection reset") << "reset" << true;
        QTest::newRow("empty fetch answer") << "empty" << false;
        QTest::newRow("fetch answer not JSON") << "not-json" << false;
        QTest::newRow("fetch answer of 2 MiB") << "huge" << false;
    }
    void brokenServerLosesNothing()
    {
        QFETCH(QString, fault);
        QFETCH(bool, sendFails);
        if (fault == u"down")
            _server->kill();
        else
            QVERIFY(restartServer(fault));

        SCORMApi &api = start(url());
        SCORM::load();
        QVERIFY(idle(api));
        QCOMPARE(_loaded, QList<bool> {false});
        QVERIFY(api.loaded());
        QVERIFY(api.isOffline());
        QCOMPARE(_indicator, QStringList()); // nothing waits yet

        // A screen change while offline shows the indicator at once.
        SCORM::setNewLessonLocation(QStringLiteral("3"), 2);
        SCORM::setVariable(QStringLiteral("points"), 4);
        QCOMPARE(_indicator, QStringList {"shown"});
        QVERIFY(api.hasPendingData());
        SCORM::commit();
        QVERIFY(idle(api));
        QCOMPARE(api.hasPendingData(), sendFails);
        QCOMPARE(api.isOfflineDataShown(), sendFails);

        QVERIFY(restartServer());
        SCORM::commit();
        QVERIFY(idle(api));
        QVERIFY(!api.hasPendingData());
        QCOMPARE(_indicator, (QStringList {"shown", "hidden"}));
        const QJsonObject stored = onServer();
        QCOMPARE(stored.value("cmi.core.lesson_location_new").toString(), "3");
        QCOMPARE(stored.value("cmi.core.lesson_location").toString(), "2");
        QCOMPARE(stored.value("cmi.vars.points").toDouble(), 4.0);
        SCORM::load();
        QVERIFY(idle(api));
        QCOMPARE(_loaded.last(), true);
        QVERIFY(!api.isOffline());
    }

    void aRefusedSessionIsAnnounced_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("refused");
        QTest::newRow("the session expired") << "expired" << true;
        QTest::newRow("HTTP 500") << "http500" << false;
        QTest::newRow("down") << "down" << false;
    }
    void aRefusedSessionIsAnnounced()
    {
        // Only the server's refusal of the session is announced (the host may have a fresh
        // one); a server that fails otherwise is just offline.
        QFETCH(QString, fault);
        QFETCH(bool, refused);
        if (fault == u"down")
            _server->kill();
        else if (fault == u"expired")
            QVERIFY(_server->start("none", {"--session-idle", "0"}));
        else
            QVERIFY(restartServer(fault));
        SCORMApi &api = start(url());
        QList<bool> announced;
        api.signalSet().sessionRefused().add([&announced](bool on) { announced << on; });
        SCORM::load();
        SCORM::setNewLessonLocation(QStringLiteral("3"), 2);
        SCORM::commit();
        QVERIFY(idle(api));
        // Once, however many exchanges are refused; the values wait.
        QCOMPARE(announced, refused ? QList<bool> {true} : QList<bool> {});
        QCOMPARE(api.isSessionRefused(), refused);
        QVERIFY(api.hasPendingData());

        // A fresh session: the server answers again, and what waited goes out.
        QVERIFY(restartServer());
        const QString fresh = _server->login();
        api.setApiUrl(url(fresh));
        QVERIFY(idle(api));
        QCOMPARE(announced, refused ? (QList<bool> {true, false}) : QList<bool> {});
        QVERIFY(!api.isSessionRefused());
        QVERIFY(!api.hasPendingData());
        QCOMPARE(onServer(fresh).value("cmi.core.lesson_location_new").toString(), "3");
    }

    void changeDuringACommitWaitsForTheNext()
    {
        SCORMApi &api = start(url());
        SCORM::setNewLessonLocation(QStringLiteral("4"), 4);
        SCORM::setVariable(QStringLiteral("points"), 1);
        SCORM::commit();
        QVERIFY(api.isExchanging());
        // Recorded while the send is on its way.
        SCORM::setNewLessonLocation(QStringLiteral("5"), 5);
        SCORM::setVariable(QStringLiteral("points"), 2);
        SCORM::setVariable(QStringLiteral("level"), 7);
        QTRY_VERIFY(!api.isExchanging());
        QCOMPARE(onServer().value("cmi.core.lesson_location").toString(), "4");
        QVERIFY(api.hasPendingData());
        QCOMPARE(SCORM::getVariable(QStringLiteral("points"), 0), 2.0);
        SCORM::commit();
        QVERIFY(idle(api));
        QVERIFY(!api.hasPendingData());
        const QJsonObject stored = onServer();
        QCOMPARE(stored.value("cmi.core.lesson_location").toString(), "5");
        QCOMPARE(stored.value("cmi.vars.points").toDouble(), 2.0);
        QCOMPARE(stored.value("cmi.vars.level").toDouble(), 7.0);
    }

    void unsentValuesWaitForTheirLearner()
    {
        // Learner A is known to the device, then the network goes.
        SCORMApi &api = start(url());
        SCORM::load();
        QVERIFY(idle(api));
        _server->kill();
        SCORM::setNewLessonLocation(QStringLiteral("8"), 8);
        SCORM::commit();
        QVERIFY(idle(api));
        QVERIFY(api.hasPendingData());

        // Learner B signs in on the same device: A's values are not sent for B.
        QVERIFY(restartServer());
        const QString other = _server->login(HostingServerProcess::OTHER);
        _loaded.clear();
        api.setApiUrl(url(other));
        QVERIFY(idle(api));
        QCOMPARE(_loaded, QList<bool> {true});
        QVERIFY(!api.hasPendingData());
        QCOMPARE(api.newLessonLocation(), std::nullopt);
        SCORM::setVariable(QStringLiteral("points"), 1);
        SCORM::commit();
        QVERIFY(idle(api));
        QVERIFY(!onServer(other).contains("cmi.core.lesson_location"));
        QVERIFY(!onServer().contains("cmi.core.lesson_location"));

        // A comes back with a new session: A's values are there, and go to A with the load.
        const QString again = _server->login();
        api.setApiUrl(url(again));
        QVERIFY(idle(api));
        QVERIFY(!api.hasPendingData());
        QCOMPARE(api.newLessonLocation(), std::optional<QString>(u"8"_qs));
        QCOMPARE(SCORM::getVariable(QStringLiteral("points"), -1), -1.0);
        QCOMPARE(onServer(again).value("cmi.core.lesson_location").toString(), "8");
        QVERIFY(!onServer(other).contains("cmi.core.lesson_location"));
        QCOMPARE(onServer(other).value("cmi.vars.points").toDouble(), 1.0);

        // The mirror keeps no session id in the clear.
        platform::LocalStore::open(SCORMApi::SO_NAME).flush();
        QFile mirror(platform::LocalStore::open(SCORMApi::SO_NAME).filePath());
        QVERIFY(mirror.open(QIODevice::ReadOnly));
        const QByteArray bytes = mirror.readAll();
        for (const QString &sid : {_sid, other, again})
            QVERIFY(!bytes.contains(sid.toLatin1()));
    }

    void killedBetweenAChangeAndItsCommit()
    {
        _server->kill();
        TrackingHostProcess room(QStringLiteral(TRACKING_HOST), _fixture->dataDir());
        QVERIFY(room.start());
        QCOMPARE(room.command("init " + url()), "ok");
        QCOMPARE(room.command("load"), "ok");
        QCOMPARE(room.command("settle"), "ok");
        QCOMPARE(room.command("location 6 6"), "ok");
        QCOMPARE(room.command("var points 9"), "ok");
        room.kill();

        QVERIFY(restartServer());
        QVERIFY(room.start());
        QCOMPARE(room.command("init " + url()), "ok");
        QCOMPARE(room.state().value("pending").toBool(), true);
        QCOMPARE(room.command("load"), "ok");
        QCOMPARE(room.command("settle"), "ok");
        const QJsonObject state = room.state();
        QCOMPARE(state.value("pending").toBool(), false);
        QCOMPARE(state.value("loadedEvents").toArray(), QJsonArray {"true"});
        QVERIFY(room.quit());
        const QJsonObject stored = onServer();
        QCOMPARE(stored.value("cmi.core.lesson_location").toString(), "6");
        QCOMPARE(stored.value("cmi.vars.points").toDouble(), 9.0);
    }
};

int runApiTests(int argc, char **argv)
{
    TestApi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_api.moc"
