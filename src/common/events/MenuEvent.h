#pragma once

#include "platform/Event.h"

namespace common {

// Carries a menu position between the menu, its coordinator and the navigator. Does not bubble.
class MenuEvent : public platform::Event
{
public:
    // The learner picked a thumbnail.
    static constexpr auto SELECT = "select";
    // A main screen was entered other than from the menu: the menu makes that item current.
    static constexpr auto CHANGE = "change";
    // A menu view has loaded its thumbnails.
    static constexpr auto THUMBS_LOADED = "thumbsLoaded";

    explicit MenuEvent(const QString &type = QString::fromLatin1(SELECT), int index = -1)
        : Event(type)
        , index(index)
    { }

    int index;
};

} // namespace common
