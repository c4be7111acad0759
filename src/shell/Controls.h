#pragma once

#include "shell/ShellControl.h"

namespace shell {

// Back: the launch view from the course list, the login form from the launch view, the welcome
// view from any other. Shown in the login form only when the app is public, never in the launch
// view, always elsewhere.
class BackButton : public ShellControl
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit BackButton(QQuickItem *parent = nullptr);

protected:
    void onShown() override;
    void onTap() override;

private:
    void update();
};

// The room's close control: the quit question.
class CloseButton : public ShellControl
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit CloseButton(QQuickItem *parent = nullptr);

protected:
    void onTap() override;
};

// The quit question over the room; its text `confirm` names the course.
class CloseOverlay : public ShellControl
{
    Q_OBJECT
    QML_ELEMENT
public:
    using ShellControl::ShellControl;

protected:
    void onShown() override;
};

// QuitButton sends "closeRoom" (bubbling, cancellable); any other kind goes back to the room.
class CloseOverlayButton : public ShellControl
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr auto CLOSE_ROOM = "closeRoom";
    explicit CloseOverlayButton(QQuickItem *parent = nullptr);

protected:
    void onTap() override;
};

class QuitButton : public CloseOverlayButton
{
    Q_OBJECT
    QML_ELEMENT
public:
    using CloseOverlayButton::CloseOverlayButton;
};

class ResumeButton : public CloseOverlayButton
{
    Q_OBJECT
    QML_ELEMENT
public:
    using CloseOverlayButton::CloseOverlayButton;
};

// Asks to log out.
class LogoutButton : public ShellControl
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit LogoutButton(QQuickItem *parent = nullptr);

protected:
    void onTap() override;
};

// The logout question; its buttons `logout` and `remain` answer it.
class LogoutOverlay : public ShellControl
{
    Q_OBJECT
    QML_ELEMENT
public:
    using ShellControl::ShellControl;

protected:
    void onShown() override;
};

// The stored e-mail, in its text `email`.
class Profile : public ShellControl
{
    Q_OBJECT
    QML_ELEMENT
public:
    using ShellControl::ShellControl;

protected:
    void onShown() override;
};

// A new mail to the support address.
class EmailLink : public ShellControl
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit EmailLink(QQuickItem *parent = nullptr);

protected:
    void onTap() override;
};

// The provider's website in the browser.
class WebsiteLink : public ShellControl
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit WebsiteLink(QQuickItem *parent = nullptr);

protected:
    void onTap() override;
};

} // namespace shell
