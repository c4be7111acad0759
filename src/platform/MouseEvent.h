#pragma once

#include "platform/Event.h"

#include <QPointF>

namespace platform {

// A pointer action on a view. Presses, releases, clicks and moves bubble up to the stage;
// roll-over and roll-out go to each view that the pointer enters or leaves, without bubbling.
class MouseEvent : public Event
{
public:
    static constexpr auto MOUSE_DOWN = "mouseDown";
    static constexpr auto MOUSE_UP = "mouseUp";
    static constexpr auto CLICK = "click";
    static constexpr auto MOUSE_MOVE = "mouseMove";
    static constexpr auto ROLL_OVER = "rollOver";
    static constexpr auto ROLL_OUT = "rollOut";
    // A turn of the wheel by `delta` notches (positive away from the user); bubbles.
    static constexpr auto MOUSE_WHEEL = "mouseWheel";

    MouseEvent(const QString &type, const QPointF &localPosition = {},
               const QPointF &stagePosition = {}, Qt::KeyboardModifiers modifiers = {});

    static bool bubblesByDefault(const QString &type);

    // In the coordinates of the view the event was dispatched on (its target).
    QPointF localPosition() const { return _local; }
    // In scene coordinates (the stage's 1070 x 650).
    QPointF stagePosition() const { return _stage; }
    bool shiftKey() const { return _modifiers & Qt::ShiftModifier; }
    bool ctrlKey() const { return _modifiers & Qt::ControlModifier; }
    bool altKey() const { return _modifiers & Qt::AltModifier; }
    int delta() const { return _delta; }
    void setDelta(int notches) { _delta = notches; }

private:
    QPointF _local;
    QPointF _stage;
    Qt::KeyboardModifiers _modifiers;
    int _delta = 0;
};

} // namespace platform
