#pragma once

#include "platform/EventTarget.h"

#include <memory>
#include <vector>

namespace platform {

// A group of event listeners that go together, such as a view's listeners on the stage or a
// drag's move and release. Each is removed from its target when the group is cleared or
// destroyed, from targets that still exist; a target that went first has taken them with it.
class Subscriptions
{
public:
    using ListenerId = EventTarget::ListenerId;

    Subscriptions() = default;
    ~Subscriptions() { clear(); }
    Subscriptions(const Subscriptions &) = delete;
    Subscriptions &operator=(const Subscriptions &) = delete;

    // Listens on the target, as EventTarget::addEventListener does, and keeps the listener.
    ListenerId listen(EventTarget &target, const QString &type, EventTarget::Listener listener,
                      const QObject *owner = nullptr);
    // Removes one listener of the group now.
    void remove(ListenerId id);
    // Removes every listener of the group.
    void clear();
    bool isEmpty() const { return _entries.empty(); }

private:
    struct Entry
    {
        std::weak_ptr<const void> alive;
        EventTarget *target;
        ListenerId id;
    };
    static void release(const Entry &entry);

    std::vector<Entry> _entries;
};

} // namespace platform
