#pragma once

#include "platform/MediaPlayback.h"
#include "platform/Sound.h"

#include <QPointer>

namespace platform {

class QtSound;

// The channel of a QtSound: it follows the sound's position until it is stopped.
class QtSoundChannel : public SoundChannel
{
    Q_OBJECT
public:
    explicit QtSoundChannel(QtSound *sound);

    double position() const override;
    void stop() override;
    // The sound started another channel or was closed: this one keeps its last position.
    void end();

private:
    QtSound *_sound;
    bool _ended = false;
    double _endedAt = 0;
};

// An audio file over Qt Multimedia.
class QtSound : public Sound
{
    Q_OBJECT
public:
    QtSound(MediaPlayback::Timing timing, QObject *parent);
    ~QtSound() override;

    void load(const QString &path) override;
    SoundChannel *play(double startMs) override;
    double length() const override;
    void close() override;

    MediaPlayback &playback() { return _playback; }
    const MediaPlayback &playback() const { return _playback; }

private:
    MediaPlayback _playback;
    QPointer<QtSoundChannel> _channel;
    QString _path;
};

} // namespace platform
