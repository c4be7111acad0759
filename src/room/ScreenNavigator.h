#pragma once

#include "platform/Clock.h"
#include "platform/Stage.h"
#include "platform/Subscriptions.h"
#include "platform/View.h"
#include "room/ProgressRestore.h"
#include "room/Screen.h"
#include "room/ScreenPresentation.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <pugixml.hpp>

#include <memory>

namespace course {
class ScreensList;
}

namespace platform {
class ContentLoader;
class Event;
class KeyboardEvent;
class Stage;
} // namespace platform

namespace widgets {
class ScrollBar;
}

namespace room {

class ContentWrapper;
class RoomContext;

// The layer of the room that shows one screen at a time. It navigates: which list position is
// current, how a main screen is entered (template, tracking, progress, menu and banner, the
// background picture and then the template's start), the next and previous buttons with their
// keys, jumps by screen ID and the completion of the course. What the screen shows is its
// presentation's (ScreenPresentation), the restore of stored progress its restore's
// (ProgressRestore); the navigator owns both and offers their operations, which the templates and
// the room call on it.
//
// The course is walked main screen by main screen in the order of the menu items; a main
// screen's template steps through its sub-screens by entering the following list positions.
// Navigation stays closed until the stored progress is restored.
class ScreenNavigator : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr int DEFAULT_PADDING_RIGHT = 50;
    static constexpr int DEFAULT_PADDING_BOTTOM = 30;
    static constexpr int SCENE_WIDTH = platform::Stage::DEFAULT_WIDTH;
    static constexpr int SCENE_HEIGHT = platform::Stage::DEFAULT_HEIGHT;
    // The pause before a screen without background picture starts its template.
    static constexpr int DELAY_MS = 300;
    // The wait between a layout and the narrator's start.
    static constexpr int NARRATOR_DELAY_MS = 100;

    // Template numbers the navigator treats apart.
    static constexpr int FALLING_BLOCKS = 2;
    static constexpr int FOLDER_SCREEN = 3;
    static constexpr int LOADER_ANIMATION = 4;
    static constexpr int LOADER_3 = 5;
    static constexpr int LOADER_2 = 6;
    static constexpr int BOOK = 7;
    static constexpr int BLOCKS_3D_V2 = 8;
    static constexpr int MULTI_BUTTON = 9;
    static constexpr int MULTI_BUTTON_2 = 10;
    static constexpr int MULTI_BUTTON_3 = 11;
    static constexpr int MULTI_CONTENT = 12;
    static constexpr int IMAGES_NO_FLASH = 13;
    static constexpr int SORTABLE_LIST = 14;

    // The registered template names, at index Template number - 1.
    static const QStringList screenNamesById;

    // Title and body wait for the content movie (onContentMovieLoaded).
    static bool isMovieFirst(int templateNumber);
    // The template lays out title and body itself, at each of its steps.
    static bool isSelfStepping(int templateNumber);
    // Text, pictures and video stay hidden until the template calls revealContent().
    static bool isRevealedLater(int templateNumber);
    // The navigator loads the screen's pictures.
    static bool isPictureTemplate(int templateNumber);
    // The display's frame rate while a main screen of this template is shown.
    static double frameRateFor(int templateNumber);
    // The `Template` number of a screen element (0 when absent or not a number).
    static int templateNumberOf(pugi::xml_node screen);
    // The registered name of a template number; empty for the plain screen.
    static QString templateNameFor(int templateNumber);

    explicit ScreenNavigator(QQuickItem *parent = nullptr);
    ~ScreenNavigator() override;

    // The room the navigator works in: its course, its fixed parts and its services. The room
    // gives itself when it wires its parts and takes itself back when it goes; the templates
    // ask it through their navigator.
    void setRoom(RoomContext *room) { _room = room; }
    RoomContext *room() const { return _room; }

    // The list shares the ownership of the course document, so its screen elements stay valid
    // after the room has let the document go.
    void setScreensList(std::shared_ptr<const course::ScreensList> list)
    {
        _screensList = std::move(list);
    }
    const course::ScreensList *screensList() const { return _screensList.get(); }

    // ---- navigation ----

