#include "media/VideoPlayer.h"
#include "media/Log.h"

#include "platform/Event.h"
#include "platform/Layouts.h"
#include "platform/Log.h"
#include "platform/MediaConnection.h"
#include "platform/MediaFacility.h"
#include "platform/MediaStatus.h"
#include "platform/MediaStream.h"
#include "platform/MouseEvent.h"
#include "platform/MovieButton.h"
#include "platform/Sound.h"
#include "platform/VideoSurface.h"

#include <cmath>
#include <utility>

using platform::Clock;
using platform::MediaStatus;

namespace media {

namespace {

bool isAudioAddress(const QString &url)
{
    return url.contains(QLatin1String(".mp3")) || url.contains(QLatin1String(".aac"));
}

// A live stream has no duration; its progress is told by the tenth of a second instead.
constexpr int LIVE_DECIMALS = 1;

} // namespace

VideoPlayer::VideoPlayer(QQuickItem *parent)
    : View(parent)
{ }

VideoPlayer::~VideoPlayer()
{
    for (auto *watch :
         {&_clearWatch, &_playWatch, &_loadWatch, &_audioWatch, &_buttonsWatch, &_loadTimeout})
        stopWatch(*watch);
}

VideoPlayer *VideoPlayer::create(QQuickItem *parent)
{
    auto *player = platform::Layouts::create<VideoPlayer>(QLatin1String(LAYOUT), parent);
    if (!player)
        platform::logDebug(lcMedia(), QStringLiteral("VideoPlayer"), QStringLiteral("create"),
                           QStringLiteral("the layout cannot be made"));
    return player;
}

void VideoPlayer::componentComplete()
{
    View::componentComplete();
    findParts();
}

void VideoPlayer::findParts()
{
    _video = child<platform::VideoSurface>(QStringLiteral("video"));
    _playBtn = child<platform::MovieButton>(QStringLiteral("playBtn"));
    _pauseBtn = child<platform::MovieButton>(QStringLiteral("pauseBtn"));
    _rewindBtn = child<platform::MovieButton>(QStringLiteral("rewindBtn"));
    if (_video)
        _video->setSmooth(true);
    for (auto *button : {_playBtn.data(), _pauseBtn.data(), _rewindBtn.data()}) {
        if (button)
            button->setVisible(false);
    }
    followSurfaceSize();
}

void VideoPlayer::onRemovedFromStage()
{
    close();
}

// ---- starting ----

void VideoPlayer::playVideo(const QString &url, const QString &name, bool autoStart)
{
    _autoStart = autoStart;
    if (isAudioAddress(url)) {
        playAudio(url);
        return;
    }
    dropAudio();
    for (auto *button : {_playBtn.data(), _pauseBtn.data(), _rewindBtn.data()}) {
        if (button)
            button->setVisible(false);
    }
    _videoInfo.reset();
    followSurfaceSize();
    _ended = false;
    if (std::exchange(_failed, false))
        Q_EMIT failedChanged();
    _liveTime = NaN;
    _isStreaming = !name.isEmpty();
    _videoURL = url;
    _videoName = name;
    // No picture of an earlier item may show until this one's metadata is in.
    if (!_clearWatch) {
        _clearWatch = Clock::instance().onFrame(this, [this] {
            if (_video)
                _video->clear();
        });
    }
    dropStream();
    if (_video)
        _video->clear();

    _connection = platform::MediaFacility::instance().createConnection(this);
    connect(_connection, &platform::MediaConnection::status, this,
            &VideoPlayer::onConnectionStatus);
    _connection->connectTo(_isStreaming ? url : QString());
    if (!_isStreaming)
        createStream();
    // The narrator plays an empty item to stop: nothing is to come for it.
    if (!(_isStreaming ? name : url).isEmpty())
        startLoadTimeout();
}

void VideoPlayer::startLoadTimeout()
{
    stopWatch(_loadTimeout);
    _loadMark = loadMark();
    _loadTimeout = Clock::instance().singleShot(LOAD_TIMEOUT_MS, this, [this] {
        _loadTimeout = 0;
        onLoadTimeout();
    });
}

void VideoPlayer::onLoadTimeout()
{
    if (_videoInfo || _failed)
        return;
    // Bytes or buffer that came meanwhile: the item is loading, slowly.
    if (loadMark() > _loadMark) {
        startLoadTimeout();
        return;
    }
    // What comes later is nobody's: the play button asks again.
    dropStream();
    onFailed(QStringLiteral("nothing came in %1 s").arg(LOAD_TIMEOUT_MS / 1000));
}

double VideoPlayer::loadMark() const
{
    return _stream ? double(_stream->bytesLoaded()) + _stream->bufferLength() : 0;
}

void VideoPlayer::createStream()
{
    if (!_connection)
        return;
    _stream = _connection->createStream();
    connect(_stream, &platform::MediaStream::metaData, this, &VideoPlayer::onMetaData);
    connect(_stream, &platform::MediaStream::status, this, &VideoPlayer::onStreamStatus);
    if (!_narrator && !_autoStart)
        _stream->setVolume(0);
    if (!_isStreaming) {
        _closed = false;
        _stream->setBufferTime(0);
        _stream->play(_videoURL);
    }
    if (_video)
        _video->attachStream(_stream);
    startLoadWatch();
    startPlayProgressWatch();
    if (!_narrator && !_buttonsIsSetup && !_buttonsWatch)
        _buttonsWatch = Clock::instance().onFrame(this, [this] { setupButtonsOnFrame(); });
}

void VideoPlayer::onConnectionStatus(const QString &code)
{
    if (code == QLatin1String(MediaStatus::CONNECT_FAILED) && _isStreaming && !_stream) {
        onFailed(code);
        return;
    }
    if (code != QLatin1String(MediaStatus::CONNECT_SUCCESS) || !_isStreaming || _stream)
        return;
    createStream();
    if (!_stream)
        return;
    _closed = false;
    _stream->setBufferTime(0);
    _stream->play(_videoName);
}

void VideoPlayer::onStreamStatus(const QString &code)
{
    // An item that never became playable has failed; an error in the middle of one that plays
    // (a decoder's hiccup) leaves it to go on as well as it can.
    if (code == QLatin1String(MediaStatus::PLAY_STREAM_NOT_FOUND)
        || (code == QLatin1String(MediaStatus::PLAY_FAILED) && !_videoInfo)) {
        onFailed(code);
        return;
    }
    if (code != QLatin1String(MediaStatus::PLAY_STOP))
        return;
    _ended = true;
    if (_narrator || !_stream || !_videoInfo)
        return;
    if (std::floor(_stream->time()) == std::floor(_videoInfo->duration) && _rewindBtn)
        _rewindBtn->setVisible(true);
}

// A failed item says so instead of waiting for metadata for ever: it is not playing, what was
// queued for it is dropped, and a screen video offers its play button, which tries it again.
void VideoPlayer::onFailed(const QString &code)
{
    if (_failed)
        return;
    _failed = true;
    Q_EMIT failedChanged();
    _stopped = true;
    _pendingCommands.clear();
    stopWatch(_loadTimeout);
    platform::logDebug(lcMedia(), QStringLiteral("VideoPlayer"), QStringLiteral("failed"),
                       QStringLiteral("%1: %2").arg(_isStreaming ? _videoName : _videoURL, code));
    stopClearing();
    stopWatch(_buttonsWatch);
    if (!_narrator) {
        if (_pauseBtn)
            _pauseBtn->setVisible(false);
        if (_rewindBtn)
            _rewindBtn->setVisible(false);
        setupButtons();
    }
    dispatchEvent(platform::Event(QString::fromLatin1(FAILED)));
}

void VideoPlayer::retry()
{
    const QString url = _videoURL;
    const QString name = _videoName;
    playVideo(url, name, true);
}

void VideoPlayer::onMetaData(const QVariantMap &record)
{
    stopWatch(_loadTimeout);
    _videoInfo = VideoInfo::extract(record);
    if (!_narrator) {
        double width = _videoInfo->width;
        double height = _videoInfo->height;
        if (!std::isnan(_explicitWidth) && !std::isnan(_explicitHeight)) {
            width = _explicitWidth;
            height = _explicitHeight;
        }
        setSize(width, height);
    }
    if (_stream) {
        _stream->setBufferTime(std::min(_videoInfo->duration, 10.0));
        _stream->setMaxPauseBufferTime(0);
    }
    executePendingCommands();
    followSurfaceSize();
    dispatchEvent(platform::Event(QString::fromLatin1(ON_META_DATA)));
    stopClearing();
}

// ---- audio ----

void VideoPlayer::playAudio(const QString &url)
{
    if (url == _soundURL)
        return;
    dropStream();
    if (_soundChannel)
        _soundChannel->stop();
    if (_sound) {
        _sound->close();
        _sound->deleteLater();
        _sound = nullptr;
    }
    _videoInfo.reset();
    followSurfaceSize();
    _failed = false;
    _videoURL.clear();
    _videoName.clear();
    _isStreaming = false;
    if (_video)
        _video->clear();
    stopWatch(_playWatch);

    _soundURL = url;
    _sound = platform::MediaFacility::instance().createSound(this);
    _sound->load(url);
    _soundChannel = _sound->play(0);
    if (!_audioWatch)
        _audioWatch = Clock::instance().onFrame(this, [this] { watchAudioPlay(); });
}

void VideoPlayer::dropAudio()
{
    if (_soundChannel)
        _soundChannel->stop();
    _soundChannel = nullptr;
    if (_sound) {
        _sound->close();
        _sound->deleteLater();
        _sound = nullptr;
    }
    _soundURL.clear();
    stopWatch(_audioWatch);
}

void VideoPlayer::dropStream()
{
    stopWatch(_loadWatch);
    stopWatch(_loadTimeout);
    if (_stream) {
        _stream->disconnect(this);
        _stream->close();
    }
    _stream = nullptr;
    if (_connection) {
        _connection->disconnect(this);
        _connection->close();
        // The stream belongs to the connection and goes with it.
        _connection->deleteLater();
    }
    _connection = nullptr;
    if (_video)
        _video->attachStream(nullptr);
}

// ---- control operations ----

void VideoPlayer::queue(Command::Operation operation, const QVariantList &params)
{
    // No metadata will come for a failed item.
    if (_failed)
        return;
    _pendingCommands.append({operation, params});
}

void VideoPlayer::executePendingCommands()
{
    // The commands queued until now, once each: one that still cannot act (the player is not
    // ready, or a command before it made it unready) queues itself again for the next metadata.
    const QList<Command> commands = std::exchange(_pendingCommands, {});
    for (const Command &command : commands)
        run(command);
    dispatchEvent(platform::Event(QString::fromLatin1(PENDING_COMMANDS_EXECUTED)));
}

void VideoPlayer::run(const Command &command)
{
    switch (command.funct) {
    case Command::Close:
        close();
        break;
    case Command::Pause:
        pause();
        break;
    case Command::Resume:
        resume();
        break;
    case Command::TogglePause:
        togglePause();
        break;
    case Command::Seek:
        seek(command.params.value(0).toDouble());
        break;
    case Command::SetSize:
        setSize(command.params.value(0).toDouble(), command.params.value(1).toDouble());
        break;
    }
}

void VideoPlayer::pause()
{
    if (_soundChannel) {
        _soundPausedTime = _soundChannel->position() / 1000;
        _soundChannel->stop();
    }
    _stopped = true;
    if (isReady())
        _stream->pause();
    else
        queue(Command::Pause);
}

void VideoPlayer::pauseWithControls()
{
    if (_pauseBtn)
        _pauseBtn->setVisible(false);
    setupButtons();
    pause();
}

void VideoPlayer::resume()
{
    if (_sound) {
        if (_soundChannel)
            _soundChannel->stop();
        _soundChannel = _sound->play(_soundPausedTime * 1000);
    }
    // A failed item stays stopped: only its play button starts it again.
    _stopped = _failed;
    if (isReady()) {
        _ended = false;
        _stream->resume();
    } else {
        queue(Command::Resume);
    }
}

void VideoPlayer::togglePause()
{
    if (isReady())
        _stream->togglePause();
    else
        queue(Command::TogglePause);
}

void VideoPlayer::seek(double seconds)
{
    if (_sound) {
        _soundPausedTime = seconds;
        if (_soundChannel)
            _soundChannel->stop();
        _soundChannel = _sound->play(seconds * 1000);
        _stopped = false;
    }
    if (isReady()) {
        _ended = false;
        _stream->seek(seconds);
    } else {
        queue(Command::Seek, {seconds});
    }
}

void VideoPlayer::setSize(double w, double h)
{
    if (!isReady()) {
        queue(Command::SetSize, {w, h});
        return;
    }
    setVideoWidth(w);
    setVideoHeight(h);
    centreButtons();
}

void VideoPlayer::close()
{
    if (_soundChannel) {
        _soundPausedTime = 0;
        _soundChannel->stop();
        _soundChannel = nullptr;
    }
    if (_sound) {
        _sound->close();
        _sound->deleteLater();
    }
    stopWatch(_audioWatch);
    stopWatch(_loadTimeout);
    _soundURL.clear();
    _sound = nullptr;
    _videoURL.clear();
    _videoName.clear();
    if (isReady())
        _stream->close();
    else
        queue(Command::Close);
    _closed = true;
}

void VideoPlayer::mute()
{
    if (_stream)
        _stream->setVolume(0);
}

void VideoPlayer::unmute()
{
    if (_stream)
        _stream->setVolume(1);
}

// ---- sizing ----

void VideoPlayer::setVideoWidth(double value)
{
    setSide(Qt::Horizontal, value);
}

void VideoPlayer::setVideoHeight(double value)
{
    setSide(Qt::Vertical, value);
}

void VideoPlayer::setSide(Qt::Orientation side, double value)
{
    if (!_video)
        return;
    const bool horizontal = side == Qt::Horizontal;
    double &explicitSide = horizontal ? _explicitWidth : _explicitHeight;
    double &explicitOther = horizontal ? _explicitHeight : _explicitWidth;
    auto resize = [this](bool width, double length) {
        if (width)
            _video->setWidth(length);
        else
            _video->setHeight(length);
    };
    if (std::isnan(value)) {
        // The media's own size, once it is known.
        explicitSide = _videoInfo ? (horizontal ? _videoInfo->width : _videoInfo->height) : NaN;
        if (_videoInfo)
            resize(horizontal, explicitSide);
    } else {
        explicitSide = value;
        resize(horizontal, value);
        if (keepAspectRatio && _videoInfo && _videoInfo->width > 0 && _videoInfo->height > 0) {
            const double ratio = double(_videoInfo->width) / _videoInfo->height;
            explicitOther = horizontal ? value / ratio : value * ratio;
            resize(!horizontal, explicitOther);
        }
    }
    followSurfaceSize();
}

double VideoPlayer::videoWidth() const
{
    return _video ? _video->width() : 0;
}

double VideoPlayer::videoHeight() const
{
    return _video ? _video->height() : 0;
}

void VideoPlayer::followSurfaceSize()
{
    // The player is as large as its picture, so that it is hit (and laid out) where it shows.
    // A presenter has no size until its media has told its own: its card would otherwise show
    // empty, at the surface's default size, while a slow file loads.
    if (_narrator && !_videoInfo)
        setImplicitSize(0, 0);
    else if (_video)
        setImplicitSize(_video->width(), _video->height());
}

void VideoPlayer::centreButtons()
{
    if (!_video)
        return;
    const QPointF centre(_video->x() + _video->width() / 2, _video->y() + _video->height() / 2);
    for (auto *button : {_playBtn.data(), _pauseBtn.data(), _rewindBtn.data()}) {
        if (button)
            button->setPosition(centre - QPointF(button->width() / 2, button->height() / 2));
    }
}

// ---- progress ----

QString VideoPlayer::fractionText(double fraction)
{
    // Unset and undefined fractions read alike, as no number reads.
    if (std::isnan(fraction))
        return QStringLiteral("NaN");
    return QString::number(fraction, 'f', 3);
}

void VideoPlayer::notify(const char *type, double current, double total)
{
    dispatchEvent(
        platform::Event(QString::fromLatin1(type), false, false,
                        {{QStringLiteral("current"), current}, {QStringLiteral("total"), total}}));
}

void VideoPlayer::startPlayProgressWatch()
{
    stopWatch(_playWatch);
    _playWatch = Clock::instance().onFrame(this, [this] { watchVideoPlay(); });
}

void VideoPlayer::startLoadWatch()
{
    stopWatch(_loadWatch);
    _loadWatch = Clock::instance().onFrame(this, [this] {
        if (_isStreaming)
            watchBuffer();
        else
            watchDownload();
    });
}

void VideoPlayer::watchVideoPlay()
{
    if (!_stream || !_videoInfo)
        return;
    const double time = _stream->time();
    const double duration = _videoInfo->duration;
    QString before;
    QString now;
    if (duration > 0) {
        const double fraction = time / duration;
        before = fractionText(_playProgress);
        now = fractionText(fraction);
        _playProgress = fraction;
    } else {
        // Without a duration there is no fraction, yet listeners still need the position.
        before = std::isnan(_liveTime) ? QString() : QString::number(_liveTime, 'f', LIVE_DECIMALS);
        now = QString::number(time, 'f', LIVE_DECIMALS);
        _liveTime = time;
        _playProgress = NaN;
    }
    if (before != now)
        notify(PLAY_PROGRESS, time * 1000, duration * 1000);
}

void VideoPlayer::watchAudioPlay()
{
    if (!_sound || !_soundChannel)
        return;
    const double position = _soundChannel->position();
    const double length = _sound->length();
    const double fraction = position / length;
    const QString before = fractionText(_playProgress);
    _playProgress = fraction;
    if (fractionText(fraction) != before)
        notify(PLAY_PROGRESS, position, length);
}

void VideoPlayer::watchDownload()
{
    if (!_stream)
        return;
    const double loaded = double(_stream->bytesLoaded());
    const double total = double(_stream->bytesTotal());
    const double fraction = loaded / total;
    const QString before = fractionText(_downloadProgress);
    _downloadProgress = fraction;
    if (fractionText(fraction) != before)
        notify(PROGRESS, loaded, total);
}

void VideoPlayer::watchBuffer()
{
    if (!_stream || !_videoInfo)
        return;
    const double duration = _videoInfo->duration;
    const double bufferedEnd = std::min(duration, _stream->time() + _stream->bufferLength());
    const double fraction = bufferedEnd / duration;
    const QString before = fractionText(_downloadProgress);
    _downloadProgress = fraction;
    if (fractionText(fraction) != before)
        notify(PROGRESS, bufferedEnd * 1000, duration * 1000);
}

double VideoPlayer::currentTime() const
{
    if (_sound)
        return _soundChannel ? _soundChannel->position() / 1000 : _soundPausedTime;
    return _stream ? _stream->time() : 0;
}

bool VideoPlayer::isPlaying() const
{
    if (_sound)
        return _soundChannel && !_stopped && _soundChannel->position() < _sound->length();
    return _stream && !_closed && !_stopped && !_ended && !_failed;
}

// ---- buttons ----

void VideoPlayer::setupButtons()
{
    if (_playBtn)
        _playBtn->setVisible(true);
    wireButtons();
}

void VideoPlayer::setupButtonsOnFrame()
{
    if (_playProgress > 0)
        wireButtons();
}

void VideoPlayer::wireButtons()
{
    if (_buttonsIsSetup)
        return;
    stopWatch(_buttonsWatch);
    _buttonsIsSetup = true;
    auto show = [](platform::MovieButton *button, bool visible) {
        if (button)
            button->setVisible(visible);
    };
    if (_playBtn) {
        connect(_playBtn, &platform::MovieButton::clicked, this, [this, show] {
            if (_failed)
                retry();
            show(_pauseBtn, true);
            show(_playBtn, false);
            resume();
        });
    }
    if (_pauseBtn) {
        connect(_pauseBtn, &platform::MovieButton::clicked, this, [this, show] {
            show(_playBtn, true);
            show(_pauseBtn, false);
            pause();
        });
    }
    if (_rewindBtn) {
        connect(_rewindBtn, &platform::MovieButton::clicked, this, [this, show] {
            show(_rewindBtn, false);
            // Straight to the stream: a rewind at the end must not wait in the queue.
            if (_stream) {
                _ended = false;
                _stream->seek(0);
                _stream->resume();
            }
        });
    }
    addEventListener(QString::fromLatin1(platform::MouseEvent::ROLL_OVER), [this, show](auto &) {
        if (!_stopped)
            show(_pauseBtn, true);
    });
    addEventListener(QString::fromLatin1(platform::MouseEvent::ROLL_OUT), [this, show](auto &) {
        if (!_stopped)
            show(_pauseBtn, false);
    });
}

// ---- watches ----

void VideoPlayer::stopWatch(Clock::TimerId &watch)
{
    if (watch)
        Clock::instance().cancel(watch);
    watch = 0;
}

void VideoPlayer::stopClearing()
{
    stopWatch(_clearWatch);
}

} // namespace media
