#pragma once

namespace common {

// Questions about the device and how the program is hosted, asked of the runtime's own
// descriptions of itself (platform::RuntimeFacts, which tests may replace).
class SystemInfo
{
public:
    SystemInfo() = delete;

    static bool isMac();
    static bool isLinux();
    static bool isWindows();
    static bool isAndroid();
    static bool isIOS();
    static bool isMobile();
    static bool isAppPlayer();
    static bool isWebPlayer();
    static bool isStandalone();
    static bool isTestingFromAuthoringTool();
};

} // namespace common
