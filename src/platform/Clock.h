#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

class QTimer;

namespace platform {

class VirtualAnimationDriver;

// The one source of time. Real time in production; virtual time in tests and `room --virtual-time`,
// where nothing moves until advance() is called, and then every timer, frame tick and Qt animation
// runs at exactly the moment it is due.
class Clock : public QObject
{
    Q_OBJECT
public:
    using TimerId = quint64;
    using Callback = std::function<void()>;

    static constexpr double DEFAULT_FRAME_RATE = 30.0;

    static Clock &instance();

    // Switches the process to virtual time. Call once, before any window or animation exists.
    static void useVirtualTime();
    bool isVirtual() const { return _virtual; }

    // Milliseconds since the clock began (monotonic).
    qint64 now() const;
    // Wall-clock time: real, or in virtual time the moment the clock began plus now().
    QDateTime currentDateTime() const;
    // Virtual time only: the wall-clock time is `dateTime` now and moves on from there (tests
    // that read the date, such as stamps in reports).
    void setCurrentDateTime(const QDateTime &dateTime);

    // Runs callback once after ms. With a context, the timer is dropped when the context goes away.
    TimerId singleShot(qint64 ms, Callback callback)
    {
        return singleShot(ms, nullptr, std::move(callback));
    }
    TimerId singleShot(qint64 ms, const QObject *context, Callback callback);
    // Runs callback every intervalMs until cancelled.
    TimerId repeating(qint64 intervalMs, Callback callback)
    {
        return repeating(intervalMs, nullptr, std::move(callback));
    }
    TimerId repeating(qint64 intervalMs, const QObject *context, Callback callback);
    bool cancel(TimerId id);
    bool isActive(TimerId id) const;

    // Frame ticks at the stage's frame rate, while anybody listens.
    TimerId onFrame(Callback callback) { return onFrame(nullptr, std::move(callback)); }
    TimerId onFrame(const QObject *context, Callback callback);
    void setFrameRate(double framesPerSecond);
    double frameRate() const { return _frameRate; }
    qint64 frameCount() const { return _frameCount; }

    // Virtual time only: lets ms milliseconds pass, firing everything due on the way, in order.
    void advance(qint64 ms);
    // Virtual time only: advances by whole frames.
    void advanceFrames(int frames);

private:
    struct Timer
    {
        qint64 due = 0;
        qint64 interval = 0; // 0: one-shot
        bool frame = false;
        bool guarded = false;
        QPointer<const QObject> context;
        Callback callback;
    };

    explicit Clock(bool isVirtual);
    TimerId add(Timer timer);
    void schedule(TimerId id, qint64 due);
    qint64 nextFrameTime(qint64 after) const;
    void runDue(qint64 until);
    void fire(TimerId id);
    void armRealTimer();
    void advanceAnimations();

    bool _virtual;
    qint64 _virtualNow = 0;
    QDateTime _virtualEpoch;
    QElapsedTimer _elapsed;
    QTimer *_realTimer = nullptr;
    VirtualAnimationDriver *_driver = nullptr;

    std::unordered_map<TimerId, Timer> _timers;
    std::multimap<qint64, TimerId> _queue; // due time -> timer
    TimerId _lastId = 0;

    double _frameRate = DEFAULT_FRAME_RATE;
    qint64 _frameOrigin = 0; // time of frame 0 at the current rate
    qint64 _frameCount = 0;
    qint64 _lastFrameTickAt = -1;
    int _frameListeners = 0;
    bool _advancing = false;
};

} // namespace platform
