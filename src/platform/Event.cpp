#include "platform/Event.h"

namespace platform {

Event::Event(const QString &type, bool bubbles, bool cancelable, const QVariantMap &payload)
    : _type(type)
    , _bubbles(bubbles)
    , _cancelable(cancelable)
    , _payload(payload)
{ }

Event::~Event() = default;

} // namespace platform
