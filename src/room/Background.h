#pragma once

#include "platform/View.h"

#include <memory>

namespace course {
class MenuXMLData;
}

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

    // The menu section; it shares the ownership of the course document.
    void setMenuData(std::shared_ptr<const course::MenuXMLData> menu)
    {
        _menuData = std::move(menu);
    }
    const course::MenuXMLData *menuData() const { return _menuData.get(); }
    // Creates and starts the menu.
    void init();
    bool isStarted() const { return _started; }
    // The navigator entered a screen at this list position.
    void onScreenIndexSet(int screenIndex);

Q_SIGNALS:
    void started();

private:
    std::shared_ptr<const course::MenuXMLData> _menuData;
    bool _started = false;
};

} // namespace room
