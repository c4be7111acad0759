#include "common/ClickSound.h"

#include "platform/SoundVolume.h"

#include <QSoundEffect>
#include <QUrl>

namespace common {

ClickSound::ClickSound()
    : _effect(new QSoundEffect)
{
    _effect->setSource(QUrl(QStringLiteral("qrc:/lectern/common/click.wav")));
}

ClickSound::~ClickSound()
{
    delete _effect;
}

QSoundEffect *ClickSound::play(int startMs, int loops, std::optional<SoundSettings> settings)
{
    Q_UNUSED(startMs)
    _effect->setVolume(
        float((settings ? settings->volume : VOLUME) * platform::SoundVolume::instance().volume()));
    _effect->setLoopCount(std::max(0, loops) + 1);
    _effect->play();
    return _effect;
}

} // namespace common
