#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QJSEngine;

namespace platform {

// Stops course scripts that run too long, so that a `while (true) {}` in a click script or a
// content movie cannot freeze the player. Wrap every call into an engine in a Scope:
//
//     ScriptWatchdog::Scope scope(engine);
//     const QJSValue result = function.call(arguments);
//     if (scope.interrupted())
//         log(ScriptWatchdog::errorText());   // the script was cut off; result is an error
//
// A real-time thread (the steady clock, not the player's Clock, so it also holds in virtual
// time) calls QJSEngine::setInterrupted(true) once the outermost Scope of an engine has lasted
// longer than limit(); the engine then throws out of the running script. Leaving that Scope
// clears the interruption, so the next call runs. Scopes nest: inner ones share the outer one's
// deadline. Thread-safe; one engine is normally used from one thread.
class ScriptWatchdog
{
public:
    ScriptWatchdog() = delete;

    static constexpr int DEFAULT_LIMIT_MS = 1000;
    static constexpr qint64 DEFAULT_MEMORY_BUDGET = qint64(256) << 20;

    // How long one guarded call may run, in milliseconds (a setting of the player).
    static int limit();
    static void setLimit(int milliseconds);

    // The text callers report for an interrupted call.
    static QString errorText();

    // How much the process may grow (resident memory) while one guarded call runs, or while a
    // guarded event loop's engine has content (since markMemory()), in bytes. Growing more is
    // stopped like running too long, with memoryErrorText().
    static qint64 memoryBudget();
    static void setMemoryBudget(qint64 bytes);
    static QString memoryErrorText();
    // The process's resident memory in bytes; 0 where it cannot be read (no memory watch then).
    static qint64 residentBytes();
    // From now on, a guarded event loop's engine is measured from the process's present size.
    static void markMemory(QJSEngine *engine);

    // Course code that Qt calls by itself from the event loop (a QML Timer's or MouseArea's
    // handler, Qt.callLater, a ScriptAction, Component.onDestruction, a binding) runs in no
    // Scope. For an engine guarded here the watchdog also watches the event loop of the calling
    // thread: when the loop has not come back for longer than limit() while the engine is
    // running script code outside any Scope, the engine is interrupted. When the loop is back,
    // the interruption is cleared and `stalled` is called there with the engine. A stall in
    // C++ code alone (no script of the engine on the stack) interrupts nothing.
    // `stalled` gets the reason (errorText() or memoryErrorText()).
    static void guardEventLoop(QJSEngine *engine,
                               std::function<void(QJSEngine *, const QString &)> stalled);
    static void unguardEventLoop(QJSEngine *engine);

    class Scope
    {
    public:
        explicit Scope(QJSEngine *engine);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

        // Whether the watchdog cut this call (or the call it is nested in) off so far.
        bool interrupted() const;
        // Why: errorText() or memoryErrorText().
        QString reason() const;

    private:
        QJSEngine *_engine;
        void *_watch = nullptr; // the engine's running call, kept by the watchdog
        bool _nested = false;
        bool _ownsThreadCall = false;
    };
};

} // namespace platform
