#include "TemplateFixture.h"

#include "platform/Clock.h"
#include "platform/MouseEvent.h"
#include "platform/MovieClip.h"

#include <QDir>
#include <QFile>

void copyFixture(RoomHarness &harness, const QString &folder, const QString &to)
{
    const QDir source(QStringLiteral(LECTERN_FIXTURES_DIR "/") + folder);
    const QString target = harness.courseDir() + QLatin1Char('/') + to;
    QDir().mkpath(target);
    const auto files = source.entryList(QDir::Files);
    for (const QString &file : files)
        QFile::copy(source.filePath(file), target + QLatin1Char('/') + file);
}

void tick(RoomHarness &harness, int frames)
{
    for (int i = 0; i < frames; ++i) {
        platform::Clock::instance().advanceFrames(1);
        harness.settle();
    }
}

int ticksUntil(RoomHarness &harness, const std::function<bool()> &done, int limit)
{
    for (int ticks = 0; ticks <= limit; ++ticks) {
        if (done())
            return ticks;
        tick(harness);
    }
    return -1;
}

void click(platform::View *view)
{
    if (view)
        view->dispatchEvent(platform::MouseEvent(QLatin1String(platform::MouseEvent::CLICK)));
}

void rollOver(platform::View *view)
{
    if (view)
        view->dispatchEvent(platform::MouseEvent(QLatin1String(platform::MouseEvent::ROLL_OVER)));
}

platform::View *part(const platform::MovieClip *movie, const QString &name)
{
    return movie ? qobject_cast<platform::View *>(movie->childByName(name)) : nullptr;
}
