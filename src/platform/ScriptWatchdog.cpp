#include "platform/ScriptWatchdog.h"

#include <QJSEngine>
#include <QPointer>
#include <QTimer>
#include <QtGlobal>

#if defined(Q_OS_LINUX) || defined(Q_OS_ANDROID)
#include <fcntl.h>
#include <unistd.h>
#elif defined(Q_OS_DARWIN)
#include <mach/mach.h>
#endif

// Only to see whether an engine is running script code at the moment (EngineBase's first
// member, which the engine's JIT relies on too).
#include <private/qv4engine_p.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's allocator statistics (its allocator_interface.h, which GCC does not ship).
extern "C" size_t __sanitizer_get_heap_size();
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

std::atomic<int> g_limit {ScriptWatchdog::DEFAULT_LIMIT_MS};
std::atomic<qint64> g_budget {ScriptWatchdog::DEFAULT_MEMORY_BUDGET};

// How often the monitor measures the process while a guarded call runs.
constexpr auto MEMORY_LOOK = std::chrono::milliseconds(20);

// How old a measure of the process may be to stand for its size at a call's start.
constexpr auto SIZE_REUSE = std::chrono::milliseconds(2);

// The process's resident size, measured at most every SIZE_REUSE: calls begin many times a
// frame (every movie's tick), and a measure asks the kernel to add up per-processor counters.
// What grows in that while counts against the next call, a trifle beside the budget.
qint64 recentResidentBytes()
{
    static std::atomic<SteadyClock::rep> measuredAt {0};
    static std::atomic<qint64> measured {0};
    const SteadyClock::rep now = SteadyClock::now().time_since_epoch().count();
    const SteadyClock::rep at = measuredAt.load(std::memory_order_acquire);
    if (at != 0 && now - at < std::chrono::duration_cast<SteadyClock::duration>(SIZE_REUSE).count())
        return measured.load(std::memory_order_relaxed);
    const qint64 size = ScriptWatchdog::residentBytes();
    measured.store(size, std::memory_order_relaxed);
    measuredAt.store(now, std::memory_order_release);
    return size;
}

// One engine's outermost running call. Lives in an unordered_map, whose elements keep their
// address, so a Scope may hold on to it until that call ends.
struct Watch
{
    int depth = 0;
    SteadyClock::time_point deadline;
    qint64 baseline = 0; // resident bytes when the call began
    std::atomic<bool> fired {false};
    std::atomic<bool> overBudget {false};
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
    std::function<void(QJSEngine *, const QString &)> stalled;
    std::atomic<SteadyClock::rep> lastBeat {0};
    qint64 baseline = 0; // resident bytes at markMemory()
    bool fired = false;
    bool overBudget = false;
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
        const qint64 size = recentResidentBytes();
        std::unique_lock lock(_mutex);
        Watch &watch = _watches[engine];
        if (watch.depth++ > 0)
            return &watch;
        watch.deadline = SteadyClock::now() + std::chrono::milliseconds(g_limit.load());
        watch.baseline = size;
        watch.fired = false;
        watch.overBudget = false;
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

    void guard(QJSEngine *engine, std::function<void(QJSEngine *, const QString &)> stalled)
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
            entry.baseline = ScriptWatchdog::residentBytes();
            entry.fired = false;
            entry.overBudget = false;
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

