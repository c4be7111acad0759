#pragma once

#include <QJSEngine>
#include <QJSValue>
#include <QString>

namespace platform {

// The engine that runs course scripts (the click scripts of screen pictures), apart from the QML
// engines. It is a plain ECMAScript engine: the standard built-ins and the globals given to it
// with setGlobal(), and nothing of the host (no Qt, no XMLHttpRequest, no files, processes or QML
// objects, no module import).
//
// Scripts are compiled first, without running any of it, with their type annotations stripped
// (TypeAnnotations); then run. Each run goes under the ScriptWatchdog, so a script that loops is
// cut off after ScriptWatchdog::limit(). Errors come back as results, never as exceptions, with
// their line counted in the source as given.
class ScriptEngine
{
public:
    enum class Outcome {
        Done,
        SyntaxError, // the source does not compile; nothing of it ran
        Error, // the script threw
        Interrupted, // the watchdog stopped it
    };

    struct Result
    {
        Outcome outcome = Outcome::Done;
        QJSValue value; // what the script returned, or what it threw
        QString name; // the error's name ("SyntaxError", "TypeError", ...)
        QString message;
        int line = 0; // line of the source (from 1); 0 when unknown
        bool ok() const { return outcome == Outcome::Done; }
        // "SyntaxError at line 3: Unexpected token" and the like; empty when ok.
        QString describe() const;
    };

    // A compiled source: a function of no arguments whose body is the source.
    struct Program
    {
        QJSValue function;
        Result error; // outcome SyntaxError when it did not compile
        bool ok() const { return error.ok(); }
    };

    ScriptEngine();
    ~ScriptEngine();
    ScriptEngine(const ScriptEngine &) = delete;
    ScriptEngine &operator=(const ScriptEngine &) = delete;

    Program compile(const QString &source);
    Result run(const Program &program);
    // compile() and run() at once.
    Result evaluate(const QString &source);
    // Calls a function of the engine under the watchdog.
    Result call(const QJSValue &function, const QJSValueList &arguments = {});

    // A global that scripts see and cannot reassign or delete.
    void setGlobal(const QString &name, const QJSValue &value);

    // The line (from 1) of the source a thrown error points at; 0 when it points at none.
    int sourceLine(const QJSValue &error);
    // A result for a value the script threw. Reading it may run script code (a getter, a
    // toString), so it runs under the watchdog too.
    Result errorResult(const QJSValue &thrown, Outcome outcome = Outcome::Error);
    // The own enumerable members of an object, one level deep, under the watchdog (getters and
    // proxies are script code): numbers, texts, booleans and null as they are, objects as their
    // text. Converting nested objects as well would recurse as deep as a script nests them.
    QVariantMap toRecord(const QJSValue &object);

    QJSEngine &engine() { return _engine; }

private:
    QJSEngine _engine;
    // The built-ins this class relies on, taken before any script could replace them.
    QJSValue _function;
    QJSValue _defineProperty;
    QJSValue _guardedCall; // (function, arguments) -> {ok, value} or {ok: false, error}
    int _lineOffset = 0; // engine line of the body's line 1, minus 1
};

} // namespace platform
