#include "platform/Clock.h"
#include "platform/Log.h"

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cmath>
#include <limits>

namespace platform {

// Lets Qt's animations (QPropertyAnimation, QML animations) run on the virtual clock.
class VirtualAnimationDriver : public QAnimationDriver
{
public:
    // The clock owns it, so that it leaves Qt's animation timer with the clock it reads.
    explicit VirtualAnimationDriver(Clock *clock)
        : QAnimationDriver(clock)
        , _clock(clock)
    {
        // Qt adds this to the time it took when the driver started, so count from there.
        connect(this, &QAnimationDriver::started, this, [this] { _startedAt = _clock->now(); });
    }

    qint64 elapsed() const override { return _clock->now() - _startedAt; }

private:
    Clock *_clock;
    qint64 _startedAt = 0;
};

// Runs for ever, so that Qt never stops the driver: with only pauses left to run, Qt would
// otherwise time them with a real timer, and restarting the driver would lose the time between.
class KeepAliveAnimation : public QAbstractAnimation
{
public:
    using QAbstractAnimation::QAbstractAnimation;
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int) override { }
};

namespace {
std::unique_ptr<Clock> &clockSlot()
{
    static std::unique_ptr<Clock> clock;
    static const bool once = [] {
        // The clock's timers and animations must go while the application still exists.
        qAddPostRoutine([] { clockSlot().reset(); });
        return true;
    }();
    Q_UNUSED(once)
    return clock;
}
} // namespace

Clock &Clock::instance()
{
    auto &clock = clockSlot();
    if (!clock)
        clock.reset(new Clock(false));
    return *clock;
}

void Clock::useVirtualTime()
{
    auto &clock = clockSlot();
    if (clock && clock->_virtual)
        return;
    if (clock)
        qCWarning(lcPlatform) << "Clock: switching to virtual time after real time was used";
    clock.reset(new Clock(true));
}

Clock::Clock(bool isVirtual)
    : _virtual(isVirtual)
{
    _elapsed.start();
    if (_virtual) {
        _virtualEpoch = QDateTime::currentDateTimeUtc();
        _driver = new VirtualAnimationDriver(this);
        _driver->install();
        (new KeepAliveAnimation(this))->start();
    } else {
        _realTimer = new QTimer(this);
        _realTimer->setSingleShot(true);
        _realTimer->setTimerType(Qt::PreciseTimer);
        connect(_realTimer, &QTimer::timeout, this, [this] {
            runDue(now());
            armRealTimer();
        });
    }
}

qint64 Clock::now() const
{
    return _virtual ? _virtualNow : _elapsed.elapsed();
}

QDateTime Clock::currentDateTime() const
{
    return _virtual ? _virtualEpoch.addMSecs(_virtualNow) : QDateTime::currentDateTimeUtc();
}

void Clock::setCurrentDateTime(const QDateTime &dateTime)
{
    if (!_virtual) {
        qCWarning(lcPlatform) << "Clock: the date can only be set in virtual time";
        return;
    }
    _virtualEpoch = dateTime.toUTC().addMSecs(-_virtualNow);
}

Clock::TimerId Clock::singleShot(qint64 ms, const QObject *context, Callback callback)
{
    Timer timer;
    timer.due = now() + std::max<qint64>(0, ms);
    timer.guarded = context != nullptr;
    timer.context = context;
    timer.callback = std::move(callback);
    return add(std::move(timer));
}

Clock::TimerId Clock::repeating(qint64 intervalMs, const QObject *context, Callback callback)
{
    Timer timer;
    timer.interval = std::max<qint64>(1, intervalMs);
    timer.due = now() + timer.interval;
    timer.guarded = context != nullptr;
    timer.context = context;
    timer.callback = std::move(callback);
    return add(std::move(timer));
}

Clock::TimerId Clock::onFrame(const QObject *context, Callback callback)
{
    if (_frameListeners == 0) {
        // Frames are counted from the moment somebody starts listening.
        _frameOrigin = now();
        _frameCount = 0;
    }
    Timer timer;
    timer.frame = true;
    timer.due = nextFrameTime(now());
    timer.guarded = context != nullptr;
    timer.context = context;
    timer.callback = std::move(callback);
    ++_frameListeners;
    return add(std::move(timer));
}

Clock::TimerId Clock::add(Timer timer)
{
    const TimerId id = ++_lastId;
    const qint64 due = timer.due;
    _timers.emplace(id, std::move(timer));
    schedule(id, due);
    return id;
}

