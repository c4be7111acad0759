/*
 * Four notices that show and hide themselves by the login session's signals. Each starts hidden
 * and subscribes when shown. The overlay, the spinner and the error notice follow a request's
 * start and completion, while the rejected-credentials notice follows the session's status. The
 * overlay can also start a request itself.
 */
#include "shell/LoginNotices.h"
#include "shell/LoginState.h"
#include "shell/State.h"

namespace shell {

LoginOverlay::LoginOverlay(QQuickItem *parent)
    : ShellControl(parent)
{
    setVisible(false);
}

void LoginOverlay::onShown()
{
    listen<>(login().signalSet().login(), [this] { setVisible(true); });
    listen<bool>(login().signalSet().loginComplete(), [this](bool) { setVisible(false); });
    // The listeners above must be in place first: verify() can reach login(), which dispatches the
    // start signal during this very call, and the overlay would miss it.
    if (!state().connectionStatus() && login().status() == LoginState::UNVERIFIED)
        login().verify();
}

LoginSpinner::LoginSpinner(QQuickItem *parent)
    : ShellControl(parent)
{
    setVisible(false);
}

void LoginSpinner::onShown()
{
    listen<>(login().signalSet().login(), [this] { setVisible(true); });
    listen<bool>(login().signalSet().loginComplete(), [this](bool) { setVisible(false); });
}

LoginError::LoginError(QQuickItem *parent)
    : ShellControl(parent)
{
    setVisible(false);
}

QString LoginError::messageFor(int failure)
{
    switch (LoginState::Failure(failure)) {
    case LoginState::Failure::Insecure:
        return QStringLiteral("This server's address is not secure (http://), so the app does not "
                              "send your password to it. Ask your provider for its https address.");
    case LoginState::Failure::Throttled:
        return QStringLiteral("Too many failed attempts. Wait a few minutes, then try again.");
    case LoginState::Failure::Unreadable:
        return QStringLiteral("The server's answer could not be read. Try again later.");
    case LoginState::Failure::TimedOut:
        return QStringLiteral("The server did not answer in time. Check your connection and try "
                              "again.");
    // These values share the general text below, as does a number that matches no enumerator.
    case LoginState::Failure::Unreachable:
    case LoginState::Failure::Refused:
    case LoginState::Failure::None:
        break;
    }
    return QStringLiteral("The server could not be reached. Check your connection and try again.");
}

void LoginError::onShown()
{
    listen<>(login().signalSet().login(), [this] { setVisible(false); });
    listen<bool>(login().signalSet().loginComplete(), [this](bool handled) {
        // True means that the server's answer was understood, which includes rejected credentials:
        // LoginInvalid reports those through the status, so this notice stays hidden.
        if (handled)
            return;
        setPartText("message", messageFor(int(login().lastFailure())));
        setVisible(true);
    });
}

LoginInvalid::LoginInvalid(QQuickItem *parent)
    : ShellControl(parent)
{
    setVisible(false);
}

void LoginInvalid::onShown()
{
    // A form shown because the stored credentials were just rejected says so.
    setVisible(login().status() == LoginState::INVALID);
    listen<>(login().signalSet().changeStatus(),
             [this] { setVisible(login().status() == LoginState::INVALID); });
}

} // namespace shell
