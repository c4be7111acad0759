#pragma once

#include <QString>

namespace platform {

// What the runtime tells about itself: the operating system name, the device maker text (which
// names the system family on phones and on Windows) and the player type (how the program is
// hosted).
struct RuntimeFacts
{
    // Player types.
    static constexpr auto INSTALLED_APP = "Desktop";
    static constexpr auto STANDALONE = "StandAlone";
    static constexpr auto BROWSER_PLUGIN = "PlugIn";
    static constexpr auto BROWSER_ACTIVEX = "ActiveX";
    static constexpr auto AUTHORING_TOOL = "External";

    QString os;
    QString manufacturer;
    QString playerType;

    // The facts of this process: from QSysInfo, with the player type the host set.
    static RuntimeFacts current();
    // The host says how it runs the program (an installed app, a stand-alone player, ...).
    static void setPlayerType(const QString &playerType);
    // Replaces the facts (tests) until clearOverride().
    static void override(const RuntimeFacts &facts);
    static void clearOverride();
};

} // namespace platform
