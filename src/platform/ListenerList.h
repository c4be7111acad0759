#pragma once

#include <QObject>
#include <QPointer>
#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// An ordered list of callbacks that is safe to change while it is being called: a listener added
// during a call waits for the next one, a listener removed during a call is not called afterwards.
// A listener may be held weakly, tied to an owner: once the owner is destroyed it is never called
// again and no longer counts, as if it had been removed.
template<typename... Args>
class ListenerList
{
public:
    using Callback = std::function<void(Args...)>;
    using Id = quint64;

    Id add(Callback callback, bool once = false, const QObject *owner = nullptr)
    {
        auto entry = std::make_shared<Entry>(
            Entry {nextId(), std::move(callback), once, true, owner != nullptr, owner});
        _entries.push_back(entry);
        return entry->id;
    }

    bool remove(Id id)
    {
        auto it = std::find_if(_entries.begin(), _entries.end(),
                               [id](const auto &entry) { return entry->id == id; });
        if (it == _entries.end())
            return false;
        (*it)->alive = false;
        _entries.erase(it);
        return true;
    }

    void clear()
    {
        for (auto &entry : _entries)
            entry->alive = false;
        _entries.clear();
    }

    bool contains(Id id) const
    {
        prune();
        return std::any_of(_entries.begin(), _entries.end(),
                           [id](const auto &entry) { return entry->id == id; });
    }

    int size() const
    {
        prune();
        return int(_entries.size());
    }
    bool isEmpty() const { return size() == 0; }

    // Calls the listeners in the order they were added; `stop` is asked before each call.
    template<typename Stop>
    void callUntil(Stop stop, Args... args)
    {
        const auto snapshot = _entries;
        for (const auto &entry : snapshot) {
            if (!entry->alive)
                continue;
            if (entry->orphaned()) {
                remove(entry->id);
                continue;
            }
            if (stop())
                return;
            if (entry->once)
                remove(entry->id);
            // The entry is kept alive by the snapshot even if the callback removes it.
            entry->callback(args...);
        }
    }

    void call(Args... args)
    {
        callUntil([] { return false; }, args...);
    }

private:
    struct Entry
    {
        Id id;
        Callback callback;
        bool once;
        bool alive;
        bool owned;
        QPointer<const QObject> owner;

        bool orphaned() const { return owned && !owner; }
    };

    // Drops the listeners whose owner is gone.
    void prune() const
    {
        for (auto it = _entries.begin(); it != _entries.end();) {
            if ((*it)->orphaned()) {
                (*it)->alive = false;
                it = _entries.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Ids are unique in the process, so an id names one registration whatever list holds it.
    static Id nextId()
    {
        static Id lastId = 0;
        return ++lastId;
    }

    mutable std::vector<std::shared_ptr<Entry>> _entries;
};

} // namespace platform
