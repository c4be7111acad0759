#include "MenuDrive.h"

#include "menu/CategoriesMenu.h"
#include "menu/MainApplication.h"
#include "menu/Navigator.h"
#include "menu/ThumbButton.h"
#include "room/Background.h"
#include "room/Room.h"

#include <QJsonArray>
#include <QJsonObject>

namespace roomhost {

namespace {
const menu::MainApplication *rootOf(const room::Room *room)
{
    const room::Background *coordinator = room ? room->background() : nullptr;
    return coordinator ? coordinator->menuRoot() : nullptr;
}
} // namespace

QJsonValue MenuDrive::state(const room::Room *room)
{
    const menu::MainApplication *root = rootOf(room);
    const menu::Navigator *strip = root ? root->navigator() : nullptr;
    if (!strip || !strip->isLoaded())
        return QJsonValue();
    QJsonArray thumbs;
    QJsonArray visited;
    QJsonArray done;
    for (const menu::ThumbButton *button : strip->buttons()) {
        if (!button->errorLoading && button->parentItem() == strip->thumbsContainer())
            thumbs << root->menuPositionOf(button->id);
        if (button->isVisited())
            visited << root->menuPositionOf(button->id);
        if (button->isDone())
            done << root->menuPositionOf(button->id);
    }
    QJsonArray categories;
    if (const menu::CategoriesMenu *row = strip->categoriesMenu()) {
        for (int i = 0; i < row->categories().size(); ++i) {
            categories << QJsonObject {{"name", row->categories().at(i).name},
                                       {"lit", row->isLit(i)},
                                       {"underlined", row->isUnderlined(i)}};
        }
    }
    return QJsonObject {{"open", root->isStripOpen()},
                        {"current", root->menuPositionOf(strip->currentThumb())},
                        {"thumbs", thumbs},
                        {"visited", visited},
                        {"done", done},
                        {"categories", categories},
                        {"gridOpen", root->isQuickMenuOpen()}};
}

QString MenuDrive::pick(const room::Room *room, int n)
{
    const menu::MainApplication *root = rootOf(room);
    menu::Navigator *strip = root ? root->navigator() : nullptr;
    if (!strip || !strip->isLoaded())
        return QStringLiteral("menu: the thumbnail menu is not running");
    const int picture = root->pictureOf(n);
    const menu::ThumbButton *button = strip->button(picture);
    if (!button || button->errorLoading || button->parentItem() != strip->thumbsContainer())
        return QStringLiteral("menu: thumbnail %1 is not in the strip").arg(n);
    strip->clickThumb(picture);
    return {};
}

} // namespace roomhost