void Clock::schedule(TimerId id, qint64 due)
{
    _timers.at(id).due = due;
    _queue.emplace(due, id);
    if (!_virtual && !_advancing)
        armRealTimer();
}

bool Clock::cancel(TimerId id)
{
    const auto it = _timers.find(id);
    if (it == _timers.end())
        return false;
    if (it->second.frame)
        --_frameListeners;
    // The queue entry stays and is skipped when it comes up.
    _timers.erase(it);
    return true;
}

bool Clock::isActive(TimerId id) const
{
    return _timers.count(id) != 0;
}

void Clock::setFrameRate(double framesPerSecond)
{
    if (!(framesPerSecond > 0) || framesPerSecond == _frameRate)
        return;
    _frameRate = framesPerSecond;
    _frameOrigin = now();
    _frameCount = 0;
    // Re-time the pending frame listeners to the new rate.
    const qint64 next = nextFrameTime(now());
    for (auto &[id, timer] : _timers) {
        if (timer.frame)
            _queue.emplace(timer.due = next, id);
    }
}

qint64 Clock::nextFrameTime(qint64 after) const
{
    const double period = 1000.0 / _frameRate;
    auto n = qint64(std::floor(double(after - _frameOrigin) / period)) + 1;
    // Frame times are rounded to the millisecond, so frame n may fall on `after` itself.
    while (_frameOrigin + qint64(std::llround(double(n) * period)) <= after)
        ++n;
    return _frameOrigin + qint64(std::llround(double(n) * period));
}

void Clock::runDue(qint64 until)
{
    while (!_queue.empty()) {
        const auto head = _queue.begin();
        const auto [due, id] = *head;
        if (due > until)
            break;
        _queue.erase(head);
        const auto it = _timers.find(id);
        if (it == _timers.end() || it->second.due != due)
            continue; // cancelled or re-timed
        if (_virtual && due > _virtualNow) {
            _virtualNow = due;
            // Running animations reach this moment first, so one the callback starts begins here.
            // They may cancel or re-time this very timer on the way.
            advanceAnimations();
            const auto still = _timers.find(id);
            if (still == _timers.end() || still->second.due != due)
                continue;
        }
        fire(id);
    }
}

void Clock::fire(TimerId id)
{
    auto it = _timers.find(id);
    if (it == _timers.end())
        return;
    Timer &timer = it->second;
    if (timer.guarded && !timer.context) {
        cancel(id);
        return;
    }
    Callback callback = timer.callback; // the callback may cancel its own timer
    if (timer.frame) {
        // All frame listeners due now share one tick.
        if (timer.due > _lastFrameTickAt) {
            _lastFrameTickAt = timer.due;
            ++_frameCount;
        }
        schedule(id, nextFrameTime(timer.due));
    } else if (timer.interval > 0) {
        schedule(id, timer.due + timer.interval);
    } else {
        _timers.erase(it);
    }
    callback();
    if (_virtual) {
        // Animations the callback started are registered by queued calls: let them start at
        // this moment, not at the end of the step.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        advanceAnimations();
    }
}

void Clock::armRealTimer()
{
    while (!_queue.empty() && !_timers.count(_queue.begin()->second))
        _queue.erase(_queue.begin());
    if (_queue.empty()) {
        _realTimer->stop();
        return;
    }
    const qint64 wait = std::max<qint64>(0, _queue.begin()->first - now());
    _realTimer->start(int(std::min<qint64>(wait, std::numeric_limits<int>::max())));
}

void Clock::advance(qint64 ms)
{
    if (!_virtual) {
        qCWarning(lcPlatform) << "Clock::advance needs virtual time";
        return;
    }
    if (_advancing) {
        qCWarning(lcPlatform) << "Clock::advance called from a timer callback; ignored";
        return;
    }
    _advancing = true;
    // Work posted before the step (queued calls, animation starts) belongs to the current moment.
    QCoreApplication::sendPostedEvents();
    advanceAnimations();
    const qint64 target = _virtualNow + std::max<qint64>(0, ms);
    runDue(target);
    _virtualNow = target;
    QCoreApplication::sendPostedEvents();
    advanceAnimations();
    _advancing = false;
}

void Clock::advanceFrames(int frames)
{
    for (int i = 0; i < frames; ++i)
        advance(nextFrameTime(now()) - now());
}

void Clock::advanceAnimations()
{
    if (_driver->isRunning())
        _driver->advance();
}

} // namespace platform
