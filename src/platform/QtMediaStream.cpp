#include "platform/QtMediaStream.h"
#include "platform/CourseFiles.h"
#include "platform/Log.h"
#include "platform/MediaStatus.h"
#include "platform/VideoSurface.h"

#include <QFileInfo>

namespace platform {

namespace {
void note(const QString &operation, const QString &detail)
{
    logDebug(lcPlatform(), QStringLiteral("MediaStream"), operation, detail);
}
} // namespace

QtMediaStream::QtMediaStream(const QString &server, MediaPlayback::Timing timing, QObject *parent)
    : MediaStream(parent)
    , _server(server)
    , _playback(timing)
{
    connect(&_playback, &MediaPlayback::loaded, this, &QtMediaStream::onLoaded);
    connect(&_playback, &MediaPlayback::failed, this, &QtMediaStream::onFailed);
    connect(&_playback, &MediaPlayback::ended, this,
            [this] { Q_EMIT status(QString::fromLatin1(MediaStatus::PLAY_STOP)); });
    connect(&_playback, &MediaPlayback::videoFrame, this, [this](const QImage &frame) {
        if (_surface)
            _surface->showFrame(frame);
        if (_waitingForPicture) {
            _waitingForPicture = false;
            sendMetaData(frame.size());
        }
    });
}

QtMediaStream::~QtMediaStream() = default;

void QtMediaStream::play(const QString &nameOrPath)
{
    _playback.unload();
    _name = nameOrPath;
    _fileSize = 0;
    _metaDataSent = false;
    _waitingForPicture = false;
    // Nothing to play: the narrator starts an empty item to stop.
    if (nameOrPath.isEmpty() && _server.isEmpty())
        return;
    QUrl url;
    if (!_server.isEmpty()) {
        if (nameOrPath.isEmpty()) {
            fail(QStringLiteral("play"), QStringLiteral("no stream name"),
                 MediaStatus::PLAY_STREAM_NOT_FOUND);
            return;
        }
        url = QUrl(_server + QLatin1Char('/') + nameOrPath);
    } else {
        const auto resolved = CourseFiles::current().resolve(nameOrPath);
        if (!resolved) {
            fail(QStringLiteral("play"), nameOrPath + QStringLiteral(": refused"),
                 MediaStatus::PLAY_STREAM_NOT_FOUND);
            return;
        }
        url = *resolved;
        if (url.isLocalFile()) {
            const QFileInfo file(url.toLocalFile());
            if (!file.isFile()) {
                fail(QStringLiteral("play"),
                     nameOrPath
                         + (file.exists() ? QStringLiteral(": not a regular file")
                                          : QStringLiteral(": no such file")),
                     MediaStatus::PLAY_STREAM_NOT_FOUND);
                return;
            }
            _fileSize = file.size();
        }
    }
    _playback.setSource(url);
    _playback.play();
    report(MediaStatus::PLAY_START);
}

void QtMediaStream::pause()
{
    _playback.pause();
}

void QtMediaStream::resume()
{
    _playback.play();
}

void QtMediaStream::togglePause()
{
    if (_playback.isPlaying())
        _playback.pause();
    else
        _playback.play();
}

void QtMediaStream::seek(double seconds)
{
    _playback.setPosition(qint64(seconds * 1000));
}

void QtMediaStream::close()
{
    _playback.unload();
    _name.clear();
    _waitingForPicture = false;
}

double QtMediaStream::time() const
{
    return double(_playback.position()) / 1000;
}

double QtMediaStream::bufferLength() const
{
    // Qt reports how full the buffer is, not how long it is: the fill of the buffer time.
    return _playback.bufferProgress() * bufferTime();
}

qint64 QtMediaStream::bytesLoaded() const
{
    return _playback.isLoaded() ? _fileSize
                                : qint64(double(_fileSize) * _playback.bufferProgress());
}

qint64 QtMediaStream::bytesTotal() const
{
    return _fileSize;
}

void QtMediaStream::setVolume(double volume)
{
    _playback.setVolume(volume);
}

double QtMediaStream::volume() const
{
    return _playback.volume();
}

void QtMediaStream::attachSurface(VideoSurface *surface)
{
    _surface = surface;
}

void QtMediaStream::onLoaded()
{
    const QVariantMap data = _playback.metaData();
    // Some containers name no picture size; the first picture tells it.
    if (_playback.hasVideo() && !data.contains(QStringLiteral("width"))) {
        _waitingForPicture = true;
        return;
    }
    sendMetaData({});
}

void QtMediaStream::sendMetaData(const QSize &pictureSize)
{
    if (_metaDataSent)
        return;
    _metaDataSent = true;
    QVariantMap record = _playback.metaData();
    if (pictureSize.isValid()) {
        record.insert(QStringLiteral("width"), pictureSize.width());
        record.insert(QStringLiteral("height"), pictureSize.height());
    }
    for (const char *key : {"width", "height", "framerate", "videodatarate", "videocodecid"})
        record.insert(QString::fromLatin1(key), record.value(QString::fromLatin1(key), 0));
    record.insert(QStringLiteral("duration"), double(_playback.duration()) / 1000);
    record.insert(QStringLiteral("canSeekToEnd"), false);
    Q_EMIT metaData(record);
}

void QtMediaStream::onFailed(const QString &message)
{
    fail(QStringLiteral("play"), _name + QStringLiteral(": ") + message,
         _metaDataSent ? MediaStatus::PLAY_FAILED : MediaStatus::PLAY_STREAM_NOT_FOUND);
}

void QtMediaStream::fail(const QString &what, const QString &detail, const char *code)
{
    note(what, detail);
    report(code);
}

void QtMediaStream::report(const char *code)
{
    // Reports come after the call that caused them, as they would from a server.
    QMetaObject::invokeMethod(
        this, [this, code] { Q_EMIT status(QString::fromLatin1(code)); }, Qt::QueuedConnection);
}

} // namespace platform
