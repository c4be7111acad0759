#pragma once

#include <QObject>

namespace platform {

// A sound playing from a Sound; stopping it ends it for good.
class SoundChannel : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Milliseconds into the sound.
    virtual double position() const = 0;
    virtual void stop() = 0;
};

// An audio file (".mp3", ".aac") of the course.
class Sound : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts fetching the file at a course path.
    virtual void load(const QString &path) = 0;
    // Plays from a position in milliseconds; the channel belongs to the sound and replaces the
    // one before it.
    virtual SoundChannel *play(double startMs) = 0;
    // Milliseconds; grows while the file loads.
    virtual double length() const = 0;
    virtual void close() = 0;
};

} // namespace platform
