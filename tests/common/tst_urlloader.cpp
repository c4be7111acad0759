#include "common/net/URLLoaderDeluxe.h"

#include "platform/Clock.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using common::URLLoaderDeluxe;
using platform::Clock;

// A loopback HTTP server whose every byte the test writes by hand.
class ScriptedServer : public QObject
{
public:
    ScriptedServer()
    {
        QVERIFY(_server.listen(QHostAddress::LocalHost));
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            socket = _server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, this, [this] { request += socket->readAll(); });
        });
    }
    QUrl url() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/data.txt").arg(_server.serverPort()));
    }
    bool hasRequest() const { return request.contains("\r\n\r\n"); }
    void write(const QByteArray &bytes)
    {
        socket->write(bytes);
        socket->flush();
    }

    QTcpSocket *socket = nullptr;
    QByteArray request;

private:
    QTcpServer _server;
};

class TestUrlLoader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Clock::useVirtualTime(); }

    void silentServerTimesOutAndLateResponseStillCompletes()
    {
        ScriptedServer server;
        URLLoaderDeluxe loader;
        QCOMPARE(loader.timeout, 1000);
        QStringList order;
        connect(&loader, &URLLoaderDeluxe::loaderTimeout, this, [&] { order << "timeout"; });
        connect(&loader, &URLLoaderDeluxe::completed, this,
                [&](const QByteArray &body) { order << QString::fromUtf8("complete:" + body); });
        loader.load(server.url());
        QTRY_VERIFY(server.hasRequest());

        Clock::instance().advance(999);
        QVERIFY(order.isEmpty());
        Clock::instance().advance(1);
        QCOMPARE(order, QStringList {"timeout"});
        QVERIFY(!loader.isWaitingForActivity());
        QVERIFY(loader.isLoading()); // the request goes on

        server.write("HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nlate");
        QTRY_COMPARE(order, (QStringList {"timeout", "complete:late"}));
    }

    void firstActivityEndsTheTimeoutForGood()
    {
        ScriptedServer server;
        URLLoaderDeluxe loader;
        QSignalSpy timeouts(&loader, &URLLoaderDeluxe::loaderTimeout);
        QSignalSpy completed(&loader, &URLLoaderDeluxe::completed);
        QSignalSpy opened(&loader, &URLLoaderDeluxe::opened);
        loader.load(server.url());
        QTRY_VERIFY(server.hasRequest());

        // The server answers after 10 ms, then takes a minute over the body.
        Clock::instance().advance(10);
        server.write("HTTP/1.1 200 OK\r\nContent-Length: 60\r\n\r\n");
        QTRY_COMPARE(opened.count(), 1);
        QVERIFY(!loader.isWaitingForActivity());
        for (int second = 0; second < 60; ++second) {
            Clock::instance().advance(1000);
            server.write("x");
        }
        QTRY_COMPARE(completed.count(), 1);
        QCOMPARE(completed.at(0).at(0).toByteArray(), QByteArray(60, 'x'));
        QCOMPARE(timeouts.count(), 0);
    }

    void refusedConnectionIsAnIoErrorNotATimeout()
    {
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
        } // closed: nobody listens on the port now
        URLLoaderDeluxe loader;
        QSignalSpy timeouts(&loader, &URLLoaderDeluxe::loaderTimeout);
        QSignalSpy errors(&loader, &URLLoaderDeluxe::ioError);
        loader.load(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
        QTRY_COMPARE(errors.count(), 1);
        Clock::instance().advance(5000);
        QCOMPARE(timeouts.count(), 0);
    }

    void timeoutIsReadWhenALoadStarts()
    {
        ScriptedServer server;
        URLLoaderDeluxe loader(300);
        QSignalSpy timeouts(&loader, &URLLoaderDeluxe::loaderTimeout);
        loader.timeout = 50;
        loader.load(server.url());
        QTRY_VERIFY(server.hasRequest());
        Clock::instance().advance(49);
        QCOMPARE(timeouts.count(), 0);
        Clock::instance().advance(1);
        QCOMPARE(timeouts.count(), 1);
    }

    void closeStopsTheTimerAndCancels()
    {
        ScriptedServer server;
        URLLoaderDeluxe loader;
        QSignalSpy timeouts(&loader, &URLLoaderDeluxe::loaderTimeout);
        QSignalSpy completed(&loader, &URLLoaderDeluxe::completed);
        QSignalSpy errors(&loader, &URLLoaderDeluxe::ioError);
        loader.load(server.url());
        QTRY_VERIFY(server.hasRequest());
        loader.close();
        QVERIFY(!loader.isLoading());
        Clock::instance().advance(2000);
        // The cancelled request closed its connection: the server sees it go.
        QTRY_COMPARE(server.socket->state(), QAbstractSocket::UnconnectedState);
        QCoreApplication::processEvents();
        QCOMPARE(timeouts.count() + completed.count() + errors.count(), 0);
    }

    void httpStatusIsNoActivity()
    {
        // An error status still ends the wait (the body is activity) and is announced.
        ScriptedServer server;
        URLLoaderDeluxe loader;
        QSignalSpy status(&loader, &URLLoaderDeluxe::httpStatus);
        QSignalSpy errors(&loader, &URLLoaderDeluxe::ioError);
        loader.load(server.url());
        QTRY_VERIFY(server.hasRequest());
        server.write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        QTRY_COMPARE(errors.count(), 1);
        QCOMPARE(status.count(), 1);
        QCOMPARE(status.at(0).at(0).toInt(), 404);
        QCOMPARE(status.at(0).at(1).toUrl(), server.url());
    }

    void postSendsTheFormAsTyped()
    {
        // A form decoder reads "+" as a space and "%41" as "A": both must arrive as typed.
        ScriptedServer server;
        URLLoaderDeluxe loader;
        loader.load({server.url(),
                     platform::HttpLoader::Method::Post,
                     {{u"pass word"_qs, u"a+b%41&c=d é"_qs}, {u"n"_qs, u"1e+21"_qs}}});
        QTRY_VERIFY(server.request.endsWith("1e%2B21"));
        QVERIFY(server.request.startsWith("POST /data.txt "));
        QVERIFY(server.request.contains("Content-Type: application/x-www-form-urlencoded\r\n"));
        const QByteArray body = server.request.mid(server.request.indexOf("\r\n\r\n") + 4);
        QCOMPARE(body, QByteArray("pass%20word=a%2Bb%2541%26c%3Dd%20%C3%A9&n=1e%2B21"));
    }
};

QTEST_GUILESS_MAIN(TestUrlLoader)
#include "tst_urlloader.moc"
