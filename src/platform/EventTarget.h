#pragma once

#include "platform/Event.h"
#include "platform/ListenerList.h"

#include <QString>

class QObject;

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// Something events are dispatched on. Listeners are registered by event type; a dispatched event
// runs the target's listeners and, when it bubbles, those of every parent target up the chain.
class EventTarget
{
public:
    using Listener = std::function<void(Event &)>;
    using ListenerId = quint64;

    EventTarget();
    virtual ~EventTarget();
    EventTarget(const EventTarget &) = delete;
    EventTarget &operator=(const EventTarget &) = delete;

    // With an owner the listener is held weakly: it goes away with its owner, so a view that
    // listens on the stage needs no clean-up of its own when it is destroyed.
    ListenerId addEventListener(const QString &type, Listener listener,
                                const QObject *owner = nullptr);
    // The listener runs at the next event of that type only.
    ListenerId addEventListenerOnce(const QString &type, Listener listener,
                                    const QObject *owner = nullptr);
    bool removeEventListener(ListenerId id);
    void removeEventListeners(const QString &type);
    void removeAllEventListeners();
    bool hasEventListener(const QString &type) const;

    // Expires when the target is destroyed: holders of its listener ids (Subscriptions) tell
    // from it whether there is still a target to remove them from.
    std::weak_ptr<const void> lifetime() const { return _lifetime; }

    // Sends the event to this target (and up the chain when it bubbles). Returns false when a
    // listener prevented its default action.
    bool dispatchEvent(Event &event);
    bool dispatchEvent(Event &&event) { return dispatchEvent(event); }

protected:
    // The next target up the chain for bubbling events; the display layer gives the parent view.
    virtual EventTarget *parentEventTarget() const { return nullptr; }

private:
    void deliver(Event &event);
    ListenerList<Event &> &listFor(const QString &type);

    using TypeList = std::pair<QString, std::shared_ptr<ListenerList<Event &>>>;
    const std::shared_ptr<ListenerList<Event &>> *find(const QString &type) const;

    // The listeners of each type, in the order the types were first listened to. A target
    // hears a few types, so a list is searched faster than a table is hashed, and it weighs a
    // few dozen bytes where a table starts at a kilobyte (thousands of views each have one).
    std::vector<TypeList> _listeners;
    const std::shared_ptr<const void> _lifetime = std::make_shared<const char>(0);
};

} // namespace platform
