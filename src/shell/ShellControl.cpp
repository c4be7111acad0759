/*
 * Ties a control's subscriptions to its time on the display: going on the stage runs onShown(),
 * where a subclass can call listen(), and leaving it runs every stored drop. The pointer's click
 * and direct callers both go through tap(), so onTap() has finished before tapped is emitted.
 */
#include "shell/ShellControl.h"
#include "shell/App.h"
#include "shell/LoginState.h"
#include "shell/State.h"

#include "platform/MouseEvent.h"
#include "platform/TextField.h"

namespace shell {

ShellControl::ShellControl(QQuickItem *parent)
    : View(parent)
{ }

ShellControl::~ShellControl()
{
    unlistenAll();
}

State &ShellControl::state() const
{
    return *App::state;
}

LoginState &ShellControl::login() const
{
    return App::state->login();
}

void ShellControl::unlistenAll()
{
    for (const auto &drop : _subscriptions)
        drop();
    // Emptied once run, so the destructor finds nothing to drop again after the control has left
    // the stage.
    _subscriptions.clear();
}

platform::TextField *ShellControl::textPart(const char *name) const
{
    return find<platform::TextField>(QLatin1String(name));
}

void ShellControl::setPartText(const char *name, const QString &text) const
{
    if (platform::TextField *field = textPart(name))
        field->setText(text);
}

void ShellControl::setPartVisible(const char *name, bool visible) const
{
    if (QQuickItem *part = find(QLatin1String(name)))
        part->setVisible(visible);
}

void ShellControl::setTappable(bool tappable)
{
    setChildrenIgnorePointer(tappable);
    setHandCursor(tappable);
    // The listener id doubles as the on/off state, so repeating a call with the same value adds no
    // second listener.
    if (tappable && !_clickListener) {
        _clickListener = addEventListener(QLatin1String(platform::MouseEvent::CLICK),
                                          [this](platform::Event &) { tap(); });
    } else if (!tappable && _clickListener) {
        removeEventListener(_clickListener);
        _clickListener = 0;
    }
}

void ShellControl::tap()
{
    onTap();
    Q_EMIT tapped();
}

ShellButton::ShellButton(QQuickItem *parent)
    : ShellControl(parent)
{
    setTappable(true);
}

void ShellControl::playClick() const
{
    App::playClick();
}

void ShellControl::onAddedToStage()
{
    // state() dereferences App::state, so onShown() is skipped while that is null.
    if (App::state)
        onShown();
}

void ShellControl::onRemovedFromStage()
{
    unlistenAll();
}

} // namespace shell
