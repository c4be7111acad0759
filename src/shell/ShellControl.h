#pragma once

#include "common/signals/Signal.h"
#include "platform/View.h"

#include <functional>
#include <vector>

namespace platform {
class TextField;
}

namespace shell {

class LoginState;
class State;

// The common pattern of the app's controls: a view of an authored layout with named parts,
// which follows State and LoginState only while it is on the display (its subscriptions are
// made when it is shown and dropped when it leaves), and which, when tappable, is one target
// for the pointer however many parts it has.
class ShellControl : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ShellControl(QQuickItem *parent = nullptr);
    ~ShellControl() override;

    // A tap on the control, as the pointer's click gives it.
    void tap();

Q_SIGNALS:
    void tapped();

protected:
    State &state() const;
    LoginState &login() const;

    // Runs listener at each dispatch until the control leaves the display.
    template<typename... Args, typename Listener>
    void listen(common::Signal<Args...> &signal, Listener listener)
    {
        const auto id = signal.add(std::function<void(Args...)>(std::move(listener)));
        _subscriptions.push_back([&signal, id] { signal.remove(id); });
    }
    void unlistenAll();

    // The parts' texts (plain).
    platform::TextField *textPart(const char *name) const;
    void setPartText(const char *name, const QString &text) const;
    void setPartVisible(const char *name, bool visible) const;

    void setTappable(bool tappable);
    void playClick() const;

    virtual void onShown() { }
    virtual void onTap() { }

    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    std::vector<std::function<void()>> _subscriptions;
    quint64 _clickListener = 0;
};

// A tappable part with no behaviour of its own: its owner follows `tapped`.
class ShellButton : public ShellControl
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ShellButton(QQuickItem *parent = nullptr);
};

} // namespace shell
