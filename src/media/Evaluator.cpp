#include "media/Evaluator.h"
#include "media/Log.h"

#include "platform/Clock.h"
#include "platform/Log.h"

#include <QPointer>

#include <map>
#include <memory>

namespace media {

using platform::ScriptEngine;

namespace {

const QString CLASS = QStringLiteral("Evaluator");

// What scripts see of the evaluators: `Evaluator.getInstance(id)` and, per evaluator, a frozen
// object with id, data, handleError and handleComplete. Those two only record the call; the C++
// side plays the record back once the script has run, so nothing of the room runs while the
// script is on the stack. The built-ins used are taken before any script runs, and what the room
// reads back has no prototype: a getter or setter a script puts on Object.prototype or
// Array.prototype runs nowhere but inside the script.
constexpr auto SCRIPT_SIDE = R"((function (defineProperty, freeze, create, toText) {
    var table = create(null);
    function record() {
        return create(null);
    }
    function constant(object, name, value) {
        var descriptor = record();
        descriptor.value = value;
        descriptor.enumerable = true;
        defineProperty(object, name, descriptor);
    }
    return {
        Evaluator: freeze({
            getInstance: function (id) {
                var found = table[toText(id)];
                return found === undefined ? null : found;
            }
        }),
        // The record of the script's calls: length, then each call as {error} or {complete}.
        // A script that calls them in a loop is recorded up to a limit (and its first
        // completion in any case); the rest is only counted, in dropped.
        register: function (id, data, limit) {
            var events = record();
            events.length = 0;
            events.dropped = 0;
            var completed = false;
            function add(event, kept) {
                if (!kept) {
                    events.dropped = events.dropped + 1;
                    return;
                }
                events[events.length] = event;
                events.length = events.length + 1;
            }
            var evaluator = record();
            constant(evaluator, "id", id);
            constant(evaluator, "data", data);
            constant(evaluator, "handleError", function (error) {
                var event = record();
                event.error = error;
                add(event, events.length < limit);
            });
            constant(evaluator, "handleComplete", function () {
                var event = record();
                event.complete = true;
                add(event, events.length < limit || !completed);
                completed = true;
            });
            table["" + id] = freeze(evaluator);
            return events;
        }
    };
})(Object.defineProperty, Object.freeze, Object.create, String))";

// The click-script engine and the registry; the evaluators go before the engine they hold values
// of.
struct Registry
{
    std::unique_ptr<ScriptEngine> engine;
    QJSValue registerFunction;
    std::map<QString, std::unique_ptr<Evaluator>> evaluators;
    int nextId = 0;

    ScriptEngine &scriptEngine()
    {
        if (!engine) {
            engine = std::make_unique<ScriptEngine>();
            const ScriptEngine::Result side = engine->evaluate(
                QStringLiteral("return ") + QString::fromUtf8(SCRIPT_SIDE) + QLatin1Char(';'));
            if (!side.ok())
                qCWarning(lcMedia)
                    << "Evaluator: the script side did not start:" << side.describe();
            engine->setGlobal(QStringLiteral("Evaluator"),
                              side.value.property(QStringLiteral("Evaluator")));
            registerFunction = side.value.property(QStringLiteral("register"));
        }
        return *engine;
    }

