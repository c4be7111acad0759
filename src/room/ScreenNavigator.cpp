#include "room/ScreenNavigator.h"
#include "room/ContentWrapper.h"
#include "room/Log.h"
#include "room/RoomContext.h"
#include "room/Screen.h"
#include "room/TemplateRegistry.h"

#include "common/events/MenuEvent.h"
#include "common/events/ScreenEvent.h"
#include "course/ScreensList.h"
#include "course/XMLData.h"
#include "course/geometry.h"
#include "course/values.h"
#include "media/BackgroundImages.h"
#include "media/Narrator.h"
#include "platform/KeyboardEvent.h"
#include "platform/Log.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"
#include "tracking/SCORM.h"
#include "tracking/conversions.h"
#include "widgets/ModuleEndPanel.h"
#include "widgets/ScrollBar.h"

#include <algorithm>
#include <cmath>

namespace room {

using platform::Clock;
using platform::Event;
using platform::MouseEvent;
using platform::View;
using tracking::SCORM;

namespace {
void note(const char *operation, const QString &detail = {})
{
    platform::logDebug(lcRoom(), QStringLiteral("ScreenNavigator"), QString::fromLatin1(operation),
                       detail);
}

// The text of the first of these children that the element has; empty when it has none.
QString firstChildText(pugi::xml_node element, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (const pugi::xml_node child = element.child(name))
            return course::values::text(child);
    }
    return {};
}
} // namespace

const QStringList ScreenNavigator::screenNamesById = {
    QStringLiteral("QuizScreen"),    QStringLiteral("Blocks3DScreen"),
    QStringLiteral("FolderScreen"),  QStringLiteral("Loader_animation"),
    QStringLiteral("Loader_3"),      QStringLiteral("Loader_2"),
    QStringLiteral("BookScreen"),    QStringLiteral("Blocks3D_V2_Screen"),
    QStringLiteral("MultiButton"),   QStringLiteral("MultiButton2"),
    QStringLiteral("MultiButton3"),  QStringLiteral("MultiContent"),
    QStringLiteral("ImagesNoFlash"), QStringLiteral("SortableList"),
};

bool ScreenNavigator::isMovieFirst(int t)
{
    return t == MULTI_BUTTON || t == MULTI_BUTTON_2 || t == MULTI_BUTTON_3 || t == MULTI_CONTENT;
}

bool ScreenNavigator::isSelfStepping(int t)
{
    return t == LOADER_ANIMATION || t == LOADER_3 || t == LOADER_2 || t == IMAGES_NO_FLASH;
}

bool ScreenNavigator::isRevealedLater(int t)
{
    return t == FOLDER_SCREEN || t == MULTI_BUTTON || t == MULTI_BUTTON_2 || t == MULTI_BUTTON_3;
}

bool ScreenNavigator::isPictureTemplate(int t)
{
    return t == FOLDER_SCREEN || t == LOADER_ANIMATION || t == BOOK || isMovieFirst(t)
        || t == IMAGES_NO_FLASH;
}

double ScreenNavigator::frameRateFor(int t)
{
    if (t == FALLING_BLOCKS)
        return 50;
    if (t == BLOCKS_3D_V2)
        return 60;
    return 30;
}

int ScreenNavigator::templateNumberOf(pugi::xml_node screen)
{
    return course::values::toInt(course::values::textUtf8(screen.child("Template")));
}

QString ScreenNavigator::templateNameFor(int t)
{
    return t >= 1 && t <= screenNamesById.size() ? screenNamesById.at(t - 1) : QString();
}

ScreenNavigator::ScreenNavigator(QQuickItem *parent)
    : View(parent)
    , _presentation(std::make_unique<ScreenPresentation>(*this))
    , _restore(std::make_unique<ProgressRestore>(*this))
{
    connect(_presentation.get(), &ScreenPresentation::laidOut, this, &ScreenNavigator::laidOut);
    connect(_restore.get(), &ProgressRestore::menuPositionRestored, this,
            &ScreenNavigator::menuPositionRestored);
}

ScreenNavigator::~ScreenNavigator()
{
    Clock::instance().cancel(_delayTimer);
}

// ---- parts of the layout ----

