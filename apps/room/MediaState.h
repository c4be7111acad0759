#pragma once

#include <QJsonObject>

namespace media {
class Narrator;
}
namespace room {
class Room;
}

namespace roomhost {

// The drive mode's `narrator`: {playing, element, position, start, stop, visible}.
QJsonObject narratorState(const media::Narrator *narrator);
// The drive mode's `video`, the screen video: {path, playing, position, visible, x, y, width,
// height}.
QJsonObject videoState(const room::Room *room);
// The learner's media controls: {captions: {on, button, source, cues, text}, pauseButton,
// voiceSign}, merged into the state.
QJsonObject learnerMediaState(const room::Room *room);

} // namespace roomhost
