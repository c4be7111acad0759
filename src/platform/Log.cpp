#include "platform/Log.h"

#include <QRegularExpression>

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

QString withoutQueries(const QString &text)
{
    // An address's query may carry a session id: "scheme://rest?query" loses "?query".
    static const QRegularExpression query(
        QStringLiteral("([A-Za-z][A-Za-z0-9+.-]*://[^\\s?#]*)\\?[^\\s#]*"));
    if (!text.contains(QLatin1Char('?')))
        return text;
    QString clean = text;
    return clean.replace(query, QStringLiteral("\\1"));
}

void logDebug(const QLoggingCategory &category, const QString &className, const QString &operation,
              const QString &detail)
{
    const QString line = withoutQueries(debugLine(className, operation, detail));
    if (category.isDebugEnabled())
        QMessageLogger().debug(category).noquote() << line;
    if (g_sink)
        g_sink(line);
}

} // namespace platform
