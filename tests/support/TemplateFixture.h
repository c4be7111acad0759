#pragma once

#include "RecordingBackend.h"
#include "RoomHarness.h"

#include "room/Room.h"

#include <QStringList>

#include <functional>

namespace platform {
class MovieClip;
class View;
} // namespace platform

// Copies a folder of held-out test movies (tests/fixtures/<folder>) into the course, under `to`.
void copyFixture(RoomHarness &harness, const QString &folder, const QString &to);

// One frame tick (or more) of the content movies, with what they make due.
void tick(RoomHarness &harness, int frames = 1);
// Frame ticks until `done` holds: how many it took, or -1 after `limit`.
int ticksUntil(RoomHarness &harness, const std::function<bool()> &done, int limit = 80);

// A pointer action on a view, as the learner's pointer would raise it.
void click(platform::View *view);
void rollOver(platform::View *view);

// The present direct child of a movie with that name, as a view.
platform::View *part(const platform::MovieClip *movie, const QString &name);
