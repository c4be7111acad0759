#include "room/MediaControls.h"
#include "room/Log.h"

#include "media/Captions.h"
#include "media/Narrator.h"
#include "media/VideoPlayer.h"
#include "platform/LocalStore.h"
#include "platform/Log.h"
#include "platform/MouseEvent.h"
#include "platform/MovieClip.h"

namespace room {

namespace {
void note(const char *operation, const QString &detail)
{
    platform::logDebug(lcRoom(), QStringLiteral("MediaControls"), QString::fromLatin1(operation),
                       detail);
}

void onPress(platform::View *view, std::function<void()> action)
{
    if (!view)
        return;
    view->setHandCursor(true);
    view->addEventListener(QString::fromLatin1(platform::MouseEvent::MOUSE_DOWN),
                           [action](platform::Event &) { action(); });
}
} // namespace

MediaControls::MediaControls(const Parts &parts, const QString &learner, QObject *parent)
    : QObject(parent)
    , _parts(parts)
    , _learner(learner)
{
    const QVariantMap choices = platform::LocalStore::open(QLatin1String(STORE))
                                    .value(QLatin1String(CAPTIONS_KEY))
                                    .toMap();
    _captionsOn = choices.value(_learner, false).toBool();
    if (_parts.captions)
        _parts.captions->setOn(_captionsOn);
    onPress(_parts.captionsButton, [this] { toggleCaptions(); });
    onPress(_parts.pauseButton, [this] { togglePause(); });
    for (platform::View *view :
         {static_cast<platform::View *>(_parts.pauseButton), _parts.voiceSign}) {
        if (view)
            view->setVisible(false);
    }
    update();
    _frames = platform::Clock::instance().onFrame(this, [this] { update(); });
}

MediaControls::~MediaControls()
{
    platform::Clock::instance().cancel(_frames);
}

void MediaControls::toggleCaptions()
{
    setCaptionsOn(!_captionsOn);
    storeChoice();
}

void MediaControls::setCaptionsOn(bool on)
{
    _captionsOn = on;
    note("captions", on ? QStringLiteral("on") : QStringLiteral("off"));
    if (_parts.captions)
        _parts.captions->setOn(on);
    update();
}

void MediaControls::storeChoice()
{
    platform::LocalStore &store = platform::LocalStore::open(QLatin1String(STORE));
    QVariantMap choices = store.value(QLatin1String(CAPTIONS_KEY)).toMap();
    choices.insert(_learner, _captionsOn);
    store.setValue(QLatin1String(CAPTIONS_KEY), choices);
    store.flush();
}

void MediaControls::togglePause()
{
    media::Narrator *narrator = _parts.narrator;
    if (!narrator)
        return;
    if (narrator->isHeld())
        narrator->continueNarration();
    else
        narrator->pauseNarration();
    update();
}

void MediaControls::update()
{
    media::Narrator *narrator = _parts.narrator;
    const bool stretch = narrator && narrator->hasStretch();
    const bool held = stretch && narrator->isHeld();
    if (platform::MovieClip *button = _parts.pauseButton) {
        button->setVisible(stretch);
        if (stretch) {
            const int frame = held ? 2 : 1;
            if (button->currentFrame() != frame)
                button->gotoAndStop(frame);
            button->setAccessibleName(held ? QStringLiteral("Continue narration")
                                           : QStringLiteral("Pause narration"));
        }
    }
    if (platform::View *sign = _parts.voiceSign) {
        const bool speaking = stretch && narrator->isVoiceOnly() && narrator->isPlaying();
        sign->setVisible(speaking);
        if (speaking)
            sign->setPosition(narrator->position());
    }
    if (platform::MovieClip *button = _parts.captionsButton) {
        button->setVisible(!_parts.shownWith || _parts.shownWith->isVisible());
        const int frame = _captionsOn ? 2 : 1;
        if (button->currentFrame() != frame)
            button->gotoAndStop(frame);
        button->setAccessibleDescription(_captionsOn ? QStringLiteral("on")
                                                     : QStringLiteral("off"));
    }

    // The screen video's captions while it is under way on screen, else the narration's.
    media::VideoPlayer *video = _parts.screenVideo;
    const bool videoShown = video && _parts.videoScreen && _parts.videoScreen->isVisible()
        && !video->videoURL().isEmpty() && !video->failed()
        && (video->isPlaying() || video->currentTime() > 0);
    QString source;
    QString path;
    double position = 0;
    if (videoShown && !video->isStreaming()) {
        source = QStringLiteral("video");
        path = video->videoURL();
        position = video->currentTime();
    } else if (stretch) {
        source = QStringLiteral("narrator");
        path = narrator->mediaPath();
        position = narrator->mediaPosition();
    }
    _source = path.isEmpty() ? QString() : source;
    if (media::Captions *captions = _parts.captions) {
        captions->setTrack(path);
        captions->setPosition(position);
    }
}

} // namespace room
