#pragma once

#include "platform/Event.h"

namespace widgets {

// A drag handle moved: `position` runs from 0 (top of its range) to 1 (bottom).
class PositionChangedEvent : public platform::Event
{
public:
    static constexpr auto POSITION_CHANGED = "position_changed";

    explicit PositionChangedEvent(qreal position)
        : Event(QLatin1String(POSITION_CHANGED))
        , position(position)
    { }

    qreal position;
};

} // namespace widgets
