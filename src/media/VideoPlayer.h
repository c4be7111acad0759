#pragma once

#include "media/VideoInfo.h"
#include "platform/Clock.h"
#include "platform/MediaConnection.h"
#include "platform/MediaStream.h"
#include "platform/MovieButton.h"
#include "platform/Sound.h"
#include "platform/VideoSurface.h"
#include "platform/View.h"

#include <QPointer>
#include <QVariantList>

#include <limits>
#include <optional>

namespace media {

// The room's media view: a video file played progressively from the course folder, a stream
// from a streaming server, or an audio file (".mp3", ".aac"). Calls that need the stream's
// metadata (close, pause, resume, togglePause, seek, setSize) wait in a queue until it has come
// and are then replayed in order, so a caller may issue a whole sequence at once. Progress is
// announced only when the played or loaded fraction changes in its third decimal.
//
// Built from its layout: the surface `video` and the buttons `playBtn`, `pauseBtn`, `rewindBtn`.
class VideoPlayer : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
    // The current item cannot be played (a book's video page shows it).
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)
public:
    static constexpr auto LAYOUT = "media/VideoPlayer";
    // Notifications (events on the player); the progress ones carry "current" and "total".
    static constexpr auto PLAY_PROGRESS = "playProgress";
    static constexpr auto PROGRESS = "progress";
    static constexpr auto PENDING_COMMANDS_EXECUTED = "pendingCommandsExecuted";
    static constexpr auto ON_META_DATA = "onMetaData";
    // The item cannot be played (no such file, no playable stream, a refused connection).
    static constexpr auto FAILED = "failed";
    // An item whose metadata has not come has failed when no bytes or buffer were added in
    // this long (looked at every so long from the item's start).
    static constexpr qint64 LOAD_TIMEOUT_MS = 20000;
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    // A call held back until the metadata arrives.
    struct Command
    {
        enum Operation { Close, Pause, Resume, TogglePause, Seek, SetSize };
        Operation funct;
        QVariantList params;
    };

    explicit VideoPlayer(QQuickItem *parent = nullptr);
    ~VideoPlayer() override;

    // A player from its layout; null (with a log line) when the layout cannot be made.
    static VideoPlayer *create(QQuickItem *parent = nullptr);

    // Content movies (a book's video page) play through the same operations.
    Q_INVOKABLE void playVideo(const QString &url, const QString &name = {},
                               bool autoStart = false);
    void playAudio(const QString &url);

    Q_INVOKABLE void close();
    Q_INVOKABLE void pause();
    // Pauses as the pause button does: the play button shows, to go on.
    void pauseWithControls();
    Q_INVOKABLE void resume();
    Q_INVOKABLE void togglePause();
    Q_INVOKABLE void seek(double seconds);
    Q_INVOKABLE void setSize(double w, double h);

    // The sizing rule: a number sets that side (and, keeping the aspect ratio, the other one);
    // not-a-number takes the media's own size for that side.
    void setVideoWidth(double value);
    void setVideoHeight(double value);
    double videoWidth() const;
    double videoHeight() const;

    void mute();
    void unmute();

    void clearPendingCommands() { _pendingCommands.clear(); }
    void executePendingCommands();
    const QList<Command> &pendingCommands() const { return _pendingCommands; }

    // Shows the play button and wires the buttons.
    void setupButtons();
    // The stream's metadata record.
    void onMetaData(const QVariantMap &record);

    bool closed() const { return _closed; }
    bool isStopped() const { return _stopped; }
    // The current item failed: it plays nothing until it is started again.
    bool failed() const { return _failed; }
    // Has a stream and its metadata.
    bool isReady() const { return _stream && _videoInfo.has_value(); }

    bool keepAspectRatio = true;
    void setNarrator(bool narrator)
    {
        _narrator = narrator;
        followSurfaceSize();
    }
    bool narrator() const { return _narrator; }

    QString videoURL() const { return _videoURL; }
    QString videoName() const { return _videoName; }
    bool isStreaming() const { return _isStreaming; }
    const std::optional<VideoInfo> &videoInfo() const { return _videoInfo; }
    double explicitWidth() const { return _explicitWidth; }
    double explicitHeight() const { return _explicitHeight; }
    // Clears the size set from outside (the media's own size is used again).
    void clearExplicitSize() { _explicitWidth = _explicitHeight = NaN; }
    double playProgress() const { return _playProgress; }
    double downloadProgress() const { return _downloadProgress; }
    QString soundURL() const { return _soundURL; }
    double soundPausedTime() const { return _soundPausedTime; }
    bool buttonsIsSetup() const { return _buttonsIsSetup; }
    bool autoStart() const { return _autoStart; }

    // The media being played now.
    platform::MediaConnection *connection() const { return _connection; }
    platform::MediaStream *stream() const { return _stream; }
    platform::Sound *sound() const { return _sound; }
    platform::SoundChannel *soundChannel() const { return _soundChannel; }
    // Seconds into what plays: the channel's position with a sound, else the stream's time.
    double currentTime() const;
    // Whether media plays now (neither paused, closed nor at its end).
    bool isPlaying() const;

    platform::VideoSurface *surface() const { return _video; }
    platform::MovieButton *playBtn() const { return _playBtn; }
    platform::MovieButton *pauseBtn() const { return _pauseBtn; }
    platform::MovieButton *rewindBtn() const { return _rewindBtn; }

