#include "widgets/ModuleEndPanel.h"
#include "widgets/DropDownPanel.h"

#include "platform/MovieButton.h"
#include "platform/Tween.h"
#include "widgets/Button.h"

#include <algorithm>

namespace widgets {

using platform::Clock;
using platform::Tween;

namespace {
// The buttons shown inside item, in the coordinates of `to`.
void collectButtons(QQuickItem *item, const QQuickItem *to, QList<QRectF> &buttons)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    if (qobject_cast<Button *>(item) || qobject_cast<platform::MovieButton *>(item)) {
        buttons << to->mapRectFromItem(item, item->boundingRect());
        return;
    }
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        collectButtons(child, to, buttons);
}

// A panel that would stand on a button stands above it; that may put it on another one, and so
// on, a few times at most.
constexpr int MAX_LIFTS = 8;
} // namespace

ModuleEndPanel::ModuleEndPanel(QQuickItem *parent)
    : View(parent)
{
    connect(this, &QQuickItem::visibleChanged, this, &ModuleEndPanel::followVisibility);
}

ModuleEndPanel::~ModuleEndPanel()
{
    if (_keepClearTimer)
        Clock::instance().cancel(_keepClearTimer);
}

DropDownPanel *ModuleEndPanel::endPanel() const
{
    return find<DropDownPanel>(QStringLiteral("endPanel"));
}

void ModuleEndPanel::componentComplete()
{
    View::componentComplete();
    setScrollRect(QRectF(0, 0, width(), height()));
    setVisible(false);
    if (DropDownPanel *inner = endPanel())
        inner->rollOutHandler();
}

void ModuleEndPanel::show(bool now)
{
    const DropDownPanel *inner = endPanel();
    const qreal innerHeight = inner ? inner->height() : height();
    const QRectF target(0, 0, scrollRect().width(), innerHeight);
    if (now) {
        Tween::kill(this);
        setScrollRect(target);
        return;
    }
    // From just below its box, so the panel rises into place.
    setScrollRect(QRectF(0, -innerHeight, target.width(), innerHeight));
    Tween::to(this, animationSpeed, {{QStringLiteral("scrollRect"), target}}, ease);
}

void ModuleEndPanel::setPlace(const QPointF &place)
{
    _place = place;
    keepClear();
}

void ModuleEndPanel::keepClearOf(const QList<QQuickItem *> &areas)
{
    _areas.clear();
    for (QQuickItem *area : areas) {
        if (area)
            _areas << area;
    }
    keepClear();
}

QRectF ModuleEndPanel::tabRect() const
{
    const DropDownPanel *inner = endPanel();
    if (!inner)
        return {};
    // Closed, the inner panel shows the part of itself that its collapse window holds, shifted
    // to where that window stands; the panel has risen, its own window at its top.
    const QRectF window = inner->scrollRectStates()
                              .value(inner->direction())
                              .value(QLatin1String(DropDownPanel::COLLAPSE))
                              .rectangle;
    const QRectF shown = window.intersected(QRectF(0, 0, inner->width(), inner->height()));
    const QPointF at = position() + inner->position() + shown.topLeft() - window.topLeft();
    return QRectF(at, shown.size());
}

void ModuleEndPanel::keepClear()
{
    qreal lift = 0;
    if (isVisible() && parentItem()) {
        QList<QRectF> buttons;
        for (const QPointer<QQuickItem> &area : std::as_const(_areas)) {
            if (area)
                collectButtons(area, parentItem(), buttons);
        }
        const QRectF tab = tabRect().translated(_place - position());
        for (int round = 0; round < MAX_LIFTS; ++round) {
            const QRectF below = tab.translated(0, -lift).adjusted(0, 0, 0, BUTTON_GAP);
            qreal needed = lift;
            for (const QRectF &button : std::as_const(buttons)) {
                if (button.intersects(below))
                    needed = std::max(needed, tab.bottom() + BUTTON_GAP - button.top());
            }
            if (needed == lift)
                break;
            lift = needed;
        }
    }
    setPosition(_place - QPointF(0, lift));
}

void ModuleEndPanel::followVisibility()
{
    if (_keepClearTimer)
        Clock::instance().cancel(_keepClearTimer);
    _keepClearTimer = 0;
    if (!isVisible())
        return;
    keepClear();
    _keepClearTimer = Clock::instance().repeating(KEEP_CLEAR_MS, this, [this] { keepClear(); });
}

} // namespace widgets
