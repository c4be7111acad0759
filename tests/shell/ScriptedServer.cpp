/*
 * Listens on a free loopback port and gathers the bytes of each connection in one Exchange until
 * its request is complete, then sends the prepared answer. The number of an exchange is its place
 * in the list, in order of connection, and body and write take that number.
 */
#include "ScriptedServer.h"

ScriptedServer::ScriptedServer()
{
    _server.listen(QHostAddress::LocalHost);
    connect(&_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = _server.nextPendingConnection()) {
            // The handler keeps the index, not a reference, because a growing list may move its
            // elements.
            const int n = int(exchanges.size());
            exchanges.append({socket, {}, false});
            connect(socket, &QTcpSocket::readyRead, this, [this, n] { onReadyRead(n); });
        }
    });
}

QUrl ScriptedServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(_server.serverPort()).arg(path));
}

QByteArray ScriptedServer::http(const QByteArray &body, int status, const QByteArray &extraHeaders)
{
    return "HTTP/1.1 " + QByteArray::number(status)
        + " X\r\nContent-Type: application/json\r\nConnection: close\r\n" + extraHeaders
        + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

int ScriptedServer::completeRequests() const
{
    int count = 0;
    for (const Exchange &exchange : exchanges)
        count += exchange.complete ? 1 : 0;
    return count;
}

QByteArray ScriptedServer::body(int n) const
{
    const QByteArray &request = exchanges.value(n).request;
    const qsizetype end = request.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : request.mid(end + 4);
}

void ScriptedServer::write(int n, const QByteArray &bytes)
{
    // The pointer is null for an unknown number and once the socket is gone; the bytes are then
    // dropped.
    if (QTcpSocket *socket = exchanges.value(n).socket) {
        socket->write(bytes);
        socket->flush();
    }
}

void ScriptedServer::onReadyRead(int n)
{
    Exchange &exchange = exchanges[n];
    if (!exchange.socket)
        return;
    exchange.request += exchange.socket->readAll();
    const qsizetype end = exchange.request.indexOf("\r\n\r\n");
    if (end < 0 || exchange.complete)
        return;
    const QByteArray head = exchange.request.left(end).toLower();
    const qsizetype at = head.indexOf("content-length:");
    const qsizetype length
        = at < 0 ? 0 : head.mid(at + 15).split('\r').first().trimmed().toLongLong();
    // With the head ending at 100 and a length of 25, the request is complete from 129 bytes on.
    if (exchange.request.size() - end - 4 < length)
        return;
    // Set before answering, so later bytes bring no second answer.
    exchange.complete = true;
    if (!answer.isEmpty())
        write(n, answer);
}
