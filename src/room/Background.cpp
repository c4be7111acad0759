#include "room/Background.h"
#include "room/Log.h"

#include "course/MenuXMLData.h"
#include "platform/Log.h"

namespace room {

Background::Background(QQuickItem *parent)
    : View(parent)
{ }

void Background::init()
{
    _started = true;
    const qsizetype items = _menuData ? _menuData->getItemsList().size() : 0;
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
