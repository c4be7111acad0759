#include "room/Screen.h"
#include "room/Log.h"
#include "room/RoomContext.h"
#include "room/ScreenNavigator.h"

#include "common/utils/SystemInfo.h"
#include "course/ScreensList.h"
#include "media/SecureLoader.h"
#include "platform/ContentLoader.h"
#include "platform/Log.h"

namespace room {

Screen::Screen(QQuickItem *parent)
    : View(parent)
{ }

Screen::~Screen() = default;

ScreenNavigator *Screen::sn() const
{
    return _sn;
}

void Screen::setNavigator(ScreenNavigator *navigator)
{
    _sn = navigator;
}

RoomContext *Screen::room() const
{
    return _sn ? _sn->room() : nullptr;
}

platform::ContentLoader *Screen::loader() const
{
    return _loader;
}

void Screen::setLoader(platform::ContentLoader *loader)
{
    _loader = loader;
}

void Screen::setData(pugi::xml_node data, const QList<pugi::xml_node> &subData)
{
    _data = data;
    _subData = subData;
    onSetData();
}

void Screen::init()
{
    onInit();
}

QVariantMap Screen::describe() const
{
    QVariantMap description {{QStringLiteral("name"),
                              _templateName.isEmpty() ? QStringLiteral("Screen") : _templateName}};
    onDescribe(description);
    return description;
}

void Screen::navigateToTarget(const QString &id)
{
    onNavigateToTarget(id);
}

void Screen::jumpToScreen(const QString &id)
{
    ScreenNavigator *navigator = _sn;
    const course::ScreensList *list = navigator ? navigator->screensList() : nullptr;
    const int position = list ? list->getScreenIndexByID(id) : -1;
    if (position < 0) {
        platform::logDebug(lcRoom(), QStringLiteral("Screen"), QStringLiteral("navigateToTarget"),
                           QStringLiteral("nonexistant TargetId ") + id);
        return;
    }
    if (RoomContext *context = room())
        context->playClickSound();
    // Going to the screen already shown changes nothing, so its text stays. From one of its own
    // sub-screens the main screen is built again, so that its template starts from the beginning
    // rather than leaving the screen without text.
    if (position == navigator->screenIndex())
        return;
    navigator->hideTitleContentAndPictures();
    navigator->setScreenIndex(position, false, false, position == navigator->mainScreenIndex());
}

void Screen::onRemovedFromStage()
{
    _sn = nullptr;
    platform::ContentLoader *content = _loader;
    // The room's own loaders unload themselves when they leave the display; only a plain loader
    // is the template's to unload.
    const bool ownLoader = content && !qobject_cast<media::SecureLoader *>(content);
    if (ownLoader && (!common::SystemInfo::isIOS() || !_data.child("Flash")))
        content->unload();
    onRemoved();
}

} // namespace room
