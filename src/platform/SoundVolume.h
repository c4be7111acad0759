#pragma once

#include <QObject>

namespace platform {

// The global sound volume (0 silent, 1 full) that every sound of the player is played at: each
// player's own volume is scaled by it. Content movies set it through `Stage.soundVolume` (the
// intro turns it to full on its first frame).
class SoundVolume : public QObject
{
    Q_OBJECT
public:
    static SoundVolume &instance();

    double volume() const { return _volume; }
    // Kept within 0 and 1; not a number leaves it as it is.
    void setVolume(double volume);

Q_SIGNALS:
    void volumeChanged(double volume);

private:
    SoundVolume() = default;
    double _volume = 1;
};

} // namespace platform
