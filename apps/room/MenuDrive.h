#pragma once

#include <QJsonValue>
#include <QString>

namespace room {
class Room;
}

namespace roomhost {

// The drive mode's view of the thumbnail menu: `state.menu`, and `menu N`.
class MenuDrive
{
public:
    MenuDrive() = delete;

    // {open, current, thumbs, categories: [{name, lit, underlined}], gridOpen}; null while the
    // menu's strip does not exist yet. `current` and `thumbs` are menu positions.
    static QJsonValue state(const room::Room *room);
    // The learner picks the strip's thumbnail of menu position n. Empty, or what went wrong.
    static QString pick(const room::Room *room, int n);
};

} // namespace roomhost
