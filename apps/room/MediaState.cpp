#include "MediaState.h"

#include "media/Narrator.h"
#include "media/VideoPlayer.h"
#include "platform/MovieButton.h"
#include "platform/View.h"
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
            {"height", number(player->videoHeight())}};
}

} // namespace roomhost
