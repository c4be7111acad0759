#include "platform/KeyboardEvent.h"

namespace platform {

KeyboardEvent::KeyboardEvent(const QString &type, int key, Qt::KeyboardModifiers modifiers,
                             const QString &text, bool autoRepeat)
    : Event(type, false, false,
            {{QStringLiteral("keyCode"), key},
             {QStringLiteral("shiftKey"), bool(modifiers & Qt::ShiftModifier)},
             {QStringLiteral("ctrlKey"), bool(modifiers & Qt::ControlModifier)},
             {QStringLiteral("altKey"), bool(modifiers & Qt::AltModifier)}})
    , _key(key)
    , _modifiers(modifiers)
    , _text(text)
    , _autoRepeat(autoRepeat)
{ }

} // namespace platform
