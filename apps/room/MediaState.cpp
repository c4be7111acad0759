#include "MediaState.h"

#include "media/Captions.h"
#include "media/Narrator.h"
#include "media/SeekBar.h"
#include "media/VideoPlayer.h"
#include "platform/MovieButton.h"
#include "platform/View.h"
#include "room/MediaControls.h"
#include "room/Room.h"

#include <QJsonValue>

#include <cmath>

namespace roomhost {

namespace {
// Positions and sizes in the transcript keep three decimals, so they read the same every run.
QJsonValue number(double value)
{
    if (!std::isfinite(value))
        return QJsonValue();
    return std::round(value * 1000) / 1000;
}
// The screen video's seek bar: null while it is hidden.
QJsonValue seekBarState(const platform::View *screen)
{
    const auto *bar = qobject_cast<media::SeekBar *>(
        platform::View::findItem(screen, QStringLiteral("seekBar")));
    if (!bar || !bar->isVisible())
        return QJsonValue();
    return QJsonObject {{"elapsed", bar->elapsedText()},
                        {"total", bar->totalText()},
                        {"duration", number(bar->duration())}};
}
} // namespace

QJsonObject narratorState(const media::Narrator *narrator)
{
    if (!narrator || !narrator->element())
        return {{"playing", false},
                {"element", QJsonValue()},
                {"position", QJsonValue()},
                {"start", QJsonValue()},
                {"stop", QJsonValue()}};
    return {{"playing", narrator->isPlaying()},
            {"held", narrator->isHeld()},
            {"element", narrator->elementId()},
            {"position", number(narrator->mediaPosition())},
            {"start", number(narrator->startPosition())},
            {"stop", number(narrator->stopPosition())},
            {"visible", narrator->isVisible() && narrator->opacity() > 0},
            {"failed", narrator->videoPlayer() && narrator->videoPlayer()->failed()}};
}

QJsonObject videoState(const room::Room *room)
{
    const platform::View *screen = room ? room->videoScreen() : nullptr;
    const media::VideoPlayer *player = room ? room->videoPlayer() : nullptr;
    if (!screen || !player)
        return {};
    const QString path = player->videoURL();
    return {{"path", path.isEmpty() ? QJsonValue() : QJsonValue(path)},
            {"playing", player->isPlaying()},
            {"failed", player->failed()},
            {"playButton", player->playBtn() && player->playBtn()->isVisible()},
            {"position", number(player->currentTime())},
            {"visible", screen->isVisible() && screen->opacity() > 0},
            {"x", number(screen->x())},
            {"y", number(screen->y())},
            {"width", number(player->videoWidth())},
            {"height", number(player->videoHeight())},
            {"seekBar", seekBarState(screen)}};
}

QJsonObject learnerMediaState(const room::Room *room)
{
    room::MediaControls *controls = room ? room->mediaControls() : nullptr;
    const auto *captions = room ? qobject_cast<media::Captions *>(
                               platform::View::findItem(room, QStringLiteral("captions")))
                                : nullptr;
    const auto shown = [room](const char *name) {
        const QQuickItem *item
            = room ? platform::View::findItem(room, QString::fromLatin1(name)) : nullptr;
        return item && item->isVisible();
    };
    const QString text = captions ? captions->shownText() : QString();
    return {{"captions",
             QJsonObject {{"on", controls && controls->captionsOn()},
                          {"button", shown("captionsBtn")},
                          {"source",
                           controls && !controls->captionSource().isEmpty()
                               ? QJsonValue(controls->captionSource())
                               : QJsonValue()},
                          {"cues", captions ? int(captions->cues().size()) : 0},
                          {"text", text.isEmpty() ? QJsonValue() : QJsonValue(text)}}},
            {"pauseButton", shown("pauseNarrator")},
            {"voiceSign", shown("voiceSign")}};
}

} // namespace roomhost
