#pragma once

#include "menu/CategoriesMenu.h"
#include "menu/FastNavigator.h"
#include "menu/Navigator.h"

#include "media/LoadingScreen.h"
#include "platform/Clock.h"
#include "platform/Stage.h"
#include "platform/View.h"

#include <QPointer>

namespace platform {
class MovieClip;
}

namespace menu {

class ThumbsView;
class XMLLoader;

// The thumbnail menu's root. Given the menu data before it goes on the display, it reads the
// data and builds the strip; it shows the strip on the room once its thumbnails are loaded,
// slides it up and down as the pointer nears the bottom, opens and closes the quick grid, and
// dispatches MenuEvent "select" when the learner picks a thumbnail. It sits in the menu
// coordinator, which sits in the room: the room is its grandparent.
class MainApplication : public platform::View
{
    Q_OBJECT
    Q_PROPERTY(bool insideTessel READ insideTessel WRITE setInsideTessel)
public:
    static constexpr int ORIGINAL_WIDTH = platform::Stage::DEFAULT_WIDTH;
    static constexpr int ORIGINAL_HEIGHT = platform::Stage::DEFAULT_HEIGHT;
    static constexpr auto FAST_MENU_BUTTON = "fastMenuBtn";

    // Where the strip stands and how it moves.
    static constexpr int STRIP_X = (ORIGINAL_WIDTH - 800) / 2 - 70; // 65
    static constexpr int STRIP_START_Y = ORIGINAL_HEIGHT + 30; // 680
    static constexpr int STRIP_CLOSED_Y = 652;
    // 20 higher than the described 560, so that the marker under the current thumbnail stays
    // inside the scene.
    static constexpr int STRIP_OPEN_Y = ORIGINAL_HEIGHT - (140 - 50) - 20; // 540
    static constexpr double STRIP_CLOSED_ALPHA = 0.7;
    static constexpr int GRID_X = 135;
    // Below the room's top bar (56 high).
    static constexpr int GRID_OPEN_Y = 64;
    // How dark the shade over the room gets while the grid is open.
    static constexpr double SHADE_ALPHA = 0.45;
    static constexpr int GRID_CLOSED_Y = ORIGINAL_HEIGHT;

    explicit MainApplication(QQuickItem *parent = nullptr);
    ~MainApplication() override;

    // The menu data document; set before the root goes on the display.
    void setData(const QByteArray &document) { _data = document; }
    bool insideTessel() const { return _insideTessel; }
    void setInsideTessel(bool inside) { _insideTessel = inside; }
    // Whether the quick grid is offered (the room's second-menu setting).
    void setShowSecondMenu(bool show) { _showSecondMenu = show; }
    void setLoadingScreenConfig(const media::LoadingScreenConfig &config)
    {
        _loadingConfig = config;
    }
    // Turns a screen ID into its position in the screen list, for the categories.
    void setScreenIndexLookup(CategoriesMenu::ScreenIndexLookup lookup)
    {
        _screenIndexOf = std::move(lookup);
    }

    // The menu position of each picture, when they differ from the picture indexes (a menu with
    // items outside its categories); empty: the same.
    void setMenuPositions(const QList<int> &positions) { _menuPositions = positions; }
    int menuPositionOf(int picture) const;
    // Marks the thumbnails of a menu position in the strip and the grid (ThumbButton::setMarks).
    void markThumb(int menuPosition, bool visited, bool done);
    // The picture of a menu position; -1 when it has none.
    int pictureOf(int menuPosition) const;

    Navigator *navigator() const { return _navigator; }
    FastNavigator *fastNavigator() const { return _fastNavigator; }

    // Marks the thumbnail of a menu position current in both views without announcing a choice
    // (none when the position has no thumbnail): the menu shows the screen shown again.
    void showCurrent(int menuPosition);
    // Scrolls the strip to the thumbnail of a menu position.
    void srollMenuToIndex(int index);
    void fastMenuBtnClick();
    void showQuickMenu();
    void hideQuickMenu();

    bool isStripOpen() const { return _open; }
    bool isWatching() const { return _watch != 0; }
    bool isQuickMenuOpen() const { return _quickMenuOpen; }

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    void initApp();
    void handleXMLLoaded();
    void handleThumbsLoaded(ThumbsView *view);
    void showStrip();
    void showGrid();
    void gotoPicture(ThumbsView *from);
    void startWatch();
    void stopWatch();
    void checkInterface();
    void openStrip();
    void closeStrip();
    void onResize();
    QQuickItem *topLevel() const;
    platform::View *coordinator() const;
    platform::MovieClip *fastMenuBtn() const;

    QByteArray _data;
    bool _insideTessel = false;
    bool _showSecondMenu = false;
    media::LoadingScreenConfig _loadingConfig;
    CategoriesMenu::ScreenIndexLookup _screenIndexOf;
    QList<int> _menuPositions;

    XMLLoader *_xml = nullptr;
    QPointer<Navigator> _navigator;
    QPointer<FastNavigator> _fastNavigator;
    // Dims the room behind the open grid; a press on it closes the grid.
    QPointer<platform::View> _shade;
    platform::Clock::TimerId _watch = 0;
    quint64 _resizeListener = 0;
    QPointer<QObject> _resizeStage;
    quint64 _fastMenuListener = 0;
    bool _open = false;
    bool _quickMenuOpen = false;
    bool _started = false;
};

} // namespace menu
