#include "platform/MediaPlayback.h"
#include "platform/FileRelay.h"
#include "platform/Log.h"
#include "platform/QtMediaFacility.h"
#include "platform/SoundVolume.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <optional>
#include <vector>

namespace platform {

namespace {
int g_busy = 0;
int g_pictures = 0;

// A source that plays on its own time and has not loaded by then no longer holds anybody up
// (it may still come).
constexpr int LOAD_TIMEOUT_MS = 5000;
// A source on the clock's time holds the clock until it has loaded or failed, however long the
// decoder takes on a busy machine, so that it comes in at the same moment of the clock on every
// run. Only one that has not answered after this long (a decoder that hangs) lets it go on, and
// says so.
constexpr int CLOCK_LOAD_LIMIT_MS = 30000;

// Pictures are fetched on the clock's time only when the position moved at least this far.
constexpr qint64 PICTURE_STEP_MS = 40;
// How far before the end the last picture is fetched.
constexpr qint64 LAST_PICTURE_MS = 50;
// A picture that has not come by then is given up, so that the next one can be asked for.
constexpr qint64 PICTURE_SEEK_TIMEOUT_MS = 1000;

// Players that an item let go, paused on the file they had loaded, for the next item that plays
// something: making a player (its pipeline, outputs and sink) and taking one down cost the
// display's thread 3 to 6 ms, on every screen with narration. A player is kept only when it
// settled on a local file without an error (a stream is let go so that its connection closes,
// and a player still loading is not handed a new source); at most two wait.
struct Parked
{
    std::unique_ptr<QMediaPlayer> player;
    std::unique_ptr<QAudioOutput> audio;
    std::unique_ptr<QVideoSink> sink;
};
constexpr size_t MAX_PARKED = 2;

std::vector<Parked> &parked()
{
    static std::vector<Parked> players;
    static const bool clearedAtEnd = [] {
        // Before the application goes: a player needs it to stop.
        qAddPostRoutine([] { parked().clear(); });
        return true;
    }();
    Q_UNUSED(clearedAtEnd)
    return players;
}

// A waiting player for that source; none that has it loaded already, since Qt does nothing
// for the source a player has.
std::optional<Parked> takeParked(const QUrl &source)
{
    auto &players = parked();
    for (auto it = players.begin(); it != players.end(); ++it) {
        if (it->player->source() != source) {
            Parked taken = std::move(*it);
            players.erase(it);
            return taken;
        }
    }
    return std::nullopt;
}
} // namespace

MediaPlayback::MediaPlayback(Timing timing, QObject *parent)
    : QObject(parent)
    , _timing(timing)
{ }

// The player is made for the first source: an item with nothing to play (a screen without
// narration) makes none, and with it no media back-end.
QMediaPlayer *MediaPlayback::player(const std::optional<QUrl> &source)
{
    if (_player)
        return _player.get();
    if (std::optional<Parked> waiting = source ? takeParked(*source) : std::nullopt) {
        _player = std::move(waiting->player);
        _fromParked = true;
        _audio = std::move(waiting->audio);
        _sink = std::move(waiting->sink);
    } else {
        QtMediaFacility::waitForBackEnd();
        _player = std::make_unique<QMediaPlayer>();
        _audio = std::make_unique<QAudioOutput>();
        _sink = std::make_unique<QVideoSink>();
        // An audio output is needed even without a sound device: without one, audio-only
        // sources fail to play at all.
        _player->setAudioOutput(_audio.get());
        _player->setVideoSink(_sink.get());
    }
    _audio->setVolume(float(_volume * SoundVolume::instance().volume()));
    connect(&SoundVolume::instance(), &SoundVolume::volumeChanged, _audio.get(),
            [this](double global) { _audio->setVolume(float(_volume * global)); });
    connect(_player.get(), &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) { onMediaStatus(status); });
    connect(_player.get(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString &message) {
                if (error == QMediaPlayer::NoError || !hasSource())
                    return;
                setBusy(false);
                Q_EMIT failed(message.isEmpty() ? QStringLiteral("cannot be played") : message);
            });
    connect(_sink.get(), &QVideoSink::videoFrameChanged, this,
            [this](const QVideoFrame &frame) { onFrame(frame); });
    return _player.get();
}