ContentWrapper *ScreenNavigator::titleField() const
{
    return child<ContentWrapper>(QStringLiteral("titleField"));
}
ContentWrapper *ScreenNavigator::contentField() const
{
    return child<ContentWrapper>(QStringLiteral("contentField"));
}
widgets::ScrollBar *ScreenNavigator::scrollBar() const
{
    return child<widgets::ScrollBar>(QStringLiteral("scrollBar"));
}
View *ScreenNavigator::contentMask() const
{
    return child<View>(QStringLiteral("contentMask"));
}
View *ScreenNavigator::imageHolder() const
{
    return child<View>(QStringLiteral("imageHolder"));
}
View *ScreenNavigator::prevScreenButton() const
{
    return child<View>(QStringLiteral("prevScreenButton"));
}
View *ScreenNavigator::finishButton() const
{
    return child<View>(QStringLiteral("finishButton"));
}

View *ScreenNavigator::nextScreenButton() const
{
    return child<View>(QStringLiteral("nextScreenButton"));
}

QString ScreenNavigator::screenID() const
{
    return _screensList ? _screensList->getScreenID(_screenIndex) : QString();
}

// ---- construction and the stage ----

void ScreenNavigator::componentComplete()
{
    View::componentComplete();
    for (View *part : {static_cast<View *>(scrollBar()), contentMask(), prevScreenButton(),
                       nextScreenButton()}) {
        if (part)
            part->setVisible(false);
    }
    const auto onClick = [this](Event &event) {
        navigationClickHandler(event);
    };
    if (auto *prev = prevScreenButton())
        prev->addEventListener(QLatin1String(MouseEvent::CLICK), onClick);
    if (auto *finish = finishButton()) {
        finish->setVisible(false);
        finish->addEventListener(QLatin1String(MouseEvent::CLICK),
                                 [this](Event &) { Q_EMIT finishClicked(); });
    }
    attachNavigationClickHandler();
    if (prevScreenButton() && nextScreenButton())
        _navigationButtonsGap = nextScreenButton()->x() - prevScreenButton()->x();
    setCanGoForward(false);
    _presentation->setUp();
}

void ScreenNavigator::onAddedToStage()
{
    platform::Stage *surface = stage();
    if (!surface)
        return;
    const auto key = [this](bool pressed) {
        return [this, pressed](Event &event) {
            if (auto *keyEvent = dynamic_cast<platform::KeyboardEvent *>(&event))
                onKey(*keyEvent, pressed);
        };
    };
    _listening.listen(*surface, QLatin1String(platform::KeyboardEvent::KEY_DOWN), key(true));
    _listening.listen(*surface, QLatin1String(platform::KeyboardEvent::KEY_UP), key(false));
    _listening.listen(*surface, QLatin1String(platform::Stage::RESIZE),
                      [this](Event &) { placeButtons(); });
    placeNextButton();
    _listening.listen(*this, QLatin1String(common::ScreenEvent::NAVIGATE_TO), [this](Event &event) {
        auto *screenEvent = dynamic_cast<common::ScreenEvent *>(&event);
        if (screenEvent && _currentScreen)
            _currentScreen->navigateToTarget(screenEvent->id);
    });
}

void ScreenNavigator::onRemovedFromStage()
{
    _listening.clear();
    _presentation->removeScrolling();
    if (media::Narrator *voice = _room ? _room->narrator() : nullptr)
        voice->pause();
}

// ---- entering a screen ----

void ScreenNavigator::setScreenIndex(int p, bool fromBackground, bool fromRestore, bool reset)
{
    if (p == _screenIndex && !reset)
        return;
    if (_notBuildYet || !_screensList || p < 0 || p >= _screensList->length())
        return;

    // 2. The previous screen's text, pictures and media go.
    if (auto *nextButton = nextScreenButton()) {
        if (!nextButton->hasEventListener(QLatin1String(MouseEvent::CLICK)))
            attachNavigationClickHandler();
        nextButton->setVisible(false);
    }
    hideText();
    unloadImages();
    stopAndHideVideo();

    // 3. The screen and its main screen.
    _screenNode = _screensList->getScreenNode(p);
    const QString id = _screensList->getScreenID(p);
    const bool isMain = course::ScreensList::isMainScreen(id);
    int m = isMain ? p : _screensList->getScreenIndexByID(id);
    if (m < 0) {
        // A sub-screen with no main screen before it is shown as a main screen of its own.
        note("setScreenIndex", QStringLiteral("screen %1 has no main screen").arg(id));
        m = p;
    }
    _mainScreenID = _screensList->getScreenID(m);
    _numMainScreens = _screensList->numMainScreens();
    _curMainScreenIndex = _screensList->getMainScreenIndex(m) + 1;

    // 4. Progress: sub-screens show their main screen's percentage.
    Q_EMIT progressChanged(
        _numMainScreens > 0 ? std::ceil(100.0 * _curMainScreenIndex / _numMainScreens) : 0);

    // 5. Visited main screens (the restore adds its own).
    if (m == p && !fromRestore && !_visitedScreens.contains(p))
        _visitedScreens.append(p);

    // 6.
    _screenIndex = p;
    Q_EMIT screenEntered(p);

    // 7. Buttons.
    if (p <= 0) {
        _screenIndex = 0;
        _canGoBack = false;
    } else {
        _canGoBack = _explicitCanGoBack;
    }
    _canGoForward = p == _screensList->length() - 1 ? false : _explicitCanGoForward;
    if (auto *prev = prevScreenButton())
        prev->setVisible(_canGoBack);
    if (auto *nextButton = nextScreenButton())
        nextButton->setVisible(_canGoForward);

    // 8. A new main screen (or the same one again) is built.
    if (m != _mainScreenIndex || reset)
        buildMainScreen(m, fromBackground);

    // 9.
    placeButtons();

    // 10. Title and body, unless the template lays them out itself or waits for its movie.
    if (isMovieFirst(_template) && !_contentMovieLoaded)
        return;
    if (isSelfStepping(_template))
        return;
    setTitleAndContent();
}

