#include "platform/StageBus.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/SoundVolume.h"
#include "platform/Stage.h"

namespace platform {

StageBus::StageBus(QObject *parent)
    : QObject(parent)
{
    connect(&SoundVolume::instance(), &SoundVolume::volumeChanged, this,
            &StageBus::soundVolumeChanged);
}

double StageBus::soundVolume() const
{
    return SoundVolume::instance().volume();
}

void StageBus::setSoundVolume(double volume)
{
    SoundVolume::instance().setVolume(volume);
}

void StageBus::dispatch(const QString &type, const QVariantMap &payload)
{
    Stage *stage = Stage::current();
    if (!stage) {
        logDebug(lcPlatform(), QStringLiteral("Stage"), QStringLiteral("dispatch"),
                 QStringLiteral("no stage for %1").arg(type));
        return;
    }
    Event event(type, false, false, payload);
    stage->dispatchEvent(event);
}

qreal StageBus::stageWidth() const
{
    Stage *stage = Stage::current();
    return stage ? stage->stageWidth() : Stage::DEFAULT_WIDTH;
}

qreal StageBus::stageHeight() const
{
    Stage *stage = Stage::current();
    return stage ? stage->stageHeight() : Stage::DEFAULT_HEIGHT;
}

double StageBus::frameRate() const
{
    return Clock::instance().frameRate();
}

void StageBus::setFrameRate(double framesPerSecond)
{
    if (framesPerSecond == frameRate())
        return;
    Clock::instance().setFrameRate(framesPerSecond);
    Q_EMIT frameRateChanged();
}

} // namespace platform
