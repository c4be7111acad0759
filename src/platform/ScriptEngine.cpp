#include "platform/ScriptEngine.h"
#include "platform/CourseBuiltins.h"
#include "platform/ScriptWatchdog.h"
#include "platform/TypeAnnotations.h"

#include <QJSValueIterator>

namespace platform {

QString ScriptEngine::Result::describe() const
{
    if (ok())
        return {};
    QString text = name.isEmpty() ? QStringLiteral("Error") : name;
    if (line > 0)
        text += QStringLiteral(" at line %1").arg(line);
    if (!message.isEmpty())
        text += QStringLiteral(": ") + message;
    return text;
}

ScriptEngine::ScriptEngine()
{
    CourseBuiltins::install(&_engine);
    QJSValue global = _engine.globalObject();
    _function = global.property(QStringLiteral("Function"));
    _defineProperty
        = global.property(QStringLiteral("Object")).property(QStringLiteral("defineProperty"));
    // A call from C++ gives no sign that what came back was thrown rather than returned (a
    // script may throw a plain text); this wrapper tells them apart.
    _guardedCall = _engine.evaluate(
        QStringLiteral("(function (apply) { return function (f, args) {"
                       " try { return { ok: true, value: apply(f, undefined, args) }; }"
                       " catch (e) { return { ok: false, error: e }; } }; })(Reflect.apply)"));
    // Where the engine counts the lines of a compiled body from: a probe that throws on its
    // second line.
    const QJSValue probe = _function.callAsConstructor({QStringLiteral("\nthrow new Error()")});
    const QJSValue thrown = probe.call();
    const int line = thrown.property(QStringLiteral("lineNumber")).toInt();
    _lineOffset = line > 0 ? line - 2 : 0;
}

ScriptEngine::~ScriptEngine() = default;

ScriptEngine::Program ScriptEngine::compile(const QString &source)
{
    const QString body = TypeAnnotations::strip(source);
    Program program;
    {
        ScriptWatchdog::Scope scope(&_engine);
        // The Function constructor only parses: whatever the source says, nothing of it runs.
        program.function = _function.callAsConstructor({body});
    }
    if (program.function.isCallable())
        return program;
    // Its message is a bare "Parse error"; the engine's parser says more, and with a line.
    // The leading throw keeps that parse from running anything as well.
    QJSValue detailed;
    {
        ScriptWatchdog::Scope scope(&_engine);
        detailed = _engine.evaluate(QStringLiteral("throw 0;(function(){\n") + body
                                    + QStringLiteral("\n})"));
    }
    const bool explained = detailed.isError()
        && detailed.property(QStringLiteral("name")).toString() == u"SyntaxError";
    const QJSValue error = explained ? detailed : program.function;
    program.error.outcome = Outcome::SyntaxError;
    program.error.value = error;
    program.error.name = QStringLiteral("SyntaxError");
    program.error.message = error.property(QStringLiteral("message")).toString();
    const int line = error.property(QStringLiteral("lineNumber")).toInt();
    program.error.line = explained && line > 1 ? line - 1 : 0;
    program.function = QJSValue();
    return program;
}

ScriptEngine::Result ScriptEngine::run(const Program &program)
{
    if (!program.ok())
        return program.error;
    return call(program.function);
}

ScriptEngine::Result ScriptEngine::evaluate(const QString &source)
{
    return run(compile(source));
}

ScriptEngine::Result ScriptEngine::call(const QJSValue &function, const QJSValueList &arguments)
{
    QJSValue list = _engine.newArray(uint(arguments.size()));
    for (qsizetype i = 0; i < arguments.size(); ++i)
        list.setProperty(quint32(i), arguments.at(i));
    QJSValue outcome;
    bool interrupted = false;
    QString reason;
    {
        ScriptWatchdog::Scope scope(&_engine);
        outcome = _guardedCall.call({function, list});
        interrupted = scope.interrupted();
        reason = scope.reason();
    }
    if (interrupted) {
        // What a script stopped for its memory kept is given back now, not at some later call.
        _engine.collectGarbage();
        // Out of reach of the script's own catch: the watchdog's stop ends everything.
        Result result;
        result.outcome = Outcome::Interrupted;
        result.value = outcome;
        result.name = QStringLiteral("Error");
        result.message = reason;
        return result;
    }
    if (!outcome.property(QStringLiteral("ok")).toBool())
        return errorResult(outcome.isError() ? outcome : outcome.property(QStringLiteral("error")));
    Result result;
    result.value = outcome.property(QStringLiteral("value"));
    return result;
}

void ScriptEngine::setGlobal(const QString &name, const QJSValue &value)
{
    QJSValue descriptor = _engine.newObject();
    descriptor.setProperty(QStringLiteral("value"), value);
    descriptor.setProperty(QStringLiteral("writable"), false);
    descriptor.setProperty(QStringLiteral("configurable"), false);
    descriptor.setProperty(QStringLiteral("enumerable"), false);
    _defineProperty.call({_engine.globalObject(), name, descriptor});
}

int ScriptEngine::sourceLine(const QJSValue &error)
{
    if (!error.isObject())
        return 0;
    ScriptWatchdog::Scope scope(&_engine);
    int line = error.property(QStringLiteral("lineNumber")).toInt();
    // A refusal of a replaced built-in (CourseBuiltins) points at the script's call of it: the
    // first frame of the stack ("name@file:line") that is not the built-ins' own.
    if (error.property(QStringLiteral("fileName")).toString().endsWith(u"coursebuiltins.js")) {
        line = 0;
        const QStringList frames
            = error.property(QStringLiteral("stack")).toString().split(QLatin1Char('\n'));
        for (const QString &frame : frames) {
            bool number = false;
            const int at = frame.mid(frame.lastIndexOf(QLatin1Char(':')) + 1).toInt(&number);
            if (frame.contains(u"coursebuiltins.js") || !number)
                continue; // the built-ins' frames, and "[elided tail calls]"
            line = at;
            break;
        }
    }
    line -= _lineOffset;
    return line > 0 ? line : 0;
}

QVariantMap ScriptEngine::toRecord(const QJSValue &object)
{
    ScriptWatchdog::Scope scope(&_engine);
    QVariantMap record;
    if (!object.isObject())
        return record;
    QJSValueIterator it(object);
    // Once the watchdog has stopped a getter, the engine refuses every other piece of script
    // code until this call ends, so the plain members are still read.
    while (it.hasNext()) {
        it.next();
        const QJSValue value = it.value();
        record.insert(it.name(), value.isObject() ? QVariant(value.toString()) : value.toVariant());
    }
    return record;
}

ScriptEngine::Result ScriptEngine::errorResult(const QJSValue &thrown, Outcome outcome)
{
    ScriptWatchdog::Scope scope(&_engine);
    Result result;
    result.outcome = outcome;
    result.value = thrown;
    if (thrown.isObject() && thrown.hasProperty(QStringLiteral("message"))) {
        result.name = thrown.property(QStringLiteral("name")).toString();
        result.message = thrown.property(QStringLiteral("message")).toString();
        result.line = sourceLine(thrown);
    } else {
        // `throw "text"` and the like.
        result.name = QStringLiteral("Error");
        result.message = thrown.toString();
    }
    return result;
}

} // namespace platform