void ScreenNavigator::buildMainScreen(int m, bool fromBackground)
{
    hideContent();
    if (auto *finish = finishButton())
        finish->setVisible(false);
    _contentMovieLoaded = false;
    _mainScreenIndex = m;
    ++_build;

    // The stored location only moves forward ("s" IDs by their number).
    if (tracking::screenNumber(_mainScreenID)
        > tracking::screenNumber(SCORM::getNewLessonLocation())) {
        SCORM::setNewLessonLocation(_mainScreenID, m);
        _restore->rememberStoredLocation();
    }

    const pugi::xml_node mainNode = _screensList->getScreenNode(m);
    const QList<pugi::xml_node> subScreens = _screensList->getSubScreens(_mainScreenID);
    _template = templateNumberOf(mainNode);
    if (platform::Stage *surface = stage())
        surface->setFrameRate(frameRateFor(_template));
    else
        Clock::instance().setFrameRate(frameRateFor(_template));
    createTemplate(mainNode, subScreens);

    _menuIndex = getMenuIndexByScreenID(_mainScreenID);
    if (!fromBackground) {
        if (platform::Stage *surface = stage())
            surface->dispatchEvent(
                common::MenuEvent(QLatin1String(common::MenuEvent::CHANGE), _menuIndex));
    }
    Q_EMIT mainScreenSelected(_mainScreenID);

    prepareBackground(mainNode);
    setPosition(course::geometry::offset(mainNode));

    const QString section = mainNode.child("Section")
        ? course::values::text(mainNode.child("Section"))
        : course::values::text(mainNode.child("Section_Title"));
    Q_EMIT sectionEntered(section);
    note("setScreenIndex",
         QStringLiteral("main screen %1 (%2)")
             .arg(_mainScreenID,
                  _template ? templateNameFor(_template) : QStringLiteral("plain screen")));
    Q_EMIT mainScreenBuilt();
}

void ScreenNavigator::createTemplate(pugi::xml_node mainNode,
                                     const QList<pugi::xml_node> &subScreens)
{
    const QString name = templateNameFor(_template);
    const pugi::xml_node number = mainNode.child("Template");
    if (name.isEmpty() && number && !course::values::text(number).trimmed().isEmpty()) {
        // The same words as the course check's.
        note("createTemplate",
             QStringLiteral("Template \"%1\" is outside 1-14: screen %2 shows as a plain screen")
                 .arg(course::values::text(number), _mainScreenID));
        _template = 0;
    }
    Screen *screen = name.isEmpty() ? nullptr : TemplateRegistry::create(name);
    if (!name.isEmpty() && !screen) {
        note("createTemplate",
             QStringLiteral("template %1 (%2) is not available; the plain screen shows the screen")
                 .arg(_template)
                 .arg(name));
        // The plain screen lays out its title and body at once, as every plain screen does.
        _template = 0;
    }
    if (screen)
        screen->setTemplateName(name);
    else
        screen = new Screen;
    screen->setNavigator(this);
    screen->setData(mainNode, subScreens);
    // Below the navigator's text and picture layers.
    addChildAt(screen, 0);
    _currentScreen = screen;
}

