#include "common/utils/SystemInfo.h"

#include "platform/RuntimeFacts.h"

namespace common {

using platform::RuntimeFacts;

namespace {
bool osStartsWith(const char *prefix)
{
    return RuntimeFacts::current().os.startsWith(QLatin1String(prefix));
}
bool makerNames(const char *family)
{
    return RuntimeFacts::current().manufacturer.contains(QLatin1String(family));
}
bool playerIs(const char *type)
{
    return RuntimeFacts::current().playerType == QLatin1String(type);
}
} // namespace

bool SystemInfo::isMac()
{
    // The runtime spells it both ways: "Mac OS 10.15" and "MacOS 14".
    return osStartsWith("Mac OS") || osStartsWith("MacOS");
}

bool SystemInfo::isLinux()
{
    return osStartsWith("Linux") && !isAndroid();
}

bool SystemInfo::isWindows()
{
    return makerNames("Windows");
}

bool SystemInfo::isAndroid()
{
    return makerNames("Android");
}

bool SystemInfo::isIOS()
{
    return makerNames("iOS");
}

bool SystemInfo::isMobile()
{
    return isAndroid() || isIOS();
}

bool SystemInfo::isAppPlayer()
{
    return playerIs(RuntimeFacts::INSTALLED_APP);
}

bool SystemInfo::isWebPlayer()
{
    return playerIs(RuntimeFacts::BROWSER_PLUGIN) || playerIs(RuntimeFacts::BROWSER_ACTIVEX);
}

bool SystemInfo::isStandalone()
{
    return playerIs(RuntimeFacts::STANDALONE);
}

bool SystemInfo::isTestingFromAuthoringTool()
{
    return playerIs(RuntimeFacts::AUTHORING_TOOL);
}

} // namespace common
