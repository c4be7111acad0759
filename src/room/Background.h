#pragma once

#include "menu/MainApplication.h"
#include "platform/View.h"

#include <QPointer>

#include <memory>

namespace course {
class MenuXMLData;
}

namespace room {

class RoomContext;
class ScreenNavigator;

// The menu coordinator: turns the course's menu section into the thumbnail menu's data,
// creates the menu and starts the course once the menu is ready: tracking is loaded, the
// navigator restores the stored progress, and the menu's loading screen goes. From then on it
// passes the learner's choices in the menu to the navigator.
class Background : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit Background(QQuickItem *parent = nullptr);
    ~Background() override;

    // The room whose course and navigator the menu serves; its room gives it.
    void setRoom(RoomContext *room) { _room = room; }

    // The menu section; it shares the ownership of the course document.
    void setMenuData(std::shared_ptr<const course::MenuXMLData> menu)
    {
        _menuData = std::move(menu);
    }
    const course::MenuXMLData *menuData() const { return _menuData.get(); }
    // Creates and starts the menu.
    void init();
    bool isStarted() const { return _started; }
    // The menu's thumbnails are loaded and the course has been started from there.
    bool isCourseStarted() const { return _courseStarted; }
    // The navigator entered a screen at this list position.
    void onScreenIndexSet(int screenIndex);
    // Scrolls the menu's strip to a menu position.
    void srollMenuToIndex(int menuIndex);

    menu::MainApplication *menuRoot() const { return _loaderSource; }

    // The menu data document: "options", "room" and one "picture" per menu item (items outside
    // every category give none when the menu has categories). Folders are course paths.
    static QByteArray buildMenuData(const course::MenuXMLData &menu);
    // The menu position of each picture of the document, in picture order.
    static QList<int> pictureMenuPositions(const course::MenuXMLData &menu);

Q_SIGNALS:
    void started();
    // The menu's thumbnails are in and the tracking data is asked for.
    void thumbsLoaded();
    // Progress has been restored and the first screen entered.
    void courseStarted();

protected:
    void onRemovedFromStage() override;

private:
    void onThumbsLoaded();
    void onTrackingLoaded(bool success);
    void onSelect(int menuIndex);
    ScreenNavigator *navigator() const;

    RoomContext *_room = nullptr;
    std::shared_ptr<const course::MenuXMLData> _menuData;
    QPointer<menu::MainApplication> _loaderSource;
    quint64 _thumbsListener = 0;
    bool _started = false;
    bool _courseStarted = false;
};

} // namespace room
