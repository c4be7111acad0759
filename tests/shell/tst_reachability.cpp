/*
 * Runs the monitor against a local HTTP server and checks its verdict, its timing and its
 * stopping. Requests travel over real sockets, so the tests poll for them with the QTRY_ macros,
 * while timeouts and intervals run on a virtual clock that the tests advance by hand. A test
 * therefore waits for the traffic to settle first and moves the clock afterwards.
 */
#include "ScriptedServer.h"

#include "shell/ReachabilityMonitor.h"

#include "platform/Clock.h"

#include <QNetworkInformation>
#include <QSignalSpy>
#include <QTest>

using platform::Clock;
using shell::ReachabilityMonitor;

// The reachability monitor against a scripted server: what counts as reachable, the probe
// rhythm, and the system's network reports as a hint to probe at once.
class TestReachability : public QObject
{
    Q_OBJECT

    static QByteArray answer(int status)
    {
        // The empty body and the closed connection make the answer complete as soon as its header
        // is read, whatever the status.
        return "HTTP/1.1 " + QByteArray::number(status)
            + " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }

private Q_SLOTS:
    void initTestCase() { Clock::useVirtualTime(); }

    void whatCountsAsReachable_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("available");
        QTest::newRow("200") << answer(200) << false << true;
        // Any answer of the server is the server there.
        QTest::newRow("404") << answer(404) << false << true;
        QTest::newRow("500") << answer(500) << false << true;
        QTest::newRow("silent") << QByteArray() << true << false;
    }
    void whatCountsAsReachable()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, silent);
        QFETCH(bool, available);
        ScriptedServer server;
        server.answer = answer;
        ReachabilityMonitor monitor(server.url("/"));
        // Without the hint, a network change on the test machine cannot add a probe to the one
        // counted below.
        monitor.setUseSystemHint(false);
        QSignalSpy reports(&monitor, &ReachabilityMonitor::status);
        monitor.start();
        // The request has to be at the server before the clock moves, or the timeout could end the
        // probe before it was seen.
        QTRY_COMPARE(server.completeRequests(), 1);
        QVERIFY(server.exchanges[0].request.startsWith("HEAD / "));
        if (silent) {
            // The timeout runs out inside advance(), so the report is there at once and needs no
            // polling.
            Clock::instance().advance(ReachabilityMonitor::PROBE_TIMEOUT);
            QCOMPARE(reports.size(), 1);
        } else {
            QTRY_COMPARE(reports.size(), 1);
        }
        QCOMPARE(monitor.available(), available);
        QVERIFY(!monitor.isProbing());
    }

    void nobodyListeningIsUnreachable()
    {
        // The server that held the port is destroyed at the inner closing brace, so the probe
        // meets a port without a listener and the clock need not move.
        quint16 port = 0;
        {
            ScriptedServer gone;
            port = gone.port();
        }
        ReachabilityMonitor monitor(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
        monitor.setUseSystemHint(false);
        QSignalSpy reports(&monitor, &ReachabilityMonitor::status);
        monitor.start();
        QTRY_COMPARE(reports.size(), 1);
        QCOMPARE(monitor.available(), false);
    }

    void probesWhileRunningOnly()
    {
        ScriptedServer server;
        server.answer = answer(200);
        ReachabilityMonitor monitor(server.url("/"));
        monitor.setUseSystemHint(false);
        monitor.start();
        QTRY_COMPARE(server.completeRequests(), 1);
        // A request complete at the server does not mean the monitor has read the answer, so the
        // test waits for the probe to end before it moves on to the next round.
        QTRY_VERIFY(!monitor.isProbing());
        Clock::instance().advance(ReachabilityMonitor::INTERVAL);
        QTRY_COMPARE(server.completeRequests(), 2);
        QTRY_VERIFY(!monitor.isProbing());
        monitor.stop();
        // Three more rounds would fall due here if the monitor still ran. The short real wait
        // gives a stray request time to reach the server before the count is checked.
        Clock::instance().advance(3 * ReachabilityMonitor::INTERVAL);
        QTest::qWait(50);
        QCOMPARE(server.completeRequests(), 2);
    }

    void theSystemsReportMakesItProbeAtOnce()
    {
        if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
            QSKIP("no network information backend of this system reports reachability");
        ScriptedServer server;
        server.answer = answer(200);
        ReachabilityMonitor monitor(server.url("/"));
        // The hint is not switched off in this test, since the report emitted below has to reach
        // the monitor.
        QSignalSpy reports(&monitor, &ReachabilityMonitor::status);
        monitor.start();
        QTRY_COMPARE(reports.size(), 1);
        // The system says the network changed: a probe goes out without waiting for the next
        // round (the clock does not move), and its answer, not the system's word, is reported.
        Q_EMIT QNetworkInformation::instance()->reachabilityChanged(
            QNetworkInformation::Reachability::Disconnected);
        QTRY_COMPARE(server.completeRequests(), 2);
        QTRY_COMPARE(reports.size(), 2);
        QCOMPARE(monitor.available(), true);
        // Stopped, it does not follow the reports.
        monitor.stop();
        Q_EMIT QNetworkInformation::instance()->reachabilityChanged(
            QNetworkInformation::Reachability::Online);
        QTest::qWait(50);
        QCOMPARE(server.completeRequests(), 2);
    }
};

QTEST_GUILESS_MAIN(TestReachability)
#include "tst_reachability.moc"