MediaPlayback::~MediaPlayback()
{
    stopClockWatch();
    setBusy(false);
    setFetchingPicture(false);
    if (!_player)
        return;
    const QMediaPlayer::MediaStatus status = _player->mediaStatus();
    const bool settled = status == QMediaPlayer::LoadedMedia
        || status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::EndOfMedia;
    if (settled && _player->error() == QMediaPlayer::NoError && _player->source().isLocalFile()
        && !_relayed && parked().size() < MAX_PARKED && QCoreApplication::instance()) {
        _player->disconnect(this);
        _sink->disconnect(this);
        SoundVolume::instance().disconnect(_audio.get());
        _player->pause();
        _audio->setVolume(0);
        parked().push_back({std::move(_player), std::move(_audio), std::move(_sink)});
        return;
    }
    // The player goes first: it still talks to the sink and the output while it stops. Its
    // own end takes the pipeline down at once; a stop() first would wait (up to a second) for
    // a stream that is still starting.
    _player.reset();
}

int MediaPlayback::busyCount()
{
    return g_busy;
}

int MediaPlayback::pendingPictures()
{
    return g_pictures;
}

void MediaPlayback::setFetchingPicture(bool fetching)
{
    if (fetching == _fetchingPicture)
        return;
    _fetchingPicture = fetching;
    g_pictures += fetching ? 1 : -1;
}

void MediaPlayback::setBusy(bool busy)
{
    if (busy == _busy)
        return;
    _busy = busy;
    g_busy += busy ? 1 : -1;
}

bool MediaPlayback::followsClock() const
{
    // A live stream cannot be positioned, so it plays on its own time.
    return _timing == Timing::Clock && _source.scheme() != QLatin1String("rtmp");
}

void MediaPlayback::setSource(const QUrl &url)
{
    stopClockWatch();
    const bool wasFile = _source.isLocalFile();
    _source = url;
    _loaded = false;
    _hasPicture = false;
    _playing = false;
    _pendingPosition = -1;
    _clockPosition = 0;
    _pictureAt = -1;
    _pictureWanted = -1;
    _pictureSeek.invalidate();
    // Qt's GStreamer player can hang for good when it is emptied or stopped and soon after given
    // a source (its streaming thread links the new pads under a lock that the call holds). So a
    // new source goes straight in (the player stops the last one itself), and a file is not taken
    // out: without a source the player stays paused on the last file, which answers for nothing.
    // A stream is let go, so that its connection closes.
    if (_relayed) {
        _relayed->disconnect(this);
        _relayed->cancel();
        _relayed.reset();
    }
    const auto relayedPath = FileRelay::pathOf(url);
    if (relayedPath) {
        // The player gets the run's copy once it is in; until then it stays paused on the last.
        _relayed = FileRelay::fetch(*relayedPath, RelayTransfer::MAX_SIZE, false);
        connect(
            _relayed.get(), &RelayTransfer::changed, this, [this, url] { onRelayed(url); },
            Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            this, [this, url] { onRelayed(url); }, Qt::QueuedConnection);
        player()->pause();
    } else if (!url.isEmpty())
        player(url.isLocalFile() ? std::optional<QUrl>(url) : std::nullopt)->setSource(url);
    else if (wasFile && _player)
        _player->pause();
    else if (_player)
        _player->setSource(QUrl());
    setBusy(!url.isEmpty());
    setFetchingPicture(false);
    if (!url.isEmpty()) {
        const bool onClock = followsClock();
        QTimer::singleShot(
            onClock ? CLOCK_LOAD_LIMIT_MS : LOAD_TIMEOUT_MS, this, [this, url, onClock] {
                if (_source != url || !_busy)
                    return;
                setBusy(false);
                if (onClock)
                    logDebug(lcPlatform(), QStringLiteral("MediaPlayback"), QStringLiteral("load"),
                             url.fileName()
                                 + QStringLiteral(": no answer from the decoder "
                                                  "in %1 s; the clock goes on")
                                       .arg(CLOCK_LOAD_LIMIT_MS / 1000));
            });
    }
    // Loading starts with a pause (a preroll: the first picture and the length, no sound).
    if (!url.isEmpty() && !_relayed)
        player()->pause();
}

