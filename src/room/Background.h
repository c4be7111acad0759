#pragma once

#include "platform/View.h"

#include <pugixml.hpp>

namespace room {

// The menu coordinator: joins the course's menu section to the thumbnail menu and starts the
// course once the menu is ready. The room hands it the menu and starts it at the end of its
// start-up; from there the coordinator drives.
class Background : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit Background(QQuickItem *parent = nullptr);

    void setMenuData(pugi::xml_node menu) { _menuData = menu; }
    pugi::xml_node menuData() const { return _menuData; }
    // Creates and starts the menu.
    void init();
    bool isStarted() const { return _started; }
    // The navigator entered a screen at this list position.
    void onScreenIndexSet(int screenIndex);

Q_SIGNALS:
    void started();

private:
    pugi::xml_node _menuData;
    bool _started = false;
};

} // namespace room