Q_SIGNALS:
    void failedChanged();

protected:
    void componentComplete() override;
    void onRemovedFromStage() override;

private:
    void findParts();
    void queue(Command::Operation operation, const QVariantList &params = {});
    void run(const Command &command);
    void dropAudio();
    void dropStream();
    void createStream();
    void onConnectionStatus(const QString &code);
    void onStreamStatus(const QString &code);
    void onFailed(const QString &code);
    void retry();
    void startPlayProgressWatch();
    void startLoadWatch();
    void startLoadTimeout();
    void onLoadTimeout();
    double loadMark() const;
    void watchVideoPlay();
    void watchAudioPlay();
    void watchDownload();
    void watchBuffer();
    void setupButtonsOnFrame();
    void wireButtons();
    void setSide(Qt::Orientation side, double value);
    void centreButtons();
    void followSurfaceSize();
    void notify(const char *type, double current, double total);
    void stopWatch(platform::Clock::TimerId &watch);
    void stopClearing();

    // Fraction text that only a change in the third decimal alters.
    static QString fractionText(double fraction);

    QPointer<platform::VideoSurface> _video;
    QPointer<platform::MovieButton> _playBtn;
    QPointer<platform::MovieButton> _pauseBtn;
    QPointer<platform::MovieButton> _rewindBtn;

    QPointer<platform::MediaConnection> _connection;
    QPointer<platform::MediaStream> _stream;
    QPointer<platform::Sound> _sound;
    QPointer<platform::SoundChannel> _soundChannel;

    QString _videoURL;
    QString _videoName;
    bool _isStreaming = false;
    std::optional<VideoInfo> _videoInfo;
    double _explicitWidth = NaN;
    double _explicitHeight = NaN;
    double _playProgress = NaN;
    double _downloadProgress = NaN;
    double _liveTime = NaN; // last time told for a stream without a duration
    bool _closed = true;
    QString _soundURL;
    double _soundPausedTime = 0;
    bool _stopped = false;
    bool _ended = false; // the stream played to its end
    bool _failed = false;
    bool _narrator = false;
    bool _buttonsIsSetup = false;
    bool _autoStart = false;
    QList<Command> _pendingCommands;

    platform::Clock::TimerId _clearWatch = 0;
    platform::Clock::TimerId _playWatch = 0;
    platform::Clock::TimerId _loadWatch = 0;
    platform::Clock::TimerId _audioWatch = 0;
    platform::Clock::TimerId _buttonsWatch = 0;
    platform::Clock::TimerId _loadTimeout = 0;
    double _loadMark = 0; // what had come at the last look of the load time-out
};

} // namespace media
