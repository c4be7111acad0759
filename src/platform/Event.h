#pragma once

#include <QString>
#include <QVariantMap>

namespace platform {

class EventTarget;

// An event travelling to its target and, when it bubbles, up the display tree to the stage.
class Event
{
public:
    explicit Event(const QString &type, bool bubbles = false, bool cancelable = false,
                   const QVariantMap &payload = {});
    virtual ~Event();

    const QString &type() const { return _type; }
    bool bubbles() const { return _bubbles; }
    bool cancelable() const { return _cancelable; }

    // Data that travels with events that are not typed (movie and component events).
    const QVariantMap &payload() const { return _payload; }
    QVariant value(const QString &key) const { return _payload.value(key); }

    EventTarget *target() const { return _target; }
    EventTarget *currentTarget() const { return _currentTarget; }

    // Stops the event from reaching further targets; the current target's listeners still run.
    void stopPropagation() { _propagationStopped = true; }
    // Stops the event at once: no further listener runs.
    void stopImmediatePropagation() { _propagationStopped = _immediateStopped = true; }
    bool isPropagationStopped() const { return _propagationStopped; }
    bool isImmediatePropagationStopped() const { return _immediateStopped; }

    void preventDefault()
    {
        if (_cancelable)
            _defaultPrevented = true;
    }
    bool isDefaultPrevented() const { return _defaultPrevented; }

private:
    friend class EventTarget;

    QString _type;
    bool _bubbles;
    bool _cancelable;
    QVariantMap _payload;
    EventTarget *_target = nullptr;
    EventTarget *_currentTarget = nullptr;
    bool _propagationStopped = false;
    bool _immediateStopped = false;
    bool _defaultPrevented = false;
};

} // namespace platform
