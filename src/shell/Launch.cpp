/*
 * Offers the app's course after a login or offline, and turns the answers into views. Launch picks
 * its texts and visible parts from one flag, verified, first from the current state and then from
 * each loginComplete. The buttons share a base class whose onTap tells the kinds apart by subclass
 * and sets State's view.
 */
#include "shell/Launch.h"
#include "shell/LoginState.h"
#include "shell/State.h"

namespace shell {

Launch::Launch(QQuickItem *parent)
    : ShellControl(parent)
{ }

void Launch::onShown()
{
    // Either condition is enough at first; from then on only the bool of loginComplete counts.
    render(login().status() == LoginState::VERIFIED || state().connectionStatus());
    listen<bool>(login().signalSet().loginComplete(), [this](bool handled) { render(handled); });
}

void Launch::render(bool verified)
{
    _verified = verified;
    const QString title = state().courseTitle();
    setPartText("title",
                verified ? QStringLiteral("You have successfully logged in!")
                         : QStringLiteral("You are offline!"));
    setPartText("launch",
                verified ? QStringLiteral("Launch\n") + title + QStringLiteral("\ncourse?")
                         : QStringLiteral("Launch\n") + title
                        + QStringLiteral("\ncourse in offline mode?"));
    // The offline note and the course list part are opposites: exactly one of them is meant to
    // show.
    setPartVisible("offline_note", !verified);
    setPartVisible("no_show_my_courses", verified);
}

LaunchButton::LaunchButton(QQuickItem *parent)
    : ShellControl(parent)
{
    setTappable(true);
}

void LaunchButton::onTap()
{
    playClick();
    // Only YesLaunchButton leads to the room; a plain LaunchButton goes to the course list like
    // NoLaunchButton.
    state().setView(QString::fromLatin1(
        qobject_cast<YesLaunchButton *>(this) ? State::ROOM_VIEW : State::COURSES_VIEW));
}

WelcomeButton::WelcomeButton(QQuickItem *parent)
    : ShellControl(parent)
{
    setTappable(true);
}

void WelcomeButton::onTap()
{
    playClick();
    state().setView(QString::fromLatin1(qobject_cast<YesWelcomeButton *>(this) ? State::LOGIN_VIEW
                                                                               : State::ROOM_VIEW));
}

} // namespace shell
