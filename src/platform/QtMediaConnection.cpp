#include "platform/QtMediaConnection.h"
#include "platform/Log.h"
#include "platform/MediaFacility.h"
#include "platform/MediaStatus.h"
#include "platform/QtMediaStream.h"

#include <QTcpSocket>
#include <QUrl>

namespace platform {

namespace {
void note(const QString &operation, const QString &detail)
{
    logDebug(lcPlatform(), QStringLiteral("MediaConnection"), operation, detail);
}
} // namespace

QtMediaConnection::QtMediaConnection(MediaPlayback::Timing timing, QObject *parent)
    : MediaConnection(parent)
    , _timing(timing)
{ }

QtMediaConnection::~QtMediaConnection()
{
    if (_timeout)
        Clock::instance().cancel(_timeout);
}

QString QtMediaConnection::serverOf(const QString &address)
{
    const QUrl url(address);
    if (url.scheme() != QLatin1String("rtmp"))
        return {};
    QString host = url.host();
    int port = url.port(DEFAULT_PORT);
    if (host.isEmpty()) {
        const QString local = MediaFacility::localServer();
        const qsizetype colon = local.lastIndexOf(QLatin1Char(':'));
        host = colon < 0 ? local : local.left(colon);
        port = colon < 0 ? DEFAULT_PORT : local.mid(colon + 1).toInt();
    }
    QString app = url.path();
    while (app.startsWith(QLatin1Char('/')))
        app.remove(0, 1);
    while (app.endsWith(QLatin1Char('/')))
        app.chop(1);
    if (host.isEmpty() || port <= 0 || port > 65535 || app.isEmpty())
        return {};
    return QStringLiteral("rtmp://%1:%2/%3").arg(host).arg(port).arg(app);
}

void QtMediaConnection::connectTo(const QString &address)
{
    close();
    if (address.isEmpty()) {
        _server.clear();
        _connected = true;
        report(MediaStatus::CONNECT_SUCCESS);
        return;
    }
    _server = serverOf(address);
    if (_server.isEmpty()) {
        note(QStringLiteral("connect"), address + QStringLiteral(": not a streaming address"));
        report(MediaStatus::CONNECT_FAILED);
        return;
    }
    const QUrl server(_server);
    _probe = new QTcpSocket(this);
    connect(_probe, &QTcpSocket::connected, this, [this] { finish(true); });
    connect(_probe, &QTcpSocket::errorOccurred, this,
            [this] { finish(false, _probe ? _probe->errorString() : QString()); });
    _timeout = Clock::instance().singleShot(CONNECT_TIMEOUT_MS, this,
                                            [this] { finish(false, QStringLiteral("no answer")); });
    _probe->connectToHost(server.host(), quint16(server.port(DEFAULT_PORT)));
}

void QtMediaConnection::finish(bool success, const QString &detail)
{
    dropProbe();
    _connected = success;
    if (!success)
        note(QStringLiteral("connect"), _server + QStringLiteral(": ") + detail);
    Q_EMIT status(
        QString::fromLatin1(success ? MediaStatus::CONNECT_SUCCESS : MediaStatus::CONNECT_FAILED));
}

void QtMediaConnection::dropProbe()
{
    if (_timeout)
        Clock::instance().cancel(_timeout);
    _timeout = 0;
    if (_probe) {
        _probe->disconnect(this);
        _probe->abort();
        _probe->deleteLater();
        _probe = nullptr;
    }
}

void QtMediaConnection::close()
{
    dropProbe();
    for (auto *stream : findChildren<MediaStream *>(Qt::FindDirectChildrenOnly))
        stream->close();
    _connected = false;
}

MediaStream *QtMediaConnection::createStream()
{
    return new QtMediaStream(_server, _timing, this);
}

void QtMediaConnection::report(const char *code)
{
    QMetaObject::invokeMethod(
        this, [this, code] { Q_EMIT status(QString::fromLatin1(code)); }, Qt::QueuedConnection);
}

} // namespace platform
