#pragma once

#include "platform/Event.h"

namespace common {

// The shell tells the room that the app went to the background ("pause") or came back
// ("resume", with the current tracking address). It neither bubbles nor can be cancelled.
class MobileAppEvent : public platform::Event
{
public:
    static constexpr auto PAUSE = "pause";
    static constexpr auto RESUME = "resume";

    explicit MobileAppEvent(const QString &type, const QString &apiUrl = {})
        : Event(type)
        , apiUrl(apiUrl)
    { }

    // The tracking address on "resume"; empty on "pause".
    QString apiUrl;
};

} // namespace common
