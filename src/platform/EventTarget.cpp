#include "platform/EventTarget.h"

namespace platform {

EventTarget::EventTarget() = default;
EventTarget::~EventTarget() = default;

EventTarget::ListenerId EventTarget::addEventListener(const QString &type, Listener listener,
                                                      const QObject *owner)
{
    return listFor(type).add(std::move(listener), false, owner);
}

EventTarget::ListenerId EventTarget::addEventListenerOnce(const QString &type, Listener listener,
                                                          const QObject *owner)
{
    return listFor(type).add(std::move(listener), true, owner);
}

bool EventTarget::removeEventListener(ListenerId id)
{
    // An id is unique in the process: the list that holds it is the only one it is in.
    for (auto &[type, list] : _listeners) {
        if (list->remove(id))
            return true;
    }
    return false;
}

void EventTarget::removeEventListeners(const QString &type)
{
    if (const auto *list = find(type))
        (*list)->clear();
}

void EventTarget::removeAllEventListeners()
{
    for (auto &[type, list] : _listeners)
        list->clear();
}

bool EventTarget::hasEventListener(const QString &type) const
{
    const auto *list = find(type);
    return list && !(*list)->isEmpty();
}

bool EventTarget::dispatchEvent(Event &event)
{
    event._target = this;
    for (EventTarget *current = this; current; current = current->parentEventTarget()) {
        current->deliver(event);
        if (!event.bubbles() || event.isPropagationStopped())
            break;
    }
    event._currentTarget = nullptr;
    return !event.isDefaultPrevented();
}

void EventTarget::deliver(Event &event)
{
    // Hold the list: a listener may add types (moving the others) or remove this type.
    const auto *found = find(event.type());
    if (!found)
        return;
    const std::shared_ptr<ListenerList<Event &>> list = *found;
    if (list->isEmpty())
        return;
    event._currentTarget = this;
    list->callUntil([&event] { return event.isImmediatePropagationStopped(); }, event);
}

const std::shared_ptr<ListenerList<Event &>> *EventTarget::find(const QString &type) const
{
    for (const auto &[name, list] : _listeners) {
        if (name == type)
            return &list;
    }
    return nullptr;
}

ListenerList<Event &> &EventTarget::listFor(const QString &type)
{
    if (const auto *list = find(type))
        return **list;
    _listeners.emplace_back(type, std::make_shared<ListenerList<Event &>>());
    return *_listeners.back().second;
}

} // namespace platform
