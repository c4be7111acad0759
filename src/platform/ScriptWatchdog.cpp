#include "platform/ScriptWatchdog.h"

#include <QJSEngine>
#include <QPointer>
#include <QTimer>

// Only to see whether an engine is running script code at the moment (EngineBase's first
// member, which the engine's JIT relies on too).
#include <private/qv4engine_p.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

std::atomic<int> g_limit {ScriptWatchdog::DEFAULT_LIMIT_MS};

// One engine's outermost running call. Lives in an unordered_map, whose elements keep their
// address, so a Scope may hold on to it until that call ends.
struct Watch
{
    int depth = 0;
    SteadyClock::time_point deadline;
    std::atomic<bool> fired {false};
};

SteadyClock::rep ticks(SteadyClock::time_point time)
{
    return time.time_since_epoch().count();
}

// Whether the engine has script code on its stack. Read on the monitor thread while the
// engine's own thread changes it: only "none or some" is used, and a stale answer is seen again
// on the next look.
bool runsScript(QJSEngine *engine)
{
    auto *base = static_cast<QV4::EngineBase *>(engine->handle());
    return std::atomic_ref(base->currentStackFrame).load(std::memory_order_relaxed) != nullptr;
}

// An engine whose thread's event loop is watched (ScriptWatchdog::guardEventLoop). A timer of
// that loop marks each time the loop comes round; the monitor interrupts the engine when the
// marks stop while the engine runs script code.
struct Guard
{
    std::function<void(QJSEngine *)> stalled;
    std::atomic<SteadyClock::rep> lastBeat {0};
    bool fired = false;
    QPointer<QTimer> beat; // lives in the engine's thread
};

// How often a guarded loop marks its turn, and the monitor looks.
std::chrono::milliseconds beatInterval()
{
    return std::chrono::milliseconds(std::clamp(g_limit.load() / 4, 5, 250));
}

// The thread that watches the deadlines of all engines' running calls.
class Monitor
{
public:
    static Monitor &instance()
    {
        static Monitor monitor;
        return monitor;
    }

    ~Monitor()
    {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_one();
        if (_thread.joinable())
            _thread.join();
    }

    Watch *enter(QJSEngine *engine)
    {
        std::unique_lock lock(_mutex);
        Watch &watch = _watches[engine];
        if (watch.depth++ > 0)
            return &watch;
        watch.deadline = SteadyClock::now() + std::chrono::milliseconds(g_limit.load());
        watch.fired = false;
        if (!_thread.joinable())
            _thread = std::thread([this] { run(); });
        // The thread sleeps until the earliest deadline it knows; only an earlier one wakes it
        // (calls enter many times a frame, and a wake-up is a system call).
        if (watch.deadline < _sleepingUntil) {
            lock.unlock();
            _wake.notify_one();
        }
        return &watch;
    }

    void leave(QJSEngine *engine, Watch *watch)
    {
        std::lock_guard lock(_mutex);
        if (--watch->depth > 0)
            return;
        // Under the lock, so the thread cannot interrupt the engine after this has cleared it.
        if (watch->fired)
            engine->setInterrupted(false);
        _watches.erase(engine);
    }

    void guard(QJSEngine *engine, std::function<void(QJSEngine *)> stalled)
    {
        auto *timer = new QTimer;
        {
            std::unique_lock lock(_mutex);
            auto &slot = _guards[engine];
            if (!slot)
                slot = std::make_unique<Guard>();
            Guard &entry = *slot;
            entry.stalled = std::move(stalled);
            entry.lastBeat = ticks(SteadyClock::now());
            entry.fired = false;
            if (entry.beat)
                entry.beat->deleteLater();
            entry.beat = timer;
            if (!_thread.joinable())
                _thread = std::thread([this] { run(); });
        }
        _wake.notify_one();
        timer->setInterval(beatInterval());
        QObject::connect(timer, &QTimer::timeout, [this, engine] { beat(engine); });
        // The timer goes with the engine (and with the thread's event loop).
        QObject::connect(engine, &QObject::destroyed, timer, &QObject::deleteLater);
        QObject::connect(engine, &QObject::destroyed, [this, engine] { unguard(engine); });
        timer->start();
    }

