#pragma once

#include "platform/Clock.h"

#include <QObject>
#include <QPointer>

namespace media {
class Captions;
class Narrator;
class VideoPlayer;
} // namespace media

namespace platform {
class MovieClip;
class View;
} // namespace platform

namespace room {

// The learner's controls of what is heard: pausing the narration and going on from where it
// stopped, the sign that a voice without a presenter speaks, and the captions of the narration
// and of the screen video with their toggle, which is remembered for the learner. Watches the
// media on every frame, since narration and video start and stop from many places.
class MediaControls : public QObject
{
    Q_OBJECT
public:
    // The store that keeps the learner's choices, keyed by the host's learner ("" for none).
    static constexpr auto STORE = "room_preferences";
    static constexpr auto CAPTIONS_KEY = "captions";

    struct Parts
    {
        media::Narrator *narrator = nullptr;
        media::VideoPlayer *screenVideo = nullptr;
        platform::View *videoScreen = nullptr;
        media::Captions *captions = nullptr;
        platform::MovieClip *captionsButton = nullptr; // frame 1 off, frame 2 on
        platform::MovieClip *pauseButton = nullptr; // frame 1 pause, frame 2 continue
        platform::View *voiceSign = nullptr;
        // Shown while the room's own controls are (the captions button goes with it).
        platform::View *shownWith = nullptr;
    };

    MediaControls(const Parts &parts, const QString &learner, QObject *parent = nullptr);
    ~MediaControls() override;

    void toggleCaptions();
    void setCaptionsOn(bool on);
    bool captionsOn() const { return _captionsOn; }
    void togglePause();
    // Brings the controls up to date at once (they follow the media on every frame).
    void update();

    // Which media the captions follow now: "narrator", "video" or "" for none.
    QString captionSource() const { return _source; }

private:
    void storeChoice();

    Parts _parts;
    QString _learner;
    bool _captionsOn = false;
    QString _source;
    platform::Clock::TimerId _frames = 0;
};

} // namespace room
