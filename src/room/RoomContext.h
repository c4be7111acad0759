#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace course {
class XMLData;
}

namespace media {
class BackgroundImages;
class Narrator;
class VideoPlayer;
} // namespace media

namespace platform {
class MovieClip;
class View;
} // namespace platform

namespace widgets {
class ModuleEndPanel;
}

namespace room {

class ScreenNavigator;

// What the parts of one room may ask of the room that built them: its course, its services and
// its fixed parts. The room gives itself to its navigator and its menu coordinator when it
// wires them, and the navigator hands it on to each template it creates; no part reaches for a
// room of the process, so that a host can keep more than one room alive. What the parts tell
// the room (progress, section, the screen entered) goes out as the navigator's signals.
class RoomContext
{
public:
    virtual ~RoomContext() = default;

    // The course document; null before it has arrived and after the room has left the display.
    virtual std::shared_ptr<const course::XMLData> xmlData() const = 0;
    // "" or a folder path ending in "/": what goes in front of every course file path.
    virtual QString absoluteCoursePath() const = 0;
    virtual QString courseName() const = 0;
    // The room runs inside the course authoring tool (it was given the course path).
    virtual bool insideTessel() const = 0;
    virtual bool showSecondMenu() const = 0;

    // The room's click sound (buttons, jumps, the template's next).
    virtual void playClickSound() = 0;
    // Writes a line into the room's message field.
    virtual void print(const QStringList &values) = 0;

    // The room's fixed parts; null where its layout lacks one.
    virtual ScreenNavigator *screenNavigator() const = 0;
    virtual media::Narrator *narrator() const = 0;
    virtual media::BackgroundImages *backgroundImages() const = 0;
    virtual platform::View *videoScreen() const = 0;
    virtual media::VideoPlayer *videoPlayer() const = 0;
    virtual platform::MovieClip *toggleNarrator() const = 0;
    virtual widgets::ModuleEndPanel *moduleEnd() const = 0;
    // The host has the room paused (the app in the background): no media starts by itself.
    virtual bool pausedByHost() const = 0;

protected:
    RoomContext() = default;
    RoomContext(const RoomContext &) = default;
    RoomContext &operator=(const RoomContext &) = default;
};

} // namespace room
