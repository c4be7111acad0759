#pragma once

#include "platform/MediaPlayback.h"
#include "platform/MediaStream.h"

#include <QPointer>

namespace platform {

// A stream over Qt Multimedia: a course file (progressive) or a stream name on the connection's
// streaming server. Its metadata record holds the picture size, the duration (0 for a live
// stream) and the frame rate; the other keys are 0.
class QtMediaStream : public MediaStream
{
    Q_OBJECT
public:
    // server: "rtmp://host:port/app" for streaming, empty for progressive files.
    QtMediaStream(const QString &server, MediaPlayback::Timing timing, QObject *parent);
    ~QtMediaStream() override;

    void play(const QString &nameOrPath) override;
    void pause() override;
    void resume() override;
    void togglePause() override;
    void seek(double seconds) override;
    void close() override;

    double time() const override;
    double bufferLength() const override;
    qint64 bytesLoaded() const override;
    qint64 bytesTotal() const override;

    void setVolume(double volume) override;
    double volume() const override;

    void attachSurface(VideoSurface *surface) override;

    const MediaPlayback &playback() const { return _playback; }

private:
    void onLoaded();
    void onFailed(const QString &message);
    void sendMetaData(const QSize &pictureSize);
    void report(const char *code);
    void fail(const QString &what, const QString &detail, const char *code);

    QString _server;
    MediaPlayback _playback;
    QPointer<VideoSurface> _surface;
    QString _name; // what play() was given, for log lines
    qint64 _fileSize = 0;
    bool _waitingForPicture = false;
    bool _metaDataSent = false;
};

} // namespace platform
