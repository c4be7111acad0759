#pragma once

#include "common/signals/Signal.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace common {

// Named typed signals, created on first request.
class SignalSet
{
public:
    SignalSet() = default;
    virtual ~SignalSet() = default;
    SignalSet(const SignalSet &) = delete;
    SignalSet &operator=(const SignalSet &) = delete;

    // The signal stored under name, created with these value types on the first request. A name
    // is bound to one list of value types: asking for it with others is a programming error that
    // is logged and answered with nullptr.
    template<typename... Args>
    Signal<Args...> *getSignal(const QString &name)
    {
        auto &slot = _signals[name];
        if (!slot)
            slot = std::make_shared<Signal<Args...>>();
        auto *signal = dynamic_cast<Signal<Args...> *>(slot.get());
        if (!signal)
            warnTypeMismatch(name);
        return signal;
    }

    bool hasSignal(const QString &name) const { return _signals.contains(name); }

    // The typed accessors of the derived sets: the signal under name, never null. When the name
    // was taken with other value types (logged by getSignal), the accessor gets a signal of its
    // own instead, the same on every call, so that its listeners and dispatches still meet.
    template<typename... Args>
    Signal<Args...> &signal(const QString &name)
    {
        if (auto *found = getSignal<Args...>(name))
            return *found;
        auto &slot = _mismatched[name];
        auto *own = dynamic_cast<Signal<Args...> *>(slot.get());
        if (!own) {
            if (slot)
                _retired.push_back(std::move(slot));
            auto made = std::make_shared<Signal<Args...>>();
            own = made.get();
            slot = std::move(made);
        }
        return *own;
    }

    // Removes every listener of every signal and forgets the signals; a later request creates a
    // fresh one. Signals handed out before stay valid (without listeners) for the set's life.
    void removeAll();

private:
    static void warnTypeMismatch(const QString &name);

    QHash<QString, std::shared_ptr<SignalBase>> _signals;
    QHash<QString, std::shared_ptr<SignalBase>> _mismatched;
    std::vector<std::shared_ptr<SignalBase>> _retired;
};

} // namespace common
