/*
 * Records each listener with its target and a weak handle on that target's lifetime, so that it
 * can be removed later even if targets have gone first.
 */
#include "platform/Subscriptions.h"

#include <algorithm>
#include <utility>

namespace platform {

Subscriptions::ListenerId Subscriptions::listen(EventTarget &target, const QString &type,
                                                EventTarget::Listener listener,
                                                const QObject *owner)
{
    const ListenerId id = target.addEventListener(type, std::move(listener), owner);
    _entries.push_back({target.lifetime(), &target, id});
    return id;
}

void Subscriptions::remove(ListenerId id)
{
    const auto it = std::find_if(_entries.begin(), _entries.end(),
                                 [id](const Entry &entry) { return entry.id == id; });
    if (it == _entries.end())
        return;
    // Copied because erase invalidates the iterator.
    const Entry entry = *it;
    _entries.erase(it);
    release(entry);
}

void Subscriptions::clear()
{
    // The group is emptied before the removals start, so a call back into it finds nothing to
    // release twice.
    const std::vector<Entry> entries = std::exchange(_entries, {});
    for (const Entry &entry : entries)
        release(entry);
}

void Subscriptions::release(const Entry &entry)
{
    if (!entry.alive.expired())
        entry.target->removeEventListener(entry.id);
}

} // namespace platform
