#include "GuardedTcpServer.h"

#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <utility>

namespace hosting {

namespace {

// Where a connection stands between requests: collecting a head, or counting down a body.
struct Framing
{
    QByteArray head;
    qint64 bodyLeft = 0;
    QTimer *headTimer = nullptr;
};

// The body length a head announces; nullopt when it cannot be known (chunked, malformed).
std::optional<qint64> bodyLength(const QByteArray &head, bool *chunked)
{
    std::optional<qint64> length = 0;
    bool seen = false;
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "transfer-encoding") {
            *chunked = true;
            return std::nullopt;
        }
        if (name == "content-length") {
            bool ok = false;
            const qint64 parsed = value.toLongLong(&ok);
            if (!ok || parsed < 0 || (seen && length != parsed))
                return std::nullopt;
            length = parsed;
            seen = true;
        }
    }
    return length;
}

// How long, and for how many bytes, a refused client may go on sending: closing at once would
// reset the connection before it reads the answer.
constexpr int LINGER_MS = 2000;
constexpr qint64 LINGER_BYTES = 16 << 20;

void refuse(QTcpSocket *socket, int status, const QByteArray &reason)
{
    // The HTTP server hears no more of this connection.
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    auto discarded = std::make_shared<qint64>(0);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, discarded] {
        *discarded += socket->skip(socket->bytesAvailable());
        if (*discarded > LINGER_BYTES)
            socket->abort();
    });
    const QByteArray body = reason + '\n';
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
                  + "\r\nContent-Type: text/plain\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    QTimer::singleShot(LINGER_MS, socket, [socket] { socket->disconnectFromHost(); });
}

// Reads the new bytes (without taking them from the HTTP server) and follows the requests'
// frames. False when the connection was refused.
bool inspect(QTcpSocket *socket, Framing &framing, int headMs)
{
    QByteArray fresh = socket->peek(socket->bytesAvailable());
    // A head's time starts with its first byte.
    if (!fresh.isEmpty() && framing.bodyLeft == 0 && framing.head.isEmpty() && headMs > 0) {
        framing.headTimer->start(headMs);
    }
    while (!fresh.isEmpty()) {
        if (framing.bodyLeft > 0) {
            const qint64 taken = std::min<qint64>(framing.bodyLeft, fresh.size());
            framing.bodyLeft -= taken;
            fresh.remove(0, taken);
            continue;
        }
        framing.head += fresh;
        fresh.clear();
        const qsizetype end = framing.head.indexOf("\r\n\r\n");
        if (end < 0) {
            if (framing.head.size() > GuardedTcpServer::MAX_HEAD) {
                refuse(socket, 431, "Request Header Fields Too Large");
                return false;
            }
            return true;
        }
        if (end > GuardedTcpServer::MAX_HEAD) {
            refuse(socket, 431, "Request Header Fields Too Large");
            return false;
        }
        static const QRegularExpression requestLine(
            QStringLiteral("^[A-Z]+ [^ ]+ HTTP/1\\.[01]\r?$"));
        const qsizetype lineEnd = framing.head.indexOf('\n');
        if (!requestLine.match(QString::fromLatin1(framing.head.left(lineEnd))).hasMatch()) {
            refuse(socket, 400, "Bad Request");
            return false;
        }
        bool chunked = false;
        const std::optional<qint64> length = bodyLength(framing.head.left(end), &chunked);
        if (!length) {
            if (chunked)
                refuse(socket, 411, "Length Required");
            else
                refuse(socket, 400, "Bad Request");
            return false;
        }
        if (*length > GuardedTcpServer::MAX_BODY) {
            refuse(socket, 413, "Payload Too Large");
            return false;
        }
        fresh = framing.head.mid(end + 4);
        framing.head.clear();
        framing.headTimer->stop();
        framing.bodyLeft = *length;
        if (!fresh.isEmpty() && framing.bodyLeft == 0 && headMs > 0)
            framing.headTimer->start(headMs);
    }
    return true;
}

} // namespace

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    if (_open >= maxConnections) {
        refuse(socket, 503, "Service Unavailable");
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        return;
    }
    // A connection counts until it closes, not until its socket goes later: whoever sees it
    // closed may connect again at once.
    ++_open;
    auto counted = std::make_shared<bool>(true);
    const auto closed = [this, counted] {
        if (std::exchange(*counted, false))
            --_open;
    };
    connect(socket, &QTcpSocket::disconnected, this, closed);
    connect(socket, &QObject::destroyed, this, closed);
    // Connected before the HTTP server's own reader, so this one sees the bytes first.
    auto framing = std::make_shared<Framing>();
    framing->headTimer = new QTimer(socket);
    framing->headTimer->setSingleShot(true);
    connect(framing->headTimer, &QTimer::timeout, socket,
            [socket] { refuse(socket, 408, "Request Timeout"); });
    auto *idle = new QTimer(socket);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
    const auto active = [idle, ms = idleMs] {
        if (ms > 0)
            idle->start(ms);
    };
    active();
    connect(socket, &QTcpSocket::bytesWritten, idle, active);
    const int head = headMs;
    connect(socket, &QTcpSocket::readyRead, socket, [socket, framing, active, head] {
        active();
        inspect(socket, *framing, head);
    });
    addPendingConnection(socket); // QTcpServer announces newConnection when this returns
}

} // namespace hosting
