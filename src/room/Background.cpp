#include "room/Background.h"
#include "room/Log.h"

#include "platform/Log.h"

namespace room {

Background::Background(QQuickItem *parent)
    : View(parent)
{ }

void Background::init()
{
    _started = true;
    int items = 0;
    for (auto item : _menuData.select_nodes(".//item"))
        (void)item, ++items;
    platform::logDebug(lcRoom(), QStringLiteral("Background"), QStringLiteral("init"),
                       QStringLiteral("menu of %1 items").arg(items));
    Q_EMIT started();
}

void Background::onScreenIndexSet(int screenIndex)
{
    platform::logDebug(lcRoom(), QStringLiteral("Background"), QStringLiteral("onScreenIndexSet"),
                       QString::number(screenIndex));
}

} // namespace room
