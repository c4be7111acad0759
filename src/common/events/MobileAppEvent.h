#pragma once

#include "platform/Event.h"

namespace common {

// The shell tells the room that the app went to the background ("pause") or came back
// ("resume", with the current tracking address and learner). It neither bubbles nor can be
// cancelled.
class MobileAppEvent : public platform::Event
{
public:
    static constexpr auto PAUSE = "pause";
    static constexpr auto RESUME = "resume";

    explicit MobileAppEvent(const QString &type, const QString &apiUrl = {},
                            const QString &learner = {})
        : Event(type)
        , apiUrl(apiUrl)
        , learner(learner)
    { }

    // The tracking address on "resume"; empty on "pause".
    QString apiUrl;
    // On "resume", the key of the learner signed in now; empty when the host does not say.
    QString learner;
};

} // namespace common
