#pragma once

#include <QTcpServer>

namespace hosting {

// A listening socket that looks at every request's head before the HTTP server reads it, so
// that an oversized body is refused (413) before it is held in memory, as are an endless head
// (431) and a body of unknown length (411). The HTTP server itself buffers whole requests.
// A connection without traffic either way for idleMs is closed, a head that has not arrived
// whole headMs after its first byte gets 408, and past maxConnections open at once a new one
// gets 503.
class GuardedTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    static constexpr qint64 MAX_BODY = 1 << 20;
    static constexpr qint64 MAX_HEAD = 64 * 1024;

    using QTcpServer::QTcpServer;

    int idleMs = 60000;
    int headMs = 10000;
    int maxConnections = 128;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    int _open = 0;
};

} // namespace hosting
