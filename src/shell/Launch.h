#pragma once

#include "shell/ShellControl.h"

namespace shell {

// The offer to launch this app's course. Parts: `title`, `launch`, `offline_note`,
// `yes_please` and `no_show_my_courses`. Verified texts when shown if the login is verified or
// the network reachable; afterwards each request's end decides.
class Launch : public ShellControl
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit Launch(QQuickItem *parent = nullptr);

    bool rendersVerified() const { return _verified; }

protected:
    void onShown() override;

private:
    void render(bool verified);
    bool _verified = false;
};

// Click sound, then the room (YesLaunchButton) or the course list (any other kind).
class LaunchButton : public ShellControl
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit LaunchButton(QQuickItem *parent = nullptr);

protected:
    void onTap() override;
};

class YesLaunchButton : public LaunchButton
{
    Q_OBJECT
    QML_ELEMENT
public:
    using LaunchButton::LaunchButton;
};

class NoLaunchButton : public LaunchButton
{
    Q_OBJECT
    QML_ELEMENT
public:
    using LaunchButton::LaunchButton;
};

// Click sound, then the login form (YesWelcomeButton) or the room (any other kind).
class WelcomeButton : public ShellControl
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit WelcomeButton(QQuickItem *parent = nullptr);

protected:
    void onTap() override;
};

class YesWelcomeButton : public WelcomeButton
{
    Q_OBJECT
    QML_ELEMENT
public:
    using WelcomeButton::WelcomeButton;
};

class NoWelcomeButton : public WelcomeButton
{
    Q_OBJECT
    QML_ELEMENT
public:
    using WelcomeButton::WelcomeButton;
};

} // namespace shell
