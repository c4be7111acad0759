#pragma once

#include "platform/Event.h"

namespace widgets {

// The end of a drag of a scroller's handle. Reserved: the handle itself does not raise it.
class DraggingEvent : public platform::Event
{
public:
    static constexpr auto DRAGGING_ENDED = "DRAGGING_ENDED";

    explicit DraggingEvent(const QString &type = QLatin1String(DRAGGING_ENDED))
        : Event(type)
    { }
};

} // namespace widgets
