#include "menu/FastNavigator.h"
#include "menu/Log.h"
#include "menu/ThumbButton.h"

#include "platform/Layouts.h"
#include "platform/Log.h"
#include "platform/MouseEvent.h"
#include "platform/ShapeView.h"
#include "widgets/BasicClipScroller2.h"
#include "widgets/Dragable2.h"

namespace menu {

namespace {
// Takes the pointer over its whole box, drawn or not, and reacts to nothing itself: what it takes
// goes on to the view it lies in.
class ScrollCover final : public platform::RectangleShape
{
public:
    using RectangleShape::RectangleShape;

protected:
    bool hitsOwnContent(const QPointF &point) const override
    {
        return QRectF(0, 0, width(), height()).contains(point);
    }
};
} // namespace

FastNavigator::FastNavigator(QQuickItem *parent)
    : ThumbsView(parent)
{ }

FastNavigator::~FastNavigator() = default;

FastNavigator *FastNavigator::create()
{
    auto *grid = platform::Layouts::create<FastNavigator>(QLatin1String(LAYOUT));
    if (!grid)
        platform::logDebug(lcMenu(), QStringLiteral("FastNavigator"), QStringLiteral("create"),
                           QStringLiteral("the layout cannot be made"));
    return grid;
}

void FastNavigator::start(const Setup &setup, platform::View *coordinator)
{
    if (auto *close = qobject_cast<platform::View *>(closeBtn())) {
        close->addEventListener(QLatin1String(platform::MouseEvent::CLICK),
                                [this](platform::Event &) { Q_EMIT closeClicked(); });
    }
    ThumbsView::start(setup, coordinator);
}

QQuickItem *FastNavigator::closeBtn() const
{
    return find(QStringLiteral("closeBtn"));
}

QPointF FastNavigator::cellPosition(int n)
{
    const int column = n % COLUMNS;
    const int row = n / COLUMNS;
    return QPointF(COLUMN_STEP * column + FIRST_COLUMN_X, ROW_STEP * row + FIRST_ROW_Y);
}

void FastNavigator::thumbLoaded(ThumbButton *button)
{
    prepareThumb(button);
    button->setLabelPlace(ThumbButton::LabelPlace::Under);
    View::addOnTop(thumbsContainer(), button);
    button->setPosition(cellPosition(_cells++));
}

QPointF FastNavigator::markerPointFor(const ThumbButton *button) const
{
    if (!button)
        return {};
    return QPointF(button->x(), button->y() + thumbsHeight / 2.0 + LABEL_BAND + MARKER_HEIGHT);
}

void FastNavigator::allThumbsDone()
{
    placeMarker(markerPointFor(button(currentThumb())));
    frameCurrentThumb();
    setUpScrolling();
    announceThumbsLoaded();
}

void FastNavigator::setUpScrolling()
{
    QQuickItem *content = thumbsContainer();
    QQuickItem *mask = find(QStringLiteral("mask_mc"));
    QQuickItem *handle = find(QStringLiteral("scroller_mc"));
    const int rows = (_cells + COLUMNS - 1) / COLUMNS;
    const qreal contentHeight = rows > 0 ? ROW_STEP * (rows - 1) + FIRST_ROW_Y + thumbsHeight / 2.0
            + LABEL_BAND + thumbsBorder + MARKER_HEIGHT
                                         : 0;
    content->setHeight(contentHeight);
    _scrollable = mask && contentHeight > mask->height();
    if (handle)
        handle->setVisible(_scrollable);
    if (!_scrollable) {
        fitToContent(contentHeight);
        return;
    }
    // Wheel notches anywhere over the content, between the thumbnails too: the see-through
    // cover takes them for the content, under the thumbnails.
    auto *cover = new ScrollCover(content);
    cover->setObjectName(QStringLiteral("scrollCover"));
    cover->setSize(QSizeF(content->width(), contentHeight));
    cover->setFillColor(QColor(255, 0, 0, 0));
    cover->stackBefore(content->childItems().constFirst());
    auto *contentView = qobject_cast<platform::View *>(content);
    if (!contentView || !handle) {
        platform::logDebug(lcMenu(), logName(), QStringLiteral("setUpScrolling"),
                           QStringLiteral("the layout has no content view or scroller"));
        return;
    }
    _scroller = new widgets::BasicClipScroller2(
        contentView, mask, new widgets::Dragable2(handle, this), nullptr, this);
    _scroller->setWheelStep(WHEEL_STEP);
    _scroller->enable();
}

void FastNavigator::fitToContent(qreal contentHeight)
{
    // A short grid gets a shorter panel rather than an empty well under its thumbnails.
    QQuickItem *mask = find(QStringLiteral("mask_mc"));
    if (!mask)
        return;
    const qreal shrink = mask->height() - std::max<qreal>(contentHeight + FIT_MARGIN, ROW_STEP);
    if (shrink <= 0)
        return;
    for (const char *name : {"mask_mc", "well", "panel", "scroller_mc"}) {
        if (QQuickItem *part = find(QLatin1String(name)))
            part->setHeight(part->height() - shrink);
    }
    setHeight(height() - shrink);
}

void FastNavigator::onChange(int index)
{
    clickThumb(index);
}

} // namespace menu
