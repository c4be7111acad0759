#pragma once

#include "media/VideoPlayer.h"
#include "platform/Clock.h"
#include "platform/View.h"

#include <QList>
#include <QPair>
#include <QPointer>

#include <functional>
#include <limits>
#include <memory>

#include <pugixml.hpp>

namespace course {
class XMLData;
}

namespace platform {
class Event;
}

namespace media {

// The presenter (video) or voice (audio) that goes with the screens. For each narration element
// it plays the stretch of media between the start and the stop bookmark, and tells the host when
// playback passes a sync bookmark, so that the screen's content movies move to that label. It
// never reports that a stretch ended: it pauses at the stop bookmark.
//
// A narration element is a `Narrator` element (its text the media path; attributes start, stop,
// x, y and sync...) or a screen element of the older form (narrator_flv, narrator_start, ...).
class Narrator : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr auto LAYOUT = "media/Narrator";
    static constexpr auto SINGLETON_ERROR = "Class Narrator is Singleton!";
    // The streaming server of the course setting `server` "localfms": no host, application vod.
    static constexpr auto LOCAL_SERVER = "rtmp:/vod/";
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    // What the narrator needs of the room.
    struct Host
    {
        std::function<std::shared_ptr<const course::XMLData>()> xmlData;
        // A sync bookmark was passed: the screen's movies go to the label.
        std::function<void(const QString &label)> sync;
    };

    explicit Narrator(QQuickItem *parent = nullptr);
    ~Narrator() override;

    // A narrator from its layout; null (with a log line) when the layout cannot be made.
    static Narrator *create(QQuickItem *parent = nullptr);

    // The one narrator on the display; null when none is shown.
    static Narrator *self() { return s_self; }

    void setHost(Host host) { _host = std::move(host); }

    // Starts the narration of an element; a null element stops the narration.
    void setup(pugi::xml_node element);
    // (Re)starts the current element's stretch from its start bookmark.
    void resume();
    // Stops a running fade and pauses the player.
    void pause();
    // While suspended (the app in the background), a stretch started is set to its start and
    // stays paused; the room's resume starts it.
    void setSuspended(bool suspended);
    bool isSuspended() const { return _suspended; }
    // Closes the player and hides the view.
    void stopAndHide();
    // The learner's pause: the stretch stops where it is, and continueNarration goes on from
    // there (where resume starts it over). A new element, or resume, lets the hold go.
    void pauseNarration();
    void continueNarration();
    bool isHeld() const { return _held; }
    // A stretch is under way: started and not yet at its stop bookmark.
    bool hasStretch() const;
    // The narration is a voice without a presenter.
    bool isVoiceOnly() const;
    // The narration's media file (course-relative); empty for a stream and without media.
    QString mediaPath() const;
    void onVideoPlayProgress(platform::Event &event);

    VideoPlayer *videoPlayer() const { return _videoPlayer; }
    pugi::xml_node element() const { return _element; }
    // The screen the element belongs to, by its ID (empty without an element).
    QString elementId() const;
    double startPosition() const { return _start; }
    double stopPosition() const { return _stop; }
    const QList<QPair<QString, double>> &syncPositions() const { return _syncs; }
    bool fade() const { return _fade; }
    // Narration is audible now: the player plays and the stop bookmark is ahead.
    bool isPlaying() const;
    // Seconds into the media.
    double mediaPosition() const;

    // The streaming server address for a course's `server` key; empty for unknown keys.
    static QString serverAddress(const QString &key);

protected:
    void componentComplete() override;
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    void readMarks();
    void fadeIn();
    void stopListening();
    // The media cannot be played: no empty card stands in the scene for it.
    void onMediaFailed();
    void cancelDelayedResume();
    std::shared_ptr<const course::XMLData> xmlData() const;

    static inline Narrator *s_self = nullptr;

    Host _host;
    QPointer<VideoPlayer> _videoPlayer;
    pugi::xml_node _element;
    double _start = 0;
    double _stop = 0;
    QList<QPair<QString, double>> _syncs;
    bool _fade = true;
    bool _listening = false;
    bool _held = false;
    bool _suspended = false;
    quint64 _progressListener = 0;
    platform::Clock::TimerId _delayedResume = 0;
};

} // namespace media
