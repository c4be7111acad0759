#include "platform/Log.h"

// Debug lines are off unless asked for (QT_LOGGING_RULES="lectern.*.debug=true").
Q_LOGGING_CATEGORY(lcPlatform, "lectern.platform", QtInfoMsg)

namespace platform {

namespace {
LogSink g_sink = nullptr;
}

QString debugLine(const QString &className, const QString &operation, const QString &detail)
{
    QString line = QStringLiteral("> ") + className + QStringLiteral(" > ") + operation;
    if (!detail.isEmpty())
        line += QStringLiteral(" > ") + detail;
    return line;
}

void setLogSink(LogSink sink)
{
    g_sink = sink;
}

void logDebug(const QLoggingCategory &category, const QString &className, const QString &operation,
              const QString &detail)
{
    const QString line = debugLine(className, operation, detail);
    if (category.isDebugEnabled())
        QMessageLogger().debug(category).noquote() << line;
    if (g_sink)
        g_sink(line);
}

} // namespace platform
