#pragma once

#include "platform/Event.h"

namespace platform {

// A key pressed or released on the stage, with the state of Shift, Ctrl and Alt.
class KeyboardEvent : public Event
{
public:
    static constexpr auto KEY_DOWN = "keyDown";
    static constexpr auto KEY_UP = "keyUp";

    KeyboardEvent(const QString &type, int key, Qt::KeyboardModifiers modifiers,
                  const QString &text = {}, bool autoRepeat = false);

    // A Qt::Key value (Qt::Key_Left, Qt::Key_Delete, ...).
    int keyCode() const { return _key; }
    QString text() const { return _text; }
    bool shiftKey() const { return _modifiers & Qt::ShiftModifier; }
    bool ctrlKey() const { return _modifiers & Qt::ControlModifier; }
    bool altKey() const { return _modifiers & Qt::AltModifier; }
    Qt::KeyboardModifiers modifiers() const { return _modifiers; }
    bool isAutoRepeat() const { return _autoRepeat; }

private:
    int _key;
    Qt::KeyboardModifiers _modifiers;
    QString _text;
    bool _autoRepeat;
};

} // namespace platform
