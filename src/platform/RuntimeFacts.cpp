#include "platform/RuntimeFacts.h"

#include <QSysInfo>

#include <optional>

namespace platform {

namespace {
std::optional<RuntimeFacts> g_override;
QString g_playerType = QString::fromLatin1(RuntimeFacts::STANDALONE);

RuntimeFacts detect()
{
    const QString type = QSysInfo::productType();
    const QString version = QSysInfo::productVersion();
    RuntimeFacts facts;
    facts.playerType = g_playerType;
    if (type == u"macos" || type == u"osx") {
        facts.os = QStringLiteral("Mac OS ") + version;
        facts.manufacturer = QStringLiteral("Qt Macintosh");
    } else if (type == u"windows") {
        facts.os = QStringLiteral("Windows ") + version;
        facts.manufacturer = QStringLiteral("Qt Windows");
    } else if (type == u"android") {
        facts.os = QStringLiteral("Linux ") + QSysInfo::kernelVersion();
        facts.manufacturer = QStringLiteral("Android Linux");
    } else if (type == u"ios") {
        facts.os = QStringLiteral("iPhone OS ") + version;
        facts.manufacturer = QStringLiteral("Qt iOS");
    } else {
        facts.os = QStringLiteral("Linux ") + QSysInfo::kernelVersion();
        facts.manufacturer = QStringLiteral("Qt Linux");
    }
    return facts;
}
} // namespace

RuntimeFacts RuntimeFacts::current()
{
    return g_override ? *g_override : detect();
}

void RuntimeFacts::setPlayerType(const QString &playerType)
{
    g_playerType = playerType;
}

void RuntimeFacts::override(const RuntimeFacts &facts)
{
    g_override = facts;
}

void RuntimeFacts::clearOverride()
{
    g_override.reset();
}

} // namespace platform
