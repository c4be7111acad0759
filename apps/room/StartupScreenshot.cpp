#include "StartupScreenshot.h"

#include "media/Alert.h"
#include "platform/Clock.h"
#include "room/Room.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

namespace roomhost {

using platform::Clock;

StartupScreenshot::StartupScreenshot(QQuickWindow *window, room::Room *room, const QString &file)
    : QObject(window)
    , _window(window)
    , _room(room)
    , _file(file)
    , _timer(new QTimer(this))
{
    _elapsed.start();
    _virtualStart = Clock::instance().now();
    // Virtual steps only wait for the event loop to have its turn; real time is polled.
    _timer->setInterval(Clock::instance().isVirtual() ? 1 : 50);
    connect(_timer, &QTimer::timeout, this, &StartupScreenshot::step);
    _timer->start();
}

void StartupScreenshot::step()
{
    Clock &clock = Clock::instance();
    const bool settled
        = !_room || _room->phase() >= room::Room::Phase::Running || media::Alert::isShowing();
    const bool givenUp = _elapsed.elapsed() > REAL_TIME_LIMIT_MS
        || (clock.isVirtual() && clock.now() - _virtualStart > VIRTUAL_TIME_LIMIT_MS);
    if (!settled && !givenUp) {
        if (clock.isVirtual() && !_room->isFetching())
            clock.advance(std::max<qint64>(1, qint64(1000 / clock.frameRate())));
        return;
    }
    _timer->stop();
    if (!settled)
        std::fprintf(stderr, "room: the start-up did not come to rest; writing it as it is\n");
    if (clock.isVirtual()) {
        clock.advance(FADE_MS);
        write();
    } else {
        QTimer::singleShot(FADE_MS, this, &StartupScreenshot::write);
    }
}

void StartupScreenshot::write()
{
    const QImage image = _window->grabWindow();
    const bool ok = !image.isNull() && image.save(_file, "PNG");
    if (!ok)
        std::fprintf(stderr, "room: cannot write %s\n", qPrintable(_file));
    QCoreApplication::exit(ok ? 0 : 1);
}

} // namespace roomhost
