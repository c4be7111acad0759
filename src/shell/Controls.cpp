/*
 * Small controls that turn a tap into a change of the shared State or LoginState, or into an
 * address opened outside the app. Those that react to taps switch tapping on in their constructor
 * and act in onTap; the overlays and the profile fill their texts from the current state in
 * onShown. Navigation goes through State::setView, and BackButton listens for that change to
 * decide whether it is still visible.
 */
#include "shell/Controls.h"
#include "shell/App.h"
#include "shell/LoginState.h"
#include "shell/State.h"

#include "platform/Event.h"

namespace shell {

BackButton::BackButton(QQuickItem *parent)
    : ShellControl(parent)
{
    setTappable(true);
}

void BackButton::onShown()
{
    // Decides once for the view that is already set, then again on each change the signal
    // announces.
    update();
    listen<>(state().signalSet().changeView(), [this] { update(); });
}

void BackButton::update()
{
    const QString view = state().view();
    // With "login" the app's being public decides; "launch" hides the button; "courses" or "room"
    // shows it.
    setVisible(view == u"login" ? state().isPublic() : view != u"launch");
}

void BackButton::onTap()
{
    const QString view = state().view();
    state().setView(QString::fromLatin1(view == u"courses"      ? State::LAUNCH_VIEW
                                            : view == u"launch" ? State::LOGIN_VIEW
                                                                : State::WELCOME_VIEW));
}

CloseButton::CloseButton(QQuickItem *parent)
    : ShellControl(parent)
{
    setTappable(true);
}

void CloseButton::onTap()
{
    state().setView(QString::fromLatin1(State::QUIT_ROOM_VIEW));
}

void CloseOverlay::onShown()
{
    setPartText("confirm",
                QStringLiteral("Quit\n") + state().courseTitle() + QStringLiteral("\ncourse?"));
}

CloseOverlayButton::CloseOverlayButton(QQuickItem *parent)
    : ShellControl(parent)
{
    setTappable(true);
}

void CloseOverlayButton::onTap()
{
    // The subclass picks the action. A QuitButton leaves the view untouched and only sends the
    // event, so whoever handles it has to do the leaving.
    if (qobject_cast<QuitButton *>(this)) {
        platform::Event close(QLatin1String(CLOSE_ROOM), true, true);
        dispatchEvent(close);
    } else {
        state().setView(QString::fromLatin1(State::ROOM_VIEW));
    }
}

LogoutButton::LogoutButton(QQuickItem *parent)
    : ShellControl(parent)
{
    setTappable(true);
}

void LogoutButton::onTap()
{
    login().logout();
}

void LogoutOverlay::onShown()
{
    setPartText("confirm",
                QStringLiteral("Are you sure you want to logout or remain?\n We advise "
                               "you remain logged in at all times."));
    // The buttons are found by name, and one that is absent is skipped. The answer leaves as a
    // bool on confirmLogout: true to log out, false to remain.
    if (auto *yes = find<ShellControl>(QStringLiteral("logout")))
        connect(yes, &ShellControl::tapped, this,
                [this] { login().signalSet().confirmLogout().dispatch(true); });
    if (auto *no = find<ShellControl>(QStringLiteral("remain")))
        connect(no, &ShellControl::tapped, this,
                [this] { login().signalSet().confirmLogout().dispatch(false); });
}

void Profile::onShown()
{
    setPartText("email", login().email());
}

EmailLink::EmailLink(QQuickItem *parent)
    : ShellControl(parent)
{
    setTappable(true);
}

void EmailLink::onTap()
{
    App::openUrl(QUrl(QStringLiteral("mailto:") + App::supportMailbox()));
}

WebsiteLink::WebsiteLink(QQuickItem *parent)
    : ShellControl(parent)
{
    setTappable(true);
}

void WebsiteLink::onTap()
{
    App::openUrl(QUrl(App::website()));
}

} // namespace shell
