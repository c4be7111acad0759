#include "menu/MainApplication.h"
#include "menu/FastNavigator.h"
#include "menu/Log.h"
#include "menu/Navigator.h"
#include "menu/ThumbButton.h"
#include "menu/XMLLoader.h"

#include "common/events/MenuEvent.h"
#include "media/ThumbsPreloader.h"
#include "platform/Log.h"
#include "platform/MouseEvent.h"
#include "platform/MovieClip.h"
#include "platform/ShapeView.h"
#include "platform/Stage.h"
#include "platform/Tween.h"

namespace menu {

using platform::Tween;

namespace {
const QString Y = QStringLiteral("y");
const QString ALPHA = QStringLiteral("opacity");
} // namespace

MainApplication::MainApplication(QQuickItem *parent)
    : View(parent)
{
    setObjectName(QStringLiteral("menu"));
    setSize(QSizeF(ORIGINAL_WIDTH, ORIGINAL_HEIGHT));
}

MainApplication::~MainApplication()
{
    stopWatch();
    delete _navigator;
    delete _fastNavigator;
    delete _shade.data();
}

QQuickItem *MainApplication::topLevel() const
{
    QQuickItem *parent = parentItem();
    return parent && parent->parentItem() ? parent->parentItem() : parent;
}

platform::View *MainApplication::coordinator() const
{
    return qobject_cast<platform::View *>(parentItem());
}

platform::MovieClip *MainApplication::fastMenuBtn() const
{
    QQuickItem *top = topLevel();
    return top
        ? qobject_cast<platform::MovieClip *>(View::findItem(top, QLatin1String(FAST_MENU_BUTTON)))
        : nullptr;
}

void MainApplication::onAddedToStage()
{
    if (auto *surface = stage()) {
        // Loading screens made while the menu runs line up with its scene.
        media::ThumbsPreloader::setStageCorrection(mapToItem(surface, QPointF(0, 0)));
        if (_resizeStage != surface) {
            _resizeStage = surface;
            _resizeListener = surface->addEventListener(QLatin1String(platform::Stage::RESIZE),
                                                        [this](platform::Event &) { onResize(); });
        }
    }
    if (_started)
        return;
    _started = true;
    initApp();
}

void MainApplication::initApp()
{
    _xml = new XMLLoader(this);
    connect(_xml, &XMLLoader::xmlParsed, this, &MainApplication::handleXMLLoaded);
    _xml->parse(_data);
}

void MainApplication::handleXMLLoaded()
{
    _navigator = Navigator::create();
    if (!_navigator) {
        // Without a strip there are no thumbnails to wait for: the course starts all the same.
        if (platform::View *target = coordinator())
            target->dispatchEvent(
                common::MenuEvent(QLatin1String(common::MenuEvent::THUMBS_LOADED)));
        return;
    }
    _navigator->setParent(this);
    _navigator->setObjectName(QStringLiteral("menuStrip"));
    _navigator->setOpacity(0);
    _navigator->setPictureLookup([this](int menuPosition) { return pictureOf(menuPosition); });
    connect(_navigator, &ThumbsView::thumbsLoaded, this,
            [this] { handleThumbsLoaded(_navigator); });
    connect(_navigator, &ThumbsView::thumbClicked, this, [this] { gotoPicture(_navigator); });
    connect(_navigator, &Navigator::maximizeClicked, this, &MainApplication::fastMenuBtnClick);
    Navigator::Options options;
    options.loadingHost = this;
    options.loadingScreen = _loadingConfig;
    options.showSecondMenu = _showSecondMenu;
    options.hasPointer = platform::Stage::hasPointer();
    options.screenIndexOf = _screenIndexOf;
    const XMLLoader::Options &folders = _xml->options();
    _navigator->start({folders.imagesFolder, folders.thumbsFolder, _xml->pictures()}, coordinator(),
                      options);
}

void MainApplication::handleThumbsLoaded(ThumbsView *view)
{
    if (view == _navigator)
        showStrip();
    else if (view == _fastNavigator)
        showGrid();
}

void MainApplication::showStrip()
{
    QQuickItem *top = topLevel();
    if (!top || !_navigator)
        return;
    View::addOnTop(top, _navigator);
    _navigator->setPosition(QPointF(STRIP_X, STRIP_START_Y));
    _navigator->setOpacity(STRIP_CLOSED_ALPHA);
    if (!_insideTessel) {
        Tween::to(_navigator, 1, {{Y, STRIP_CLOSED_Y}}, QEasingCurve::OutQuad);
    } else {
        Tween::to(_navigator, 1, {{ALPHA, 1}, {Y, STRIP_OPEN_Y}}, QEasingCurve::OutQuad);
    }
    startWatch();
    if (QQuickItem *maximize = _navigator->maximizeBtn())
        maximize->setVisible(_showSecondMenu);
    if (!_showSecondMenu)
        return;
    _fastNavigator = FastNavigator::create();
    if (!_fastNavigator)
        return;
    _fastNavigator->setParent(this);
    _fastNavigator->setObjectName(QStringLiteral("quickMenu"));
    _fastNavigator->setPictureLookup([this](int menuPosition) { return pictureOf(menuPosition); });
    connect(_fastNavigator, &ThumbsView::thumbsLoaded, this,
            [this] { handleThumbsLoaded(_fastNavigator); });
    connect(_fastNavigator, &ThumbsView::thumbClicked, this,
            [this] { gotoPicture(_fastNavigator); });
    connect(_fastNavigator, &FastNavigator::closeClicked, this, &MainApplication::hideQuickMenu);
    const XMLLoader::Options &folders = _xml->options();
    _fastNavigator->start({folders.imagesFolder, folders.thumbsFolder, _xml->pictures()},
                          coordinator());
}

void MainApplication::showGrid()
{
    QQuickItem *top = topLevel();
    if (!top || !_fastNavigator)
        return;
    if (!_shade) {
        auto *shade = new platform::RectangleShape(top);
        shade->setObjectName(QStringLiteral("quickMenuShade"));
        shade->setSize(QSizeF(ORIGINAL_WIDTH, ORIGINAL_HEIGHT));
        shade->setFillColor(QColor(0x0b, 0x12, 0x20));
        shade->setOpacity(0);
        shade->setVisible(false);
        shade->addEventListener(QLatin1String(platform::MouseEvent::CLICK),
                                [this](platform::Event &) { hideQuickMenu(); });
        _shade = shade;
    }
    View::addOnTop(top, _shade);
    View::addOnTop(top, _fastNavigator);
    _fastNavigator->setPosition(QPointF(GRID_X, GRID_CLOSED_Y));
    if (platform::MovieClip *button = fastMenuBtn()) {
        button->gotoAndStop(QStringLiteral("off"));
        button->setVisible(true);
        button->setHandCursor(true);
        if (!_fastMenuListener) {
            _fastMenuListener
                = button->addEventListener(QLatin1String(platform::MouseEvent::CLICK),
                                           [this](platform::Event &) { fastMenuBtnClick(); });
        }
    }
}

void MainApplication::gotoPicture(ThumbsView *from)
{
    const int index = from->currentThumb();
    if (_navigator && _fastNavigator) {
        if (from == _navigator) {
            _fastNavigator->setCurrentThumb(index);
        } else {
            _navigator->setCurrentThumb(index, true);
            hideQuickMenu();
        }
    }
    if (isOnStage())
        dispatchEvent(
            common::MenuEvent(QLatin1String(common::MenuEvent::SELECT), menuPositionOf(index)));
}

int MainApplication::menuPositionOf(int picture) const
{
    return _menuPositions.isEmpty() ? picture : _menuPositions.value(picture, -1);
}

int MainApplication::pictureOf(int menuPosition) const
{
    return _menuPositions.isEmpty() ? menuPosition : int(_menuPositions.indexOf(menuPosition));
}

void MainApplication::showCurrent(int menuPosition)
{
    const int picture = pictureOf(menuPosition);
    const std::initializer_list<ThumbsView *> views = {_navigator, _fastNavigator};
    for (ThumbsView *view : views) {
        if (!view)
            continue;
        if (view->button(picture))
            view->setCurrentThumb(picture);
        else
            view->clearCurrentThumb();
    }
}

void MainApplication::srollMenuToIndex(int index)
{
    if (_navigator)
        _navigator->srollToIndex(pictureOf(index));
}

// ---- the strip's open/close watch ----

void MainApplication::startWatch()
{
    if (_watch)
        return;
    _watch = platform::Clock::instance().onFrame(this, [this] { checkInterface(); });
}

void MainApplication::stopWatch()
{
    if (_watch)
        platform::Clock::instance().cancel(_watch);
    _watch = 0;
}

void MainApplication::checkInterface()
{
    platform::Stage *surface = stage();
    if (!surface || !_navigator)
        return;
    const qreal y = mapFromItem(surface, surface->pointerPosition()).y();
    const qreal height = Navigator::navHeight;
    if (!_open && y > ORIGINAL_HEIGHT - height / 4) {
        _open = true;
        _navigator->activateScroll();
        if (!_insideTessel) {
            Tween::kill(_navigator);
            Tween::to(_navigator, 1, {{ALPHA, 1}, {Y, STRIP_OPEN_Y}}, QEasingCurve::OutQuad);
        }
    } else if (_open && y < ORIGINAL_HEIGHT - height + 20) {
        _open = false;
        _navigator->deactivateScroll();
        if (!_insideTessel) {
            Tween::kill(_navigator);
            Tween::to(_navigator, 0.6, {{ALPHA, STRIP_CLOSED_ALPHA}, {Y, STRIP_CLOSED_Y}},
                      QEasingCurve::OutQuad);
        }
    }
}

void MainApplication::closeStrip()
{
    if (!_navigator)
        return;
    _open = false;
    _navigator->deactivateScroll();
    Tween::kill(_navigator);
    Tween::to(_navigator, 0.6, {{ALPHA, STRIP_CLOSED_ALPHA}, {Y, STRIP_CLOSED_Y}},
              QEasingCurve::OutQuad);
}

void MainApplication::onResize()
{
    if (_insideTessel || !_navigator || !_navigator->parentItem())
        return;
    Tween::kill(_navigator);
    _navigator->setPosition(QPointF(STRIP_X, STRIP_START_Y));
    _navigator->setOpacity(STRIP_CLOSED_ALPHA);
}

// ---- the quick grid ----

void MainApplication::markThumb(int menuPosition, bool visited, bool done)
{
    for (ThumbsView *view : {static_cast<ThumbsView *>(_navigator.data()),
                             static_cast<ThumbsView *>(_fastNavigator.data())}) {
        if (!view)
            continue;
        for (ThumbButton *button : view->buttons()) {
            if (menuPositionOf(button->id) == menuPosition)
                button->setMarks(visited, done);
        }
    }
}

void MainApplication::fastMenuBtnClick()
{
    showQuickMenu();
}

void MainApplication::showQuickMenu()
{
    if (!_fastNavigator || !_fastNavigator->isLoaded())
        return;
    _quickMenuOpen = true;
    if (platform::MovieClip *button = fastMenuBtn())
        button->gotoAndStop(QStringLiteral("on"));
    stopWatch();
    closeStrip();
    Tween::to(_fastNavigator, 0.5, {{Y, GRID_OPEN_Y}}, QEasingCurve::OutQuad);
    if (_shade) {
        _shade->setVisible(true);
        Tween::to(_shade, 0.5, {{ALPHA, SHADE_ALPHA}}, QEasingCurve::OutQuad);
    }
}

void MainApplication::hideQuickMenu()
{
    _quickMenuOpen = false;
    if (platform::MovieClip *button = fastMenuBtn())
        button->gotoAndStop(QStringLiteral("off"));
    if (_insideTessel && _navigator)
        Tween::to(_navigator, 1, {{ALPHA, 1}, {Y, STRIP_OPEN_Y}}, QEasingCurve::OutQuad);
    startWatch();
    if (_fastNavigator)
        Tween::to(_fastNavigator, 0.5, {{Y, GRID_CLOSED_Y}}, QEasingCurve::OutQuad);
    if (_shade) {
        Tween::to(_shade, 0.5, {{ALPHA, 0.0}}, QEasingCurve::OutQuad, 0, [shade = _shade] {
            if (shade)
                shade->setVisible(false);
        });
    }
}

void MainApplication::onRemovedFromStage()
{
    stopWatch();
    if (auto *surface = qobject_cast<platform::Stage *>(_resizeStage.data()))
        surface->removeEventListener(_resizeListener);
    _resizeStage = nullptr;
    _resizeListener = 0;
    media::ThumbsPreloader::setStageCorrection({});
}

} // namespace menu