    // Makes a list position current. fromBackground: the call comes from the menu (the menu is
    // not told again); fromRestore: the position is not appended to the visited screens;
    // reset: the main screen is built again even when it is current.
    void setScreenIndex(int position, bool fromBackground = false, bool fromRestore = false,
                        bool reset = false);
    // The main screen of the following or preceding menu item.
    void next();
    void previous();
    // Handler of the two buttons' clicks.
    void navigationClickHandler(platform::Event &event);
    // Templates that put their own handler on the next button take the navigator's off and
    // give it back.
    void detachNavigationClickHandler();
    void attachNavigationClickHandler();
    // Offer or withdraw the previous and next buttons.
    void setCanGoBack(bool value);
    void setCanGoForward(bool value);
    // Builds the current main screen again from its beginning (the room's Refresh).
    void resetScreen();
    // Menu position of the main screen of that ID; -1 when it has no menu item.
    int getMenuIndexByScreenID(const QString &id) const;
    // The screen's background is in place: the template starts, and the course may complete.
    void handleRoomAnimation();

    // The host's screen to open when no progress is stored (an ID; empty for the first screen).
    void setReloadToId(const QString &id) { _restore->setReloadToId(id); }
    // Opens navigation; until then setScreenIndex() does nothing. The restore of stored
    // progress opens it.
    void openNavigation() { _notBuildYet = false; }
    // The restore's (ProgressRestore): moves to the stored position of the learner; the list
    // position it leads to; the menu and the last screen of a restore; whether the stored
    // position is the one this run last read or wrote (nothing new has come since).
    void restoreProgress() { _restore->restoreProgress(); }
    int storedPosition() const { return _restore->storedPosition(); }
    void restoreMenu() { _restore->restoreMenu(); }
    void restoreLastScreen(int position) { _restore->restoreLastScreen(position); }
    bool isStoredLocationKnown() const { return _restore->isStoredLocationKnown(); }
    // Host commands forwarded by the room; they do nothing.
    void suspend() { }
    void resume() { }
    void destroy() { }

    // ---- presentation (ScreenPresentation) ----

    // Lays out the title, body, extra boxes and pictures of the screen at screenIndex.
    void setTitleAndContent();
    // A movie-first template's content movie has loaded: title and body follow.
    void onContentMovieLoaded();
    // Shows the laid-out content of a revealed-later template, once per screen.
    void revealContent() { _presentation->revealContent(); }
    // Starts or stops the narrator and gives the body its scroll bar when it needs one.
    void contentChangedHandler() { _presentation->contentChanged(); }
    // Moves the template's content movie and the screen's movie pictures to a frame label.
    void sync(const QString &label) { _presentation->sync(label); }
    // Clearing the previous screen; hideContent also lets the template go.
    void hideText() { _presentation->hideText(); }
    void hideContent();
    void unloadImages() { _presentation->unloadImages(); }
    void stopAndHideVideo() { _presentation->stopAndHideVideo(); }
    // Title, body and pictures out of sight while a template moves on.
    void hideTitleContentAndPictures() { _presentation->hideTitleContentAndPictures(); }

    // ---- state ----

    int screenIndex() const { return _screenIndex; }
    // A plain change of the number (templates that step by themselves); nothing is presented.
    void setScreenIndexValue(int position) { _screenIndex = position; }
    int mainScreenIndex() const { return _mainScreenIndex; }
    QString mainScreenID() const { return _mainScreenID; }
    QString currentMainScreenId() const { return _mainScreenID; }
    // ID of the current position.
    QString screenID() const;
    int menuIndex() const { return _menuIndex; }
    int numMainScreens() const { return _numMainScreens; }
    int curMainScreenIndex() const { return _curMainScreenIndex; }
    // Where the current screen stands among its main screen and that one's sub-screens: from
    // 1, and their number (1 of 1 for a main screen without sub-screens; 0 of 0 before any).
    std::pair<int, int> stepOfMainScreen() const;
    bool canGoBack() const { return _canGoBack; }
    bool canGoForward() const { return _canGoForward; }
    bool explicitCanGoBack() const { return _explicitCanGoBack; }
    bool explicitCanGoForward() const { return _explicitCanGoForward; }
    const QList<int> &visitedScreens() const { return _visitedScreens; }
    QList<int> &visitedScreens() { return _visitedScreens; }
    bool notBuildYet() const { return _notBuildYet; }
    bool contentMovieLoaded() const { return _contentMovieLoaded; }
    bool delayTimerOn() const { return _delayTimer != 0; }
    Screen *currentScreen() const { return _currentScreen; }
    pugi::xml_node screenNode() const { return _screenNode; }
    // Template number of the current main screen (0: the plain screen).
    int currentTemplate() const { return _template; }