    void markMemory(QJSEngine *engine)
    {
        const qint64 size = ScriptWatchdog::residentBytes();
        std::lock_guard lock(_mutex);
        if (const auto found = _guards.find(engine); found != _guards.end())
            found->second->baseline = size;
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
        std::function<void(QJSEngine *, const QString &)> stalled;
        QString reason;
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
            reason = guard.overBudget ? ScriptWatchdog::memoryErrorText()
                                      : ScriptWatchdog::errorText();
            if (guard.overBudget)
                guard.baseline = ScriptWatchdog::residentBytes();
            guard.overBudget = false;
            stalled = guard.stalled;
        }
        if (stalled)
            stalled(engine, reason);
    }

    // Under the lock: interrupts the guarded engines whose loop has been away too long.
    void checkGuards(SteadyClock::time_point now, qint64 size)
    {
        const auto limit = std::chrono::milliseconds(g_limit.load());
        for (auto &[engine, guard] : _guards) {
            if (guard->fired || _watches.count(engine) > 0)
                continue;
            // Grown by course code that ran a little at a time (a timer keeping more and more):
            // the loop is told at its next turn, and a script running now is stopped.
            if (size > 0 && guard->baseline > 0 && size - guard->baseline > g_budget.load()) {
                guard->fired = true;
                guard->overBudget = true;
                if (runsScript(engine))
                    engine->setInterrupted(true);
                continue;
            }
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
            const qint64 size
                = _watches.empty() && _guards.empty() ? 0 : ScriptWatchdog::residentBytes();
            for (auto &[engine, watch] : _watches) {
                if (watch.fired)
                    continue;
                const bool overBudget
                    = size > 0 && watch.baseline > 0 && size - watch.baseline > g_budget.load();
                if (watch.deadline <= now || overBudget) {
                    watch.overBudget = overBudget && watch.deadline > now;
                    watch.fired = true;
                    engine->setInterrupted(true);
                } else {
                    next = std::min({next, watch.deadline, now + MEMORY_LOOK});
                }
            }
            if (!_guards.empty()) {
                checkGuards(now, size);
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

qint64 ScriptWatchdog::memoryBudget()
{
    return g_budget.load();
}

void ScriptWatchdog::setMemoryBudget(qint64 bytes)
{
    g_budget.store(std::max<qint64>(1, bytes));
}

QString ScriptWatchdog::memoryErrorText()
{
    return QStringLiteral("script took more than %1 MB of memory and was stopped")
        .arg(memoryBudget() >> 20);
}

qint64 ScriptWatchdog::residentBytes()
{
#if defined(Q_OS_LINUX) || defined(Q_OS_ANDROID)
    // The second number of statm: resident pages. Every guarded call asks (a movie's tick
    // many times a frame), so the file stays open and is read again from its start, which
    // costs a quarter of opening it anew.
    static const int file = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    static const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (file < 0)
        return 0;
    char text[128];
    const ssize_t length = ::pread(file, text, sizeof text - 1, 0);
    if (length <= 0)
        return 0;
    text[length] = 0;
    unsigned long long total = 0, resident = 0;
    if (std::sscanf(text, "%llu %llu", &total, &resident) != 2)
        return 0;
    qint64 bytes = qint64(resident) * pageSize;
#if defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer freed memory stays resident in its quarantine (256 MB by default):
    // what its heap holds beyond what the program has allocated is not the program's.
    const qint64 held
        = qint64(__sanitizer_get_heap_size()) - qint64(__sanitizer_get_current_allocated_bytes());
    bytes = std::max<qint64>(1, bytes - held);
#endif
    return bytes;
#elif defined(Q_OS_DARWIN)
    mach_task_basic_info_data_t info;
    mach_msg_type_number_t count = MACH_TASK_BASIC_INFO_COUNT;
    if (task_info(mach_task_self(), MACH_TASK_BASIC_INFO, task_info_t(&info), &count)
        != KERN_SUCCESS)
        return 0;
    return qint64(info.resident_size);
#else
    return 0;
#endif
}

void ScriptWatchdog::markMemory(QJSEngine *engine)
{
    Monitor::instance().markMemory(engine);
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

void ScriptWatchdog::guardEventLoop(QJSEngine *engine,
                                    std::function<void(QJSEngine *, const QString &)> stalled)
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

QString ScriptWatchdog::Scope::reason() const
{
    return _watch && static_cast<Watch *>(_watch)->overBudget.load() ? memoryErrorText()
                                                                     : errorText();
}

} // namespace platform
