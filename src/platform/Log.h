#pragma once

#include <QLoggingCategory>
#include <QString>

// One logging category per module; enable with QT_LOGGING_RULES="lectern.*.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

namespace platform {

// The form every debug line of the behaviour classes takes: "> Class > operation > detail".
QString debugLine(const QString &className, const QString &operation, const QString &detail = {});

// Receives every debug line as it is written (the drive mode collects them for its `state`).
using LogSink = void (*)(const QString &line);
void setLogSink(LogSink sink);

// The text with the query of every address in it left out ("http://h/p?PHPSESSID=x" gives
// "http://h/p"): a query may carry a session id, which never reaches a log.
QString withoutQueries(const QString &text);

// Writes a debug line to the given category and to the sink, if one is set, without the query
// of any address in it.
void logDebug(const QLoggingCategory &category, const QString &className, const QString &operation,
              const QString &detail = {});

} // namespace platform