    void clear()
    {
        evaluators.clear();
        registerFunction = QJSValue();
        engine.reset();
        nextId = 0;
    }
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

Evaluator::Evaluator(int id)
    : _id(id)
{ }

Evaluator *Evaluator::getInstance(int id)
{
    Registry &r = registry();
    if (id >= 0) {
        const auto found = r.evaluators.find(QString::number(id));
        return found == r.evaluators.end() ? nullptr : found->second.get();
    }
    const int newId = r.nextId++;
    auto *evaluator = new Evaluator(newId);
    r.evaluators.emplace(QString::number(newId), std::unique_ptr<Evaluator>(evaluator));
    return evaluator;
}

void Evaluator::reset()
{
    registry().clear();
}

QString Evaluator::programText(const QString &script, int id)
{
    return QStringLiteral("function __eval(evaluator:Evaluator, data:Object) {\n"
                          "try {\n"
                          "\n")
        + script
        + QStringLiteral("\n"
                         "\n"
                         "\n"
                         "} catch (error) {\n"
                         "evaluator.handleError(error);\n"
                         "}\n"
                         "}\n"
                         "var evaluator = Evaluator.getInstance(\"%1\");\n"
                         "var data = evaluator.data;\n"
                         "__eval(evaluator, data);\n"
                         "evaluator.handleComplete();\n")
              .arg(id);
}

ScriptEngine::Result Evaluator::check(const QString &script)
{
    ScriptEngine::Program program = registry().scriptEngine().compile(programText(script, 0));
    if (program.ok())
        return {};
    const int lines = int(script.count(QLatin1Char('\n'))) + 1;
    program.error.line = scriptLine(program.error.line, lines);
    return program.error;
}

int Evaluator::scriptLine(int programLine, int scriptLines)
{
    const int line = programLine - SCRIPT_FIRST_LINE + 1;
    return line >= 1 && line <= scriptLines ? line : 0;
}

QVariantMap Evaluator::data() const
{
    return registry().scriptEngine().toRecord(_data);
}

void Evaluator::eval(const QString &script, const QVariantMap &data)
{
    ScriptEngine &engine = registry().scriptEngine();
    _data = engine.engine().toScriptValue(data);
    _events = engine.call(registry().registerFunction, {_id, _data, MAX_NOTIFICATIONS}).value;
    _scriptLines = int(script.count(QLatin1Char('\n'))) + 1;
    platform::Clock::instance().singleShot(0, this, [this, script] { run(script); });
}

void Evaluator::run(const QString &script)
{
    ScriptEngine &engine = registry().scriptEngine();
    const ScriptEngine::Program program = engine.compile(programText(script, _id));
    if (!program.ok()) {
        ScriptEngine::Result error = program.error;
        error.line = scriptLine(error.line, _scriptLines);
        platform::logDebug(lcMedia(), CLASS, QStringLiteral("eval"),
                           QStringLiteral("the script does not compile: ") + error.describe());
        return;
    }
    const ScriptEngine::Result result = engine.run(program);
    bool complete = false;
    const QJSValue events = _events;
    const int count = events.property(QStringLiteral("length")).toInt();
    // A listener may end the room, and every evaluator with it.
    const QPointer<Evaluator> self(this);
    for (int i = 0; i < count && self; ++i) {
        const QJSValue event = events.property(quint32(i));
        if (event.property(QStringLiteral("complete")).toBool()) {
            complete = true;
            handleComplete();
        } else {
            handleError(event.property(QStringLiteral("error")));
        }
    }
    if (!self)
        return;
    if (const int dropped = events.property(QStringLiteral("dropped")).toInt(); dropped > 0) {
        platform::logDebug(lcMedia(), CLASS, QStringLiteral("eval"),
                           QStringLiteral("%1 more calls of handleError and handleComplete were "
                                          "left out")
                               .arg(dropped));
    }
    if (!result.ok()) {
        // Stopped by the watchdog (out of reach of the script's own catch), or failed around it.
        notifyError(scriptLine(result.line, _scriptLines), result.name, result.message);
        if (!complete)
            handleComplete();
    }
}

void Evaluator::handleError(const QJSValue &error)
{
    const ScriptEngine::Result described = registry().scriptEngine().errorResult(error);
    notifyError(scriptLine(described.line, _scriptLines), described.name, described.message);
}

void Evaluator::notifyError(int line, const QString &name, const QString &message)
{
    Q_EMIT errorOccurred(QStringLiteral("%1,%2,%3").arg(line).arg(name, message));
}

void Evaluator::handleComplete()
{
    Q_EMIT completed();
}

} // namespace media
