#include "platform/ScriptWatchdog.h"

#include <QJSEngine>

#include <atomic>
#include <chrono>
#include <condition_variable>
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

private:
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

bool ScriptWatchdog::Scope::interrupted() const
{
    return _watch && static_cast<Watch *>(_watch)->fired.load();
}

} // namespace platform