    void unguard(QJSEngine *engine)
    {
        std::lock_guard lock(_mutex);
        const auto found = _guards.find(engine);
        if (found == _guards.end())
            return;
        if (found->second->beat)
            found->second->beat->deleteLater();
        _guards.erase(found);
    }

private:
    // On the engine's thread, each time its event loop comes round.
    void beat(QJSEngine *engine)
    {
        std::function<void(QJSEngine *)> stalled;
        {
            std::lock_guard lock(_mutex);
            const auto found = _guards.find(engine);
            if (found == _guards.end())
                return;
            Guard &guard = *found->second;
            guard.lastBeat = ticks(SteadyClock::now());
            if (QTimer *timer = guard.beat; timer && timer->interval() != beatInterval().count())
                timer->setInterval(beatInterval());
            if (!guard.fired)
                return;
            guard.fired = false;
            engine->setInterrupted(false);
            stalled = guard.stalled;
        }
        if (stalled)
            stalled(engine);
    }

    // Under the lock: interrupts the guarded engines whose loop has been away too long.
    void checkGuards(SteadyClock::time_point now)
    {
        const auto limit = std::chrono::milliseconds(g_limit.load());
        for (auto &[engine, guard] : _guards) {
            if (guard->fired || _watches.count(engine) > 0)
                continue;
            const auto away = now - SteadyClock::time_point(SteadyClock::duration(guard->lastBeat));
            if (away > limit + beatInterval() && runsScript(engine)) {
                guard->fired = true;
                engine->setInterrupted(true);
            }
        }
    }

    void run()
    {
        std::unique_lock lock(_mutex);
        while (!_stop) {
            const auto now = SteadyClock::now();
            auto next = SteadyClock::time_point::max();
            for (auto &[engine, watch] : _watches) {
                if (watch.fired)
                    continue;
                if (watch.deadline <= now) {
                    watch.fired = true;
                    engine->setInterrupted(true);
                } else if (watch.deadline < next) {
                    next = watch.deadline;
                }
            }
            if (!_guards.empty()) {
                checkGuards(now);
                next = std::min(next, now + beatInterval());
            }
            _sleepingUntil = next;
            if (next == SteadyClock::time_point::max())
                _wake.wait(lock);
            else
                _wake.wait_until(lock, next);
            _sleepingUntil = SteadyClock::time_point::min();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::unordered_map<QJSEngine *, Watch> _watches;
    std::unordered_map<QJSEngine *, std::unique_ptr<Guard>> _guards;
    std::thread _thread;
    // While the thread waits: until when (max: until woken). min while it is not waiting: it
    // then holds the lock, and sees every deadline when it next looks.
    SteadyClock::time_point _sleepingUntil = SteadyClock::time_point::min();
    bool _stop = false;
};

// The outermost call of this thread, for the engine it runs in: calls nested in it (a clip's
// frame inside its movie's tick) only count their depth here, without the monitor's lock.
struct ThreadCall
{
    QJSEngine *engine = nullptr;
    Watch *watch = nullptr;
    int depth = 0;
};
thread_local ThreadCall t_call;

} // namespace

int ScriptWatchdog::limit()
{
    return g_limit.load();
}

void ScriptWatchdog::setLimit(int milliseconds)
{
    g_limit.store(std::max(1, milliseconds));
}

QString ScriptWatchdog::errorText()
{
    return QStringLiteral("script ran longer than %1 ms and was stopped").arg(limit());
}

ScriptWatchdog::Scope::Scope(QJSEngine *engine)
    : _engine(engine)
{
    if (!_engine)
        return;
    if (t_call.depth > 0 && t_call.engine == _engine) {
        ++t_call.depth;
        _watch = t_call.watch;
        _nested = true;
        return;
    }
    _watch = Monitor::instance().enter(_engine);
    if (t_call.depth == 0) {
        t_call = {_engine, static_cast<Watch *>(_watch), 1};
        _ownsThreadCall = true;
    }
}

ScriptWatchdog::Scope::~Scope()
{
    if (!_engine)
        return;
    if (_nested) {
        --t_call.depth;
        return;
    }
    if (_ownsThreadCall)
        t_call = {};
    Monitor::instance().leave(_engine, static_cast<Watch *>(_watch));
}

void ScriptWatchdog::guardEventLoop(QJSEngine *engine, std::function<void(QJSEngine *)> stalled)
{
    if (engine)
        Monitor::instance().guard(engine, std::move(stalled));
}

void ScriptWatchdog::unguardEventLoop(QJSEngine *engine)
{
    Monitor::instance().unguard(engine);
}

bool ScriptWatchdog::Scope::interrupted() const
{
    return _watch && static_cast<Watch *>(_watch)->fired.load();
}

} // namespace platform
