#include "room/ErrorFilter.h"

#include <QRegularExpression>

namespace room {

namespace {
QtMessageHandler g_previous = nullptr;
bool g_installed = false;

void filter(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg && ErrorFilter::isStreamIoError(context.category, message))
        return;
    if (g_previous)
        g_previous(type, context, message);
}
} // namespace

bool ErrorFilter::isStreamIoError(const char *category, const QString &message)
{
    if (category && qstrncmp(category, "lectern.", 8) == 0)
        return false;
    // What Qt Quick and Qt Multimedia say when a file of the course cannot be fetched, after
    // the QML location and element that QML warnings begin with.
    static const QRegularExpression streamError(QStringLiteral(
        "^(?:\\S+:\\d+(?::\\d+)?: )?(?:QML \\w+: )?"
        "(?:Cannot open: |Error transferring |Error downloading |Protocol \"\\w*\" is unknown|"
        "Error opening \\S+: No such file|Error #2032)"));
    return streamError.match(message).hasMatch();
}

void ErrorFilter::install()
{
    if (g_installed)
        return;
    g_previous = qInstallMessageHandler(filter);
    g_installed = true;
}

void ErrorFilter::remove()
{
    if (!g_installed)
        return;
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
    g_installed = false;
}

bool ErrorFilter::isInstalled()
{
    return g_installed;
}

} // namespace room
