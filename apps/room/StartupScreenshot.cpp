#include "StartupScreenshot.h"

#include "media/Alert.h"
#include "platform/Clock.h"
#include "room/Room.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImageWriter>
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
    if (Clock::instance().isVirtual()) {
        // Virtual time: a look at every quiet turn of the queue, every millisecond during a
        // fetch. Real time is polled.
        QCoreApplication::instance()->installEventFilter(this);
        _timer->setSingleShot(true);
        _timer->setInterval(1);
        connect(_timer, &QTimer::timeout, this, &StartupScreenshot::postMarker);
        postMarker();
    } else {
        _timer->setInterval(50);
        connect(_timer, &QTimer::timeout, this, &StartupScreenshot::step);
        _timer->start();
    }
}

namespace {
const QEvent::Type MARKER = QEvent::Type(QEvent::registerEventType());
}

void StartupScreenshot::postMarker()
{
    _events = 0;
    QCoreApplication::postEvent(this, new QEvent(MARKER), Qt::LowEventPriority);
}

bool StartupScreenshot::event(QEvent *event)
{
    if (event->type() != MARKER)
        return QObject::event(event);
    onMarker();
    return true;
}

bool StartupScreenshot::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != this || event->type() != MARKER)
        ++_events;
    return QObject::eventFilter(watched, event);
}

bool StartupScreenshot::isSettled() const
{
    return !_room || _room->phase() >= room::Room::Phase::Running || media::Alert::isShowing();
}

bool StartupScreenshot::hasGivenUp() const
{
    const Clock &clock = Clock::instance();
    return _elapsed.elapsed() > REAL_TIME_LIMIT_MS
        || (clock.isVirtual() && clock.now() - _virtualStart > VIRTUAL_TIME_LIMIT_MS);
}

void StartupScreenshot::onMarker()
{
    if (!_sinceStep.isValid())
        _sinceStep.start();
    const bool late = _sinceStep.elapsed() >= 1;
    // Anything delivered before the marker may have posted more: the queue is not quiet yet.
    if (_events > 0 && !late) {
        postMarker();
        return;
    }
    // The picture waits the millisecond after the last step that work on other threads (the
    // media back-end, a player's first answers) has always had to land.
    if (!late && (_fading || isSettled() || hasGivenUp())) {
        _timer->start();
        return;
    }
    step();
    if (_stepped)
        return;
    if (_room && _room->isFetching())
        _timer->start();
    else
        postMarker();
}

void StartupScreenshot::step()
{
    Clock &clock = Clock::instance();
    if (_fading) {
        // A file still loading holds the clock, as it does while the learner's clock runs; a
        // decoder that never answers is waited for no longer than the start-up is.
        const bool loading = _room && _room->isFetching();
        if (clock.now() >= _fadeEnd || (loading && _sinceFade.elapsed() > REAL_TIME_LIMIT_MS)) {
            if (clock.now() < _fadeEnd)
                std::fprintf(stderr, "room: a file did not load; writing the screen as it is\n");
            _stepped = true;
            _timer->stop();
            QCoreApplication::instance()->removeEventFilter(this);
            write();
        } else if (!loading) {
            const qint64 frame = std::max<qint64>(1, qint64(1000 / clock.frameRate()));
            clock.advance(std::min(frame, _fadeEnd - clock.now()));
            _sinceStep.start();
        }
        return;
    }
    const bool settled = isSettled();
    if (!settled && !hasGivenUp()) {
        if (clock.isVirtual() && !_room->isFetching()) {
            clock.advance(std::max<qint64>(1, qint64(1000 / clock.frameRate())));
            _sinceStep.start();
        }
        return;
    }
    if (!settled)
        std::fprintf(stderr, "room: the start-up did not come to rest; writing it as it is\n");
    if (clock.isVirtual()) {
        _fading = true;
        _fadeEnd = clock.now() + FADE_MS;
        _sinceFade.start();
        _sinceStep.start();
        return;
    }
    _stepped = true;
    _timer->stop();
    QTimer::singleShot(FADE_MS, this, &StartupScreenshot::write);
}

void StartupScreenshot::write()
{
    QImage image = _window->grabWindow();
    // The window's colour is opaque, so is its picture: written without an alpha channel and
    // at zlib's lightest level (quality 80), it takes about half the time and 15 % more bytes.
    if (!image.isNull() && _window->color().alpha() == 255)
        image = image.convertToFormat(QImage::Format_RGB32);
    QImageWriter writer(_file, "PNG");
    writer.setQuality(80);
    const bool ok = !image.isNull() && writer.write(image);
    if (!ok)
        std::fprintf(stderr, "room: cannot write %s\n", qPrintable(_file));
    QCoreApplication::exit(ok ? 0 : 1);
}

} // namespace roomhost
