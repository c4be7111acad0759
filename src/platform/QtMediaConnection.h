#pragma once

#include "platform/Clock.h"
#include "platform/MediaConnection.h"
#include "platform/MediaPlayback.h"

#include <QPointer>

class QTcpSocket;

namespace platform {

// A connection over Qt: progressive mode at once, or a streaming server that answers on its
// port. The streams themselves are opened by Qt Multimedia; the connection checks that the
// server is there, and names it for its streams.
class QtMediaConnection : public MediaConnection
{
    Q_OBJECT
public:
    // A server that has not answered by then counts as unreachable.
    static constexpr qint64 CONNECT_TIMEOUT_MS = 10000;
    static constexpr int DEFAULT_PORT = 1935;

    QtMediaConnection(MediaPlayback::Timing timing, QObject *parent);
    ~QtMediaConnection() override;

    void connectTo(const QString &address) override;
    void close() override;
    bool isConnected() const override { return _connected; }
    MediaStream *createStream() override;

    // "rtmp://host:port/app" for a streaming address ("rtmp:/app" takes the local server);
    // empty when the address is not one.
    static QString serverOf(const QString &address);

private:
    void finish(bool success, const QString &detail = {});
    void dropProbe();
    void report(const char *code);

    MediaPlayback::Timing _timing;
    QString _server;
    QPointer<QTcpSocket> _probe;
    Clock::TimerId _timeout = 0;
    bool _connected = false;
};

} // namespace platform
