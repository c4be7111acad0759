#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace platform {
class ContentLoader;
}

namespace media {

// Loads course content with callbacks. On iOS a content movie (a path ending in "swf") is loaded
// once per run: the loaded instance is kept under its path and handed out again, and being one
// display object, giving it to a new parent takes it from the old one. Completion always comes
// after load() has returned, for a kept loader too (on a zero-delay timer).
class LoaderManager
{
public:
    // Static only; the compiler's note on a construction attempt shows the line below.
    LoaderManager() = delete; // Cannot instantiate utility class LoaderManager

    using CompleteCallback = std::function<void(platform::ContentLoader *loader)>;
    using ErrorCallback = std::function<void(const QString &failure)>;
    // Makes the loader to use (a SecureLoader, ...); a plain ContentLoader when not given.
    using LoaderClass = std::function<platform::ContentLoader *()>;

    // Loads path (absoluteCoursePath + a course path) and returns the loader at once. The loader
    // belongs to owner (QObject parent) until it is kept for iOS; the callbacks run only while
    // owner lives. A failure goes to ioErrorCallback, or to the debug log without one. A
    // SecureLoader raises a failed fetch on itself, for its owner, and calls neither back.
    static platform::ContentLoader *load(const QString &path, QObject *owner,
                                         CompleteCallback completeCallback,
                                         ErrorCallback ioErrorCallback = {},
                                         LoaderClass loaderClass = {});

    // The loader kept for path, or null.
    static platform::ContentLoader *cached(const QString &path);
    // Drops the kept loaders (the room has ended; tests).
    static void reset();
};

} // namespace media
