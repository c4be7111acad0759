#include "platform/SoundVolume.h"

#include <QtMath>

#include <algorithm>

namespace platform {

SoundVolume &SoundVolume::instance()
{
    static SoundVolume volume;
    return volume;
}

void SoundVolume::setVolume(double volume)
{
    if (qIsNaN(volume))
        return;
    volume = std::clamp(volume, 0.0, 1.0);
    if (volume == _volume)
        return;
    _volume = volume;
    Q_EMIT volumeChanged(_volume);
}

} // namespace platform
