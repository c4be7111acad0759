#pragma once

#include "common/signals/SignalSet.h"

namespace common {

// The login session's signals.
class LoginStateSignalSet : public SignalSet
{
public:
    // The login status changed.
    Signal<> &changeStatus() { return signal<>(QStringLiteral("changeStatus")); }
    // The stored company path was set or restored.
    Signal<> &changeUserUrl() { return signal<>(QStringLiteral("changeUserUrl")); }
    // Network reachability changed (true: reachable).
    Signal<bool> &connectionStatus() { return signal<bool>(QStringLiteral("connectionStatus")); }
    // A login request starts.
    Signal<> &login() { return signal<>(QStringLiteral("login")); }
    // A login request ended (true: a response was handled).
    Signal<bool> &loginComplete() { return signal<bool>(QStringLiteral("loginComplete")); }
    // The user asked to log out; confirmation pending.
    Signal<> &logout() { return signal<>(QStringLiteral("logout")); }
    // The user answered the logout question (true: log out).
    Signal<bool> &confirmLogout() { return signal<bool>(QStringLiteral("confirmLogout")); }
};

} // namespace common
