#include "platform/HttpLoader.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using platform::HttpLoader;

namespace {
// Answers every request with `chunks` pieces of 1000 bytes and no announced length.
class StreamingServer : public QTcpServer
{
public:
    explicit StreamingServer(int chunks)
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this, chunks] {
            QTcpSocket *socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket, chunks] {
                socket->readAll();
                socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n");
                for (int i = 0; i < chunks; ++i)
                    socket->write(QByteArray(1000, 'x'));
                socket->disconnectFromHost();
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
    }
    QUrl url() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/doc.xml").arg(serverPort()));
    }
};
} // namespace

class TestHttpLoader : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;

    QUrl fileOf(qint64 size)
    {
        QFile file(_dir.filePath(QStringLiteral("f%1").arg(size)));
        if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
            return {};
        return QUrl::fromLocalFile(file.fileName());
    }

private Q_SLOTS:
    // Opening a FIFO would wait for a writer for ever; it fails like a missing file.
    void aFifoFailsAtOnce()
    {
        const QString path = _dir.filePath(QStringLiteral("fifo.xml"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        HttpLoader loader;
        QSignalSpy failed(&loader, &HttpLoader::ioError);
        loader.load(QUrl::fromLocalFile(path));
        QVERIFY(failed.isEmpty()); // outcomes come after load() returns
        QTRY_COMPARE(failed.size(), 1);
        QVERIFY2(failed.first().first().toString().contains("not a regular file"),
                 qPrintable(failed.first().first().toString()));
    }

    // A response past the limit is not read on, whether its size is announced or not.
    void stopsReadingPastTheMaximumSize_data()
    {
        QTest::addColumn<bool>("announced");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("completes");
        QTest::newRow("file within the limit") << true << qint64(5000) << true;
        QTest::newRow("file past the limit") << true << qint64(4999) << false;
        QTest::newRow("stream within the limit") << false << qint64(5000) << true;
        QTest::newRow("stream past the limit") << false << qint64(2500) << false;
    }
    void stopsReadingPastTheMaximumSize()
    {
        QFETCH(bool, announced);
        QFETCH(qint64, limit);
        QFETCH(bool, completes);
        StreamingServer server(5);
        HttpLoader loader;
        loader.setMaximumSize(limit);
        QSignalSpy completed(&loader, &HttpLoader::completed);
        QSignalSpy failed(&loader, &HttpLoader::ioError);
        QByteArray largest;
        connect(&loader, &HttpLoader::progress, this, [&] {
            if (loader.data().size() > largest.size())
                largest = loader.data();
        });
        loader.load(announced ? fileOf(5000) : server.url());
        QTRY_VERIFY(!completed.isEmpty() || !failed.isEmpty()); // real I/O on the loopback
        QCOMPARE(completed.size(), completes ? 1 : 0);
        QVERIFY(largest.size() <= limit);
        if (completes) {
            QCOMPARE(completed.first().first().toByteArray().size(), 5000);
        } else {
            QVERIFY2(failed.first().first().toString().contains("is larger than"),
                     qPrintable(failed.first().first().toString()));
            QVERIFY(loader.data().isEmpty());
            QVERIFY(!loader.isLoading());
        }
    }
};

QTEST_GUILESS_MAIN(TestHttpLoader)
#include "tst_httploader.moc"
