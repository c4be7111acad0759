#pragma once

class QQmlEngine;

namespace platform {

// Pictures that texts load by themselves (`<img src>` in a Text or TextEdit) go through the same
// course-folder check as a movie's Image (QmlEngines::isAllowed). Qt Quick asks no URL
// interceptor for them and reads them straight from the file (styled text while it is laid out,
// rich text then and again when its window's scene graph is brought up to date), so the check
// sits where files are opened: a picture file outside the allowed folders does not open for
// reading while course code runs or course content is being made (on the course engines'
// thread), nor while a window syncs its scene graph (on the thread that syncs).
//
// Each refused address is logged once ("QmlEngines > picture").
class TextPictures
{
public:
    TextPictures() = delete;

    // Guards the texts of a course engine's content; the first call also installs the checks.
    static void install(QQmlEngine *courseEngine);

    // Watches the application's windows that are not watched yet, for when they sync.
    static void watchWindows();
};

} // namespace platform