void ScreenNavigator::prepareBackground(pugi::xml_node screen)
{
    Clock::instance().cancel(_delayTimer);
    _delayTimer = 0;
    media::BackgroundImages *pictures = _room ? _room->backgroundImages() : nullptr;
    if (pictures)
        pictures->hide();
    const QString path = firstChildText(screen, {"Background", "photos"});
    const quint64 build = _build;
    if (pictures && !path.isEmpty() && !path.contains(QLatin1String(".swf"))) {
        _backgroundFor = build;
        // One connection per build; it goes once it has answered.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(pictures, &media::BackgroundImages::imageShown, this,
                              [this, build, connection] {
                                  disconnect(*connection);
                                  if (build == _build && _backgroundFor == build) {
                                      _backgroundFor = 0;
                                      handleRoomAnimation();
                                  }
                              });
        pictures->loadImage(path);
        return;
    }
    _delayTimer = Clock::instance().singleShot(DELAY_MS, this, [this, build] {
        _delayTimer = 0;
        if (build == _build)
            handleRoomAnimation();
    });
}

void ScreenNavigator::handleRoomAnimation()
{
    if (!_currentScreen)
        return;
    setCanGoForward(true);
    _currentScreen->init();
    checkCompletion();
}

void ScreenNavigator::checkCompletion()
{
    const auto course = _room ? _room->xmlData() : nullptr;
    if (!_currentScreen || !_screensList || !course)
        return;
    const int menuPosition = getMenuIndexByScreenID(_mainScreenID) + 1;
    const int finish = course->scorm().getFinishScreen();
    if (menuPosition < finish)
        return;
    note("handleRoomAnimation", QStringLiteral("the course is complete"));
    SCORM::completeLesson();
    // It rises once; the screens after the finish find it in its place.
    if (widgets::ModuleEndPanel *panel = _room->moduleEnd(); panel && !panel->isVisible()) {
        panel->setVisible(true);
        panel->show();
    }
    if (auto *nextButton = nextScreenButton())
        nextButton->setVisible(false);
    setCanGoForward(false);
    if (auto *finish = finishButton())
        finish->setVisible(true);
}

// ---- next, previous, buttons ----

void ScreenNavigator::next()
{
    const auto course = _room ? _room->xmlData() : nullptr;
    if (_delayTimer || !course)
        return;
    const pugi::xml_node item = course->menu().getItem(_menuIndex + 1);
    if (!item || !_screensList)
        return;
    const int position
        = _screensList->getScreenIndexByID(QString::fromUtf8(item.attribute("item_url").value()));
    if (position >= 0)
        setScreenIndex(position);
}

void ScreenNavigator::previous()
{
    const auto course = _room ? _room->xmlData() : nullptr;
    if (_delayTimer || !course)
        return;
    const pugi::xml_node item = course->menu().getItem(_menuIndex - 1);
    if (!item || !_screensList)
        return;
    const int position
        = _screensList->getScreenIndexByID(QString::fromUtf8(item.attribute("item_url").value()));
    if (position >= 0)
        setScreenIndex(position);
}

void ScreenNavigator::navigationClickHandler(Event &event)
{
    setCanGoForward(false);
    if (_room)
        _room->playClickSound();
    View *target = dynamic_cast<View *>(event.currentTarget());
    if (target && target == prevScreenButton()) {
        previous();
    } else if (target && target == nextScreenButton()) {
        target->setVisible(false);
        next();
    }
}

void ScreenNavigator::detachNavigationClickHandler()
{
    if (auto *nextButton = nextScreenButton(); nextButton && _nextClickListener)
        nextButton->removeEventListener(_nextClickListener);
    _nextClickListener = 0;
}

void ScreenNavigator::attachNavigationClickHandler()
{
    detachNavigationClickHandler();
    if (auto *nextButton = nextScreenButton())
        _nextClickListener
            = nextButton->addEventListener(QLatin1String(MouseEvent::CLICK),
                                           [this](Event &event) { navigationClickHandler(event); });
}

void ScreenNavigator::setCanGoBack(bool value)
{
    _canGoBack = value;
    _explicitCanGoBack = value;
    if (auto *prev = prevScreenButton())
        prev->setVisible(value);
}

void ScreenNavigator::setCanGoForward(bool value)
{
    if (!_screensList) {
        _canGoForward = value;
        _explicitCanGoForward = value;
        if (auto *nextButton = nextScreenButton())
            nextButton->setVisible(value);
        placeNextButton();
        return;
    }
    if (!_currentScreen || _curMainScreenIndex == _numMainScreens)
        return;
    if (_mainScreenIndex + 1 < _screensList->length()) {
        _canGoForward = value;
        _explicitCanGoForward = value;
        if (auto *nextButton = nextScreenButton())
            nextButton->setVisible(value);
    }
    placeNextButton();
}

