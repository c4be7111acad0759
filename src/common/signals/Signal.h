#pragma once

#include "platform/ListenerList.h"

#include <functional>

namespace common {

// Common base of the typed signals, so that a SignalSet can hold signals of any value types.
class SignalBase
{
public:
    virtual ~SignalBase() = default;
    virtual void removeAll() = 0;
    virtual int numListeners() const = 0;
};

// A typed signal: listeners are called with the dispatched values, in the order they were added.
// A listener removed during a dispatch is not called afterwards; one added during a dispatch
// waits for the next.
template<typename... Args>
class Signal : public SignalBase
{
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = quint64;

    ListenerId add(Listener listener) { return _listeners.add(std::move(listener)); }
    // The listener runs at the next dispatch only.
    ListenerId addOnce(Listener listener) { return _listeners.add(std::move(listener), true); }
    bool remove(ListenerId id) { return _listeners.remove(id); }
    bool has(ListenerId id) const { return _listeners.contains(id); }
    void removeAll() override { _listeners.clear(); }
    int numListeners() const override { return _listeners.size(); }

    void dispatch(Args... values) { _listeners.call(values...); }

private:
    platform::ListenerList<Args...> _listeners;
};

} // namespace common
