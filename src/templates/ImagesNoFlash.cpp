#include "templates/ImagesNoFlash.h"
#include "templates/Log.h"

#include "media/SecureLoader.h"
#include "platform/Log.h"
#include "platform/MouseEvent.h"
#include "room/Room.h"
#include "room/ScreenNavigator.h"

namespace templates {

using platform::View;

ImagesNoFlash::ImagesNoFlash(QQuickItem *parent)
    : Screen(parent)
{ }

ImagesNoFlash::~ImagesNoFlash() = default;

void ImagesNoFlash::componentComplete()
{
    Screen::componentComplete();
    if (View *button = next()) {
        button->setVisible(false);
        button->addEventListener(QLatin1String(platform::MouseEvent::CLICK),
                                 [this](platform::Event &) { next_clickHandler(); });
    }
}

View *ImagesNoFlash::next() const
{
    return child<View>(QStringLiteral("next"));
}

void ImagesNoFlash::setData(pugi::xml_node data, const QList<pugi::xml_node> &subData)
{
    Screen::setData(data, subData);
    _screenInfo = course::ScreenInfo(data);
}

void ImagesNoFlash::init()
{
    if (View *button = next())
        button->setVisible(false);
    _armed = false;
    placeNext();
    if (room::ScreenNavigator *navigator = sn())
        navigator->setCanGoForward(false);
    _index = -1;
    // The slot holds a loader of its own, as every step template's does; this one never loads.
    if (loader)
        loader->deleteLater();
    loader = new media::SecureLoader(this);
    loader->setObjectName(QStringLiteral("loader"));
    fillData();
}

void ImagesNoFlash::placeNext()
{
    room::ScreenNavigator *navigator = sn();
    View *button = next();
    View *forward = navigator ? navigator->nextScreenButton() : nullptr;
    if (button && forward)
        button->setPosition(forward->position());
}

void ImagesNoFlash::fillData()
{
    _loaderData = {_screenInfo};
    for (const pugi::xml_node &sub : subData())
        _loaderData.append(course::ScreenInfo(sub));
    _index = 0;
    // Whatever the main screen names, this template loads no movie: straight to the first step.
    showInfoNext();
}

void ImagesNoFlash::showInfoNext()
{
    room::ScreenNavigator *navigator = sn();
    if (!navigator)
        return;
    navigator->setTitleAndContent();
    View *button = next();
    const int steps = int(_loaderData.size());
    if (_index >= steps - 1) {
        _armed = false;
        if (button)
            button->setVisible(false);
        navigator->setScreenIndexValue(navigator->mainScreenIndex() + steps - 1);
        navigator->setCanGoForward(true);
    } else {
        if (button)
            button->setVisible(true);
        _armed = true;
    }
}

void ImagesNoFlash::next_clickHandler()
{
    room::ScreenNavigator *navigator = sn();
    if (!_armed || !navigator)
        return;
    _armed = false;
    if (room::Room::self)
        room::Room::self->playClickSound();
    navigator->hideTitleContentAndPictures();
    if (View *button = next())
        button->setVisible(false);
    ++_index;
    navigator->setScreenIndex(navigator->screenIndex() + 1);
    showInfoNext();
}

QVariantMap ImagesNoFlash::describe() const
{
    QVariantMap description = Screen::describe();
    description.insert(QStringLiteral("step"), _index);
    description.insert(QStringLiteral("steps"), int(_loaderData.size()));
    return description;
}

} // namespace templates
