#include "menu/Navigator.h"
#include "menu/Log.h"
#include "menu/ThumbButton.h"
#include "menu/TouchScroller.h"

#include "media/ThumbsPreloader.h"
#include "platform/Layouts.h"
#include "platform/Log.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"

#include <algorithm>
#include <cmath>

namespace menu {

Navigator::Navigator(QQuickItem *parent)
    : ThumbsView(parent)
{ }

Navigator::~Navigator()
{
    deactivateScroll();
    removeLoadingScreen();
}

Navigator *Navigator::create()
{
    auto *strip = platform::Layouts::create<Navigator>(QLatin1String(LAYOUT));
    if (!strip)
        platform::logDebug(lcMenu(), QStringLiteral("Navigator"), QStringLiteral("create"),
                           QStringLiteral("the layout cannot be made"));
    return strip;
}

QList<CategoriesMenu::Category> Navigator::buildCategories(const PictureList &pictures)
{
    QList<CategoriesMenu::Category> categories;
    if (pictures.isEmpty() || pictures.first().category == Picture::NO_CATEGORY)
        return categories;
    for (int i = 0; i < pictures.size(); ++i) {
        const Picture &picture = pictures.at(i);
        if (i == 0 || picture.category != pictures.at(i - 1).category)
            categories << CategoriesMenu::Category {picture.category,
                                                    picture.screenId.value_or(QString()), i};
    }
    return categories;
}

void Navigator::start(const Setup &setup, platform::View *coordinator, const Options &options)
{
    _options = options;
    if (_options.loadingHost) {
        _loadingScreen
            = media::LoadingScreen::create(QLatin1String(LOADING_TEXT), _options.loadingScreen);
        if (_loadingScreen)
            View::addOnTop(_options.loadingHost, _loadingScreen);
    }
    const auto categories = buildCategories(setup.pictures);
    if (!categories.isEmpty()) {
        QQuickItem *holder = find(QStringLiteral("catHolder"));
        _categories
            = new CategoriesMenu(categories, this, _options.screenIndexOf, holder ? holder : this);
        _categories->setY(-1);
    }
    QQuickItem *mask = find(QStringLiteral("menuMask"));
    _touch = new TouchScroller(mask ? mask : this, thumbsContainer(), this);
    if (QQuickItem *maximize = maximizeBtn()) {
        if (auto *button = qobject_cast<platform::View *>(maximize)) {
            button->addEventListener(QLatin1String(platform::MouseEvent::CLICK),
                                     [this](platform::Event &) {
                                         if (isLoaded())
                                             Q_EMIT maximizeClicked();
                                     });
        }
    }
    ThumbsView::start(setup, coordinator);
}

QQuickItem *Navigator::maximizeBtn() const
{
    return find(QStringLiteral("maximizeBtn"));
}

void Navigator::loadingProgress(double fraction)
{
    if (_loadingScreen && _loadingScreen->preloader())
        _loadingScreen->preloader()->setProgress(fraction);
}

void Navigator::removeLoadingScreen()
{
    if (!_loadingScreen)
        return;
    _loadingScreen->setParentItem(nullptr);
    _loadingScreen->deleteLater();
    _loadingScreen = nullptr;
}

void Navigator::thumbLoaded(ThumbButton *button)
{
    prepareThumb(button);
    if (_options.showSecondMenu)
        addToRow(button);
    button->setPosition(QPointF((thumbsHeight + thumbsMargin) * button->id + 35, 35));
}

void Navigator::allThumbsDone()
{
    layOutRow();
    placeMarker(markerPointFor(button(currentThumb())));
    frameCurrentThumb();
    announceThumbsLoaded();
}

void Navigator::addToRow(ThumbButton *button)
{
    if (!button || button->errorLoading || button->parentItem() == thumbsContainer())
        return;
    View::addOnTop(thumbsContainer(), button);
    if (marker() && marker()->parentItem() == thumbsContainer())
        View::addOnTop(thumbsContainer(), marker());
}

void Navigator::layOutRow()
{
    qreal x = 0;
    for (ThumbButton *button : buttons()) {
        if (button->errorLoading)
            continue;
        const qreal width = button->pictureSize().width();
        button->setX(x + width / 2);
        x += width + thumbsMargin;
    }
}

QPointF Navigator::markerPointFor(const ThumbButton *button) const
{
    const qreal x = button ? button->x() : 0;
    return QPointF(x, thumbsContainer()->height() - 30);
}

void Navigator::onChange(int index)
{
    addToRow(button(index));
    clickThumb(index);
}

void Navigator::onScreenIndexSet(int screenIndex)
{
    if (_categories)
        _categories->setState(screenIndex);
}

void Navigator::gotoCategory(int index)
{
    srollToIndex(index);
    addToRow(button(index));
    clickThumb(index);
}

void Navigator::setCurrentThumb(int index, bool fromGrid)
{
    ThumbsView::setCurrentThumb(index);
    const qreal mask = maskWidth();
    const qreal row = rowWidth();
    if (fromGrid && row > mask && marker())
        setRowX(std::max(-markerPosition().x(), -(row - mask)));
}

qreal Navigator::rowX() const
{
    return _touch ? _touch->rowX() : thumbsContainer()->x();
}

void Navigator::setRowX(qreal x)
{
    if (_touch)
        _touch->setRowX(x);
    else
        thumbsContainer()->setX(x);
}

qreal Navigator::maskWidth() const
{
    QQuickItem *mask = find(QStringLiteral("menuMask"));
    return mask ? mask->width() : width();
}

qreal Navigator::rowWidth() const
{
    // From the row's start: thumbnails keep their laid-out places while the row fills (second
    // menu off), so one reached first far to the right must still scroll into the mask.
    qreal right = 0;
    for (const ThumbButton *button : buttons()) {
        if (isShown(button))
            right = std::max(right, button->x() + button->pictureSize().width() / 2);
    }
    return right;
}

qreal Navigator::clampRowX(qreal x, qreal row) const
{
    const qreal mask = maskWidth();
    return std::clamp(x, std::min<qreal>(mask - row + ROW_INSET, ROW_INSET), qreal(ROW_INSET));
}

void Navigator::srollToIndex(int index)
{
    const ThumbButton *target = button(index);
    if (!target)
        return;
    const qreal row = rowWidth();
    if (maskWidth() > row) {
        setRowX(ROW_INSET);
        return;
    }
    setRowX(clampRowX(-target->x() + target->pictureSize().width() / 2 + ROW_INSET, row));
}

int Navigator::scrollSpeed(qreal x, qreal maskWidth, qreal rowWidth)
{
    if (maskWidth > rowWidth)
        return 0;
    const int w = int(maskWidth + 10);
    const int middle = (w + 10) / 2;
    if (x > middle + 50 && x < w)
        return -std::min(int((middle + 50) / (w - x)), MAX_SCROLL_SPEED);
    if (x > 0 && x < middle - 50)
        return std::min(int((middle + 50) / x), MAX_SCROLL_SPEED);
    return 0;
}

void Navigator::activateScroll()
{
    if (_scrolling)
        return;
    _scrolling = true;
    _openMaskWidth = maskWidth();
    _openRowWidth = rowWidth();
    if (_options.hasPointer) {
        _scrollTimer = platform::Clock::instance().onFrame(this, [this] { scrollThumbs(); });
    } else if (_touch) {
        _touch->attach(QSizeF(_openMaskWidth, navHeight), _openRowWidth);
    }
}

void Navigator::deactivateScroll()
{
    if (!_scrolling)
        return;
    _scrolling = false;
    if (_scrollTimer)
        platform::Clock::instance().cancel(_scrollTimer);
    _scrollTimer = 0;
    if (_touch)
        _touch->detach();
}

void Navigator::scrollThumbs()
{
    if (_openMaskWidth > _openRowWidth) {
        setRowX(ROW_INSET);
        return;
    }
    platform::Stage *surface = stage();
    if (!surface)
        return;
    const qreal x = mapFromItem(surface, surface->pointerPosition()).x();
    const int speed = scrollSpeed(x, _openMaskWidth, _openRowWidth);
    const qreal next = rowX() + speed;
    setRowX(std::clamp(next, _openMaskWidth - _openRowWidth + ROW_INSET, qreal(ROW_INSET)));
}

void Navigator::onRemovedFromStage()
{
    deactivateScroll();
    ThumbsView::onRemovedFromStage();
}

} // namespace menu
