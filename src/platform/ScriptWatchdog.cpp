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

    void enter(QJSEngine *engine)
    {
        std::unique_lock lock(_mutex);
        Watch &watch = _watches[engine];
        if (watch.depth++ > 0)
            return;
        watch.deadline = SteadyClock::now() + std::chrono::milliseconds(g_limit.load());
        watch.fired = false;
        if (!_thread.joinable())
            _thread = std::thread([this] { run(); });
        lock.unlock();
        _wake.notify_one();
    }

    void leave(QJSEngine *engine)
    {
        std::lock_guard lock(_mutex);
        const auto it = _watches.find(engine);
        if (it == _watches.end() || --it->second.depth > 0)
            return;
        // Under the lock, so the thread cannot interrupt the engine after this has cleared it.
        if (it->second.fired)
            engine->setInterrupted(false);
        _watches.erase(it);
    }

    bool fired(QJSEngine *engine)
    {
        std::lock_guard lock(_mutex);
        const auto it = _watches.find(engine);
        return it != _watches.end() && it->second.fired;
    }

private:
    struct Watch
    {
        int depth = 0;
        SteadyClock::time_point deadline;
        bool fired = false;
    };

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
            if (next == SteadyClock::time_point::max())
                _wake.wait(lock);
            else
                _wake.wait_until(lock, next);
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::unordered_map<QJSEngine *, Watch> _watches;
    std::thread _thread;
    bool _stop = false;
};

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
    if (_engine)
        Monitor::instance().enter(_engine);
}

ScriptWatchdog::Scope::~Scope()
{
    if (_engine)
        Monitor::instance().leave(_engine);
}

bool ScriptWatchdog::Scope::interrupted() const
{
    return _engine && Monitor::instance().fired(_engine);
}

} // namespace platform