void MediaPlayback::onRelayed(const QUrl &url)
{
    if (!_relayed || _source != url)
        return;
    const RelayTransfer::State state = _relayed->state();
    if (state == RelayTransfer::State::Done) {
        const QString file = _relayed->filePath();
        _relayed->disconnect(this);
        _relayed.reset();
        if (file.isEmpty()) {
            setBusy(false);
            Q_EMIT failed(QStringLiteral("no copy of the file could be kept"));
            return;
        }
        player()->setSource(QUrl::fromLocalFile(file));
        player()->pause();
        if (_playing && !followsClock())
            player()->play();
    } else if (state == RelayTransfer::State::Failed) {
        const QString error = _relayed->error();
        _relayed->disconnect(this);
        _relayed.reset();
        // Nothing plays: the player stays paused on the last file.
        _source = QUrl();
        setBusy(false);
        Q_EMIT failed(error);
    }
}

void MediaPlayback::unload()
{
    setSource(QUrl());
}

void MediaPlayback::play()
{
    if (_playing || _source.isEmpty())
        return;
    _playing = true;
    if (followsClock()) {
        _startedAt = Clock::instance().now();
        if (!_clockWatch)
            _clockWatch = Clock::instance().onFrame(this, [this] { onClockFrame(); });
        return;
    }
    if (!_relayed)
        player()->play();
}

void MediaPlayback::pause()
{
    if (!_playing)
        return;
    if (followsClock()) {
        _clockPosition = position();
        _playing = false;
        stopClockWatch();
        return;
    }
    _playing = false;
    if (_player)
        _player->pause();
}

void MediaPlayback::setPosition(qint64 ms)
{
    ms = std::max<qint64>(0, ms);
    if (!_loaded) {
        _pendingPosition = ms;
        return;
    }
    if (followsClock()) {
        const qint64 length = duration();
        _clockPosition = length > 0 ? std::min(ms, length) : ms;
        _startedAt = Clock::instance().now();
        showPictureAt(_clockPosition);
        return;
    }
    _player->setPosition(ms);
}

qint64 MediaPlayback::position() const
{
    if (!_loaded)
        return std::max<qint64>(0, _pendingPosition);
    if (!followsClock())
        return _player->position();
    if (!_playing)
        return _clockPosition;
    const qint64 at = _clockPosition + (Clock::instance().now() - _startedAt);
    const qint64 length = duration();
    return length > 0 ? std::min(at, length) : at;
}

qint64 MediaPlayback::duration() const
{
    // A player that had another file answers for that one until the new one has loaded.
    return hasSource() && (_loaded || !_fromParked) ? _player->duration() : 0;
}

bool MediaPlayback::hasVideo() const
{
    return hasSource() && (_loaded || !_fromParked) && _player->hasVideo();
}

double MediaPlayback::bufferProgress() const
{
    if (!hasSource())
        return 0;
    return _loaded && followsClock() ? 1.0 : double(_player->bufferProgress());
}

QVariantMap MediaPlayback::metaData() const
{
    if (!hasSource())
        return {};
    const QMediaMetaData data = _player->metaData();
    QVariantMap record;
    const QSize resolution = data.value(QMediaMetaData::Resolution).toSize();
    if (resolution.isValid()) {
        record.insert(QStringLiteral("width"), resolution.width());
        record.insert(QStringLiteral("height"), resolution.height());
    }
    record.insert(QStringLiteral("framerate"),
                  data.value(QMediaMetaData::VideoFrameRate).toDouble());
    return record;
}

void MediaPlayback::setVolume(double volume)
{
    _volume = std::clamp(volume, 0.0, 1.0);
    if (_audio)
        _audio->setVolume(float(_volume * SoundVolume::instance().volume()));
}

