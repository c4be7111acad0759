#pragma once

#include "platform/Clock.h"
#include "platform/RelayTransfer.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>

class QAudioOutput;
class QMediaPlayer;
class QVideoFrame;
class QVideoSink;

namespace platform {

// One media source played through Qt Multimedia, for the streams and sounds of the Qt media
// facility. Positions are milliseconds.
//
// On the clock's time (virtual time: tests, `room --virtual-time`), a seekable source does not
// run by itself: its position moves with the clock while it plays, and the player is only asked
// for the picture at that position, so that runs come out the same every time. Live sources, and
// every source on real time, play as Qt plays them.
class MediaPlayback : public QObject
{
    Q_OBJECT
public:
    enum class Timing { Real, Clock };

    explicit MediaPlayback(Timing timing, QObject *parent = nullptr);
    ~MediaPlayback() override;

    // Loads a new source; playback starts when play() is called (before or after it loaded).
    void setSource(const QUrl &url);
    QUrl source() const { return _source; }
    void unload();

    void play();
    void pause();
    bool isPlaying() const { return _playing; }
    // Moves the position; held until the source has loaded.
    void setPosition(qint64 ms);
    qint64 position() const;
    // 0 while unknown (and for live streams).
    qint64 duration() const;
    bool isLoaded() const { return _loaded; }
    bool hasVideo() const;
    // The fraction of the buffer that is filled, 0..1.
    double bufferProgress() const;
    QVariantMap metaData() const;

    void setVolume(double volume);
    double volume() const;

    // Whether the source plays on the clock's time (see above).
    bool followsClock() const;

    // Sources of the process that are still loading (a driver lets them load before time
    // moves on: one on the clock's time until it has loaded or failed), and pictures still
    // being fetched (it waits for them before a screenshot).
    static int busyCount();
    static int pendingPictures();

Q_SIGNALS:
    // Once per source, when it can be played and its length and picture size are known.
    void loaded();
    // Playback reached the end of the source.
    void ended();
    void failed(const QString &message);
    void videoFrame(const QImage &frame);

private:
    void onMediaStatus(int status);
    void onFrame(const QVideoFrame &frame);
    void onClockFrame();
    void setBusy(bool busy);
    void setFetchingPicture(bool fetching);
    void showPictureAt(qint64 ms);
    void queuePictureSeek();
    void stopClockWatch();
    void onRelayed(const QUrl &url);
    // Whether the player holds this source (not the last one, while a relayed file comes).
    bool hasSource() const { return !_source.isEmpty() && !_relayed; }
    // The player, made (or taken from those other items let go) on the first call; a source
    // names what it is for, without one no waiting player is taken.
    QMediaPlayer *player(const std::optional<QUrl> &source = std::nullopt);

    Timing _timing;
    std::unique_ptr<QMediaPlayer> _player;
    std::unique_ptr<QAudioOutput> _audio;
    std::unique_ptr<QVideoSink> _sink;
    double _volume = 1; // until the player is made
    QUrl _source;
    // A source that comes through the file relay is played from the run's copy once it is in.
    std::shared_ptr<RelayTransfer> _relayed;
    bool _playing = false;
    bool _loaded = false;
    bool _fromParked = false; // the player came from another item
    bool _hasPicture = false;
    bool _busy = false;
    bool _fetchingPicture = false;
    qint64 _pendingPosition = -1;

    // The clock's time: the position at the last start or stop, and when playback started.
    qint64 _clockPosition = 0;
    qint64 _startedAt = 0;
    qint64 _pictureAt = -1; // the position of the picture asked for last
    qint64 _pictureWanted = -1;
    QElapsedTimer _pictureSeek; // running while a picture is being fetched
    // While the sink hands a picture over (onFrame), and whether a seek waits for it to end.
    bool _inFrame = false;
    bool _seekQueued = false;
    Clock::TimerId _clockWatch = 0;
};

} // namespace platform
