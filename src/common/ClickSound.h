#pragma once

#include <optional>

class QSoundEffect;

namespace common {

// The shell's button click.
class ClickSound
{
public:
    static constexpr double VOLUME = 0.7;

    struct SoundSettings
    {
        double volume = 1.0;
    };

    ClickSound();
    ~ClickSound();
    ClickSound(const ClickSound &) = delete;
    ClickSound &operator=(const ClickSound &) = delete;

    // Plays the click `loops` more times after the first. The sample is a few milliseconds long,
    // so a start offset has nothing to skip and is accepted for the callers' sake only. Without
    // settings the click plays at VOLUME; given settings are used unchanged.
    QSoundEffect *play(int startMs = 0, int loops = 0,
                       std::optional<SoundSettings> settings = std::nullopt);

    QSoundEffect *channel() const { return _effect; }

private:
    QSoundEffect *_effect;
};

} // namespace common
