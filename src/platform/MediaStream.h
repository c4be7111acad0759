#pragma once

#include <QObject>
#include <QVariantMap>

namespace platform {

class VideoSurface;

// One playing item on a media connection: a stream name on a streaming server, or a course
// file played progressively. Its metadata record arrives once per item ("width", "height",
// "duration", "framerate", ...); its status reports carry MediaStatus codes.
class MediaStream : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Streaming: the stream name on the connection's server. Progressive: the file's course path.
    // Playback starts at once.
    virtual void play(const QString &nameOrPath) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void togglePause() = 0;
    virtual void seek(double seconds) = 0;
    virtual void close() = 0;

    // Play position and buffered time ahead of it, in seconds.
    virtual double time() const = 0;
    virtual double bufferLength() const = 0;
    // Progressive files: bytes fetched and the file's size (0 while unknown).
    virtual qint64 bytesLoaded() const = 0;
    virtual qint64 bytesTotal() const = 0;

    // 0 (silent) to 1 (full).
    virtual void setVolume(double volume) = 0;
    virtual double volume() const = 0;

    // Where the pictures go; null detaches.
    virtual void attachSurface(VideoSurface *surface) = 0;

    // How much the stream buffers before playing, and while paused, in seconds.
    double bufferTime() const { return _bufferTime; }
    void setBufferTime(double seconds) { _bufferTime = seconds; }
    double maxPauseBufferTime() const { return _maxPauseBufferTime; }
    void setMaxPauseBufferTime(double seconds) { _maxPauseBufferTime = seconds; }

Q_SIGNALS:
    void metaData(const QVariantMap &record);
    void status(const QString &code);

private:
    double _bufferTime = 0.1;
    double _maxPauseBufferTime = 60;
};

} // namespace platform