    int paddingRight = DEFAULT_PADDING_RIGHT;
    int paddingBottom = DEFAULT_PADDING_BOTTOM;
    qreal navigationButtonsGap() const { return _navigationButtonsGap; }

    // Parts of the layout.
    ContentWrapper *titleField() const;
    ContentWrapper *contentField() const;
    widgets::ScrollBar *scrollBar() const;
    platform::View *contentMask() const;
    platform::View *imageHolder() const;
    platform::View *prevScreenButton() const;
    platform::View *nextScreenButton() const;
    // Offered at the finish screen and after it, in the next button's place.
    platform::View *finishButton() const;
    // Puts a template's own next button where the next button stands, at its scale (on a phone
    // it may stand at a finger's size beside the scene).
    void placeLikeNextButton(QQuickItem *button) const;
    platform::View *subcontHolder() const { return _presentation->subcontHolder(); }
    // The pictures of the current screen, in load order.
    const QList<QPointer<platform::ContentLoader>> &screenImages() const
    {
        return _presentation->screenImages();
    }
    // Whether the body is clipped and scrolls.
    bool isBodyScrolling() const { return _presentation->isBodyScrolling(); }

Q_SIGNALS:
    // The progress bar's percentage of the screen entered (a sub-screen shows its main
    // screen's).
    void progressChanged(double percent);
    // A list position was made current (before its main screen is built).
    void screenEntered(int position);
    // A main screen is being built: its ID, and its section's title.
    void mainScreenSelected(const QString &id);
    void sectionEntered(const QString &title);
    // The restore of the host's screen puts the menu's strip at this menu position.
    void menuPositionRestored(int menuPosition);
    // A main screen was built (after its template was created).
    void mainScreenBuilt();
    // The previous and next buttons were put in their places (a template's own next follows).
    void buttonsPlaced();
    // The learner pressed the finish button.
    void finishClicked();
    // The current screen's title and body were laid out.
    void laidOut();

protected:
    void componentComplete() override;
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    void buildMainScreen(int main, bool fromBackground);
    void createTemplate(pugi::xml_node mainNode, const QList<pugi::xml_node> &subScreens);
    void prepareBackground(pugi::xml_node screen);
    void placeNextButton();
    void placeButtons();
    void onKey(const platform::KeyboardEvent &event, bool pressed);
    void pressButton(platform::View *button, bool pressed);
    void checkCompletion();

    std::unique_ptr<ScreenPresentation> _presentation;
    std::unique_ptr<ProgressRestore> _restore;
    RoomContext *_room = nullptr;
    std::shared_ptr<const course::ScreensList> _screensList;

    int _screenIndex = -1;
    int _mainScreenIndex = -1;
    QString _mainScreenID;
    int _menuIndex = -1;
    int _numMainScreens = 0;
    int _curMainScreenIndex = 0;
    int _template = 0;
    bool _canGoBack = false;
    bool _canGoForward = false;
    bool _explicitCanGoBack = false;
    bool _explicitCanGoForward = false;
    bool _placingButtons = false;
    qreal _navigationButtonsGap = 0;
    QList<int> _visitedScreens;
    bool _notBuildYet = true;
    bool _contentMovieLoaded = false;
    platform::Clock::TimerId _delayTimer = 0;
    QPointer<Screen> _currentScreen;
    pugi::xml_node _screenNode;
    // Counts main screen builds: a background step only starts the template of its own build.
    quint64 _build = 0;
    quint64 _backgroundFor = 0;

    quint64 _nextClickListener = 0;
    // The keys and resizes of the stage and the jumps of the screen's pictures, while on it.
    platform::Subscriptions _listening;
};

} // namespace room
