#pragma once

#include "platform/Event.h"

namespace common {

// Carries a screen ID between screen pictures, the navigator and a host.
class ScreenEvent : public platform::Event
{
public:
    // A screen picture asks to go to a screen; bubbles up to the navigator.
    static constexpr auto NAVIGATE_TO = "NAVIGATE_TO";
    // The navigator built a main screen; sent on the room.
    static constexpr auto SCREEN_SELECTED = "SCREEN_SELECTED";

    ScreenEvent(const QString &type, const QString &id, bool bubbles = false,
                bool cancelable = false)
        : Event(type, bubbles, cancelable)
        , id(id)
    { }

    QString id;
};

} // namespace common