void ScreenNavigator::placeNextButton()
{
    View *nextButton = nextScreenButton();
    if (!nextButton)
        return;
    nextButton->setPosition(QPointF(SCENE_WIDTH - nextButton->width() - paddingRight - x(),
                                    SCENE_HEIGHT - nextButton->height() - paddingBottom - y()));
    if (!_placingButtons)
        Q_EMIT buttonsPlaced();
}

void ScreenNavigator::placeButtons()
{
    _placingButtons = true;
    placeNextButton();
    _placingButtons = false;
    View *nextButton = nextScreenButton();
    if (View *prev = prevScreenButton(); prev && nextButton)
        prev->setPosition(QPointF(nextButton->x() - _navigationButtonsGap, nextButton->y()));
    if (View *finish = finishButton(); finish && nextButton)
        finish->setPosition(nextButton->position());
    Q_EMIT buttonsPlaced();
}

std::pair<int, int> ScreenNavigator::stepOfMainScreen() const
{
    if (!_screensList || _screenIndex < 0 || _mainScreenID.isEmpty())
        return {0, 0};
    const QList<pugi::xml_node> subScreens = _screensList->getSubScreens(_mainScreenID);
    const pugi::xml_node current = _screensList->getScreenNode(_screenIndex);
    const auto at = std::find(subScreens.cbegin(), subScreens.cend(), current);
    const int step = at == subScreens.cend() ? 1 : int(at - subScreens.cbegin()) + 2;
    return {step, int(subScreens.size()) + 1};
}

void ScreenNavigator::placeLikeNextButton(QQuickItem *button) const
{
    View *forward = nextScreenButton();
    QQuickItem *parent = button ? button->parentItem() : nullptr;
    if (!forward || !parent)
        return;
    const QRectF bounds = forward->mapRectToItem(parent, QRectF(0, 0, 1, 1));
    if (forward->scale() != 1) {
        button->setTransformOrigin(QQuickItem::TopLeft);
        button->setScale(bounds.height());
    } else {
        button->setScale(1);
    }
    button->setPosition(bounds.topLeft());
}

void ScreenNavigator::resetScreen()
{
    if (!_screensList || _screenIndex < 0) {
        note("resetScreen", QStringLiteral("no screen entered yet"));
        return;
    }
    const int main = _mainScreenIndex >= 0 ? _mainScreenIndex : _screenIndex;
    setScreenIndex(main, false, false, true);
}

int ScreenNavigator::getMenuIndexByScreenID(const QString &id) const
{
    const auto course = _room ? _room->xmlData() : nullptr;
    if (!course)
        return -1;
    const QString mainId = _screensList ? _screensList->getMainScreenId(id).value_or(id) : id;
    return course->menu().getItemIndex(mainId);
}

// ---- keys ----

void ScreenNavigator::onKey(const platform::KeyboardEvent &event, bool pressed)
{
    // Keys reach every listener of the surface: a room its host keeps out of sight ignores them.
    if (!isVisible())
        return;
    const int key = event.keyCode();
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        if (!(event.shiftKey() || event.ctrlKey()) || (_room && _room->insideTessel()))
            return;
        pressButton(key == Qt::Key_Left ? prevScreenButton() : nextScreenButton(), pressed);
        return;
    }
    if (key == Qt::Key_Delete && pressed && event.ctrlKey() && event.shiftKey()) {
        note("onKey", QStringLiteral("the stored position is cleared"));
        SCORM::setNewLessonLocation(QString(), 0);
        _restore->rememberStoredLocation();
    }
}

void ScreenNavigator::pressButton(View *button, bool pressed)
{
    if (!button)
        return;
    // The events reach the button whether or not it is shown, and whichever handler it has.
    if (pressed) {
        button->dispatchEvent(MouseEvent(QLatin1String(MouseEvent::MOUSE_DOWN)));
        return;
    }
    const QPointer<View> guard(button);
    button->dispatchEvent(MouseEvent(QLatin1String(MouseEvent::ROLL_OUT)));
    if (guard)
        button->dispatchEvent(MouseEvent(QLatin1String(MouseEvent::CLICK)));
}

// ---- what the presentation and the restore do ----

void ScreenNavigator::setTitleAndContent()
{
    if (!_screensList)
        return;
    _screenNode = _screensList->getScreenNode(_screenIndex);
    _presentation->layOut(_screenNode);
}

void ScreenNavigator::onContentMovieLoaded()
{
    _contentMovieLoaded = true;
    setTitleAndContent();
}

void ScreenNavigator::hideContent()
{
    _presentation->stopAndHideVideo();
    _presentation->hideText();
    if (Screen *screen = _currentScreen) {
        _currentScreen = nullptr;
        screen->setParentItem(nullptr);
        screen->deleteLater();
    }
}

} // namespace room