double MediaPlayback::volume() const
{
    return _audio ? double(_audio->volume()) : _volume;
}

void MediaPlayback::onMediaStatus(int status)
{
    if (!hasSource())
        return; // the last file, paused
    switch (QMediaPlayer::MediaStatus(status)) {
    case QMediaPlayer::LoadedMedia:
        // Streams report buffered before loaded, before their tracks are known.
        if (_loaded)
            break;
        _loaded = true;
        // A video is busy until its first picture has come (it may come before this).
        if (!hasVideo() || _hasPicture)
            setBusy(false);
        if (_pendingPosition >= 0) {
            const qint64 at = _pendingPosition;
            _pendingPosition = -1;
            setPosition(at);
        }
        Q_EMIT loaded();
        break;
    case QMediaPlayer::EndOfMedia:
        if (!followsClock()) {
            _playing = false;
            Q_EMIT ended();
        }
        break;
    default:
        break;
    }
}

void MediaPlayback::onFrame(const QVideoFrame &frame)
{
    if (!frame.isValid() || !hasSource())
        return;
    _hasPicture = true;
    if (_loaded)
        setBusy(false);
    // Qt's GStreamer sink hands the picture over from its streaming thread, which waits (at most
    // 300 ms) for this to return and fails the stream when it does not: a seek from here would
    // wait for that thread in turn. Seeks asked for meanwhile go once this has returned.
    const bool outer = !_inFrame;
    _inFrame = true;
    const QPointer<MediaPlayback> self(this);
    Q_EMIT videoFrame(frame.toImage());
    if (!self)
        return;
    if (outer)
        _inFrame = false;
    if (_pictureSeek.isValid()) {
        _pictureSeek.invalidate();
        setFetchingPicture(false);
        if (_pictureWanted != _pictureAt)
            queuePictureSeek();
    }
}

void MediaPlayback::queuePictureSeek()
{
    if (_seekQueued)
        return;
    _seekQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            _seekQueued = false;
            if (!_source.isEmpty() && _pictureWanted >= 0 && _pictureWanted != _pictureAt)
                showPictureAt(_pictureWanted);
        },
        Qt::QueuedConnection);
}

void MediaPlayback::onClockFrame()
{
    if (!_playing)
        return;
    const qint64 at = position();
    const qint64 length = duration();
    if (length > 0 && at >= length) {
        _clockPosition = length;
        _playing = false;
        stopClockWatch();
        showPictureAt(length);
        Q_EMIT ended();
        return;
    }
    if (_pictureAt < 0 || std::abs(at - _pictureAt) >= PICTURE_STEP_MS)
        showPictureAt(at);
}

void MediaPlayback::showPictureAt(qint64 ms)
{
    if (!hasVideo())
        return;
    // The decoder fails on a seek to the very end: the last picture is a little before it.
    if (const qint64 length = duration(); length > LAST_PICTURE_MS)
        ms = std::min(ms, length - LAST_PICTURE_MS);
    _pictureWanted = ms;
    if (_inFrame) {
        queuePictureSeek();
        return;
    }
    // Qt does nothing for a seek to where the player stands: no picture would come.
    if (ms == _player->position())
        return;
    // A seek while the last one still prerolls blocks for a long while: one at a time, and the
    // newest position wins.
    if (_pictureSeek.isValid() && _pictureSeek.elapsed() < PICTURE_SEEK_TIMEOUT_MS)
        return;
    _pictureAt = ms;
    _pictureSeek.start();
    setFetchingPicture(true);
    _player->setPosition(ms);
    // Real time: the picture comes from the decoder, whatever the clock does.
    QTimer::singleShot(PICTURE_SEEK_TIMEOUT_MS, this, [this, ms] {
        if (_pictureSeek.isValid() && _pictureAt == ms) {
            _pictureSeek.invalidate();
            setFetchingPicture(false);
        }
    });
}

void MediaPlayback::stopClockWatch()
{
    if (_clockWatch)
        Clock::instance().cancel(_clockWatch);
    _clockWatch = 0;
}

} // namespace platform
