#include "platform/EventTarget.h"

namespace platform {

EventTarget::EventTarget() = default;
EventTarget::~EventTarget() = default;

EventTarget::ListenerId EventTarget::addEventListener(const QString &type, Listener listener,
                                                      const QObject *owner)
{
    const ListenerId id = listFor(type).add(std::move(listener), false, owner);
    _typeOfListener.insert(id, type);
    return id;
}

EventTarget::ListenerId EventTarget::addEventListenerOnce(const QString &type, Listener listener,
                                                          const QObject *owner)
{
    const ListenerId id = listFor(type).add(std::move(listener), true, owner);
    _typeOfListener.insert(id, type);
    return id;
}

bool EventTarget::removeEventListener(ListenerId id)
{
    const QString type = _typeOfListener.take(id);
    auto list = _listeners.find(type);
    return list != _listeners.end() && (*list)->remove(id);
}

void EventTarget::removeEventListeners(const QString &type)
{
    auto list = _listeners.find(type);
    if (list == _listeners.end())
        return;
    (*list)->clear();
    _typeOfListener.removeIf([&type](const auto &entry) { return entry.value() == type; });
}

void EventTarget::removeAllEventListeners()
{
    for (auto &list : _listeners)
        list->clear();
    _typeOfListener.clear();
}

bool EventTarget::hasEventListener(const QString &type) const
{
    const auto list = _listeners.constFind(type);
    return list != _listeners.constEnd() && !(*list)->isEmpty();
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
    // Hold the list: a listener may add types (moving the table) or remove this type.
    const auto list = _listeners.value(event.type());
    if (!list || list->isEmpty())
        return;
    event._currentTarget = this;
    list->callUntil([&event] { return event.isImmediatePropagationStopped(); }, event);
}

ListenerList<Event &> &EventTarget::listFor(const QString &type)
{
    auto &list = _listeners[type];
    if (!list)
        list = std::make_shared<ListenerList<Event &>>();
    return *list;
}

} // namespace platform
