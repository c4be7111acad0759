/*
 * Runs the bundled script that replaces an engine's risky built-ins, handing it the engine's
 * global object and the size limits. The script text is read once per process and evaluated anew
 * in each engine; what the script returns decides between success and a logged failure.
 */
#include "platform/CourseBuiltins.h"
#include "platform/Log.h"

#include <QFile>
#include <QJSEngine>

namespace platform {

bool CourseBuiltins::install(QJSEngine *engine)
{
    static const QString source = [] {
        QFile file(QStringLiteral(":/lectern/platform/coursebuiltins.js"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    const QJSValue setup = engine->evaluate(source, QStringLiteral("coursebuiltins.js"));
    // A script that fails to evaluate gives no function, so its result passes through as done and
    // is reported below.
    const QJSValue done = setup.isCallable()
        ? setup.call({engine->globalObject(), MAX_STRING, MAX_LENGTH, MAX_BYTES})
        : setup;
    // A non-empty array lists what was kept, which counts as failure.
    if (done.isArray() && done.property(QStringLiteral("length")).toInt() > 0) {
        logDebug(lcPlatform(), QStringLiteral("CourseBuiltins"), QStringLiteral("install"),
                 QStringLiteral("kept as they are: %1").arg(done.toString()));
        return false;
    }
    if (done.isError() || !setup.isCallable()) {
        logDebug(lcPlatform(), QStringLiteral("CourseBuiltins"), QStringLiteral("install"),
                 QStringLiteral("the built-ins stay as they are: %1").arg(done.toString()));
        return false;
    }
    return true;
}

} // namespace platform
