#pragma once

#include <QObject>

namespace platform {

class MediaStream;

// A connection to a streaming server, or to none (progressive mode, where streams play course
// files). Its status reports carry MediaStatus codes: CONNECT_SUCCESS once it can make streams.
class MediaConnection : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // An empty address means no server. A streaming address is "rtmp://host[:port]/app" or
    // "rtmp:/app", which names no host: the local streaming server (MediaFacility).
    virtual void connectTo(const QString &address) = 0;
    virtual void close() = 0;
    virtual bool isConnected() const = 0;
    // A new stream on this connection; the connection owns it.
    virtual MediaStream *createStream() = 0;

Q_SIGNALS:
    void status(const QString &code);
};

} // namespace platform
