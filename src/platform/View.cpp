#include "platform/View.h"
#include "platform/CourseReach.h"

#include "platform/Log.h"
#include "platform/MouseEvent.h"
#include "platform/MovieClip.h"
#include "platform/ScriptWatchdog.h"
#include "platform/Stage.h"
#include "platform/TextField.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMatrix4x4>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QWheelEvent>
#include <QtQml/qqml.h>

#include <deque>

namespace platform {

namespace {

// The views under the pointer, innermost first. Qt gives hover only to the innermost item, so
// roll-over and roll-out of the views around it are worked out here: a view is rolled out only
// when the pointer leaves it and everything inside it, as a learner would expect.
class HoverTracker
{
public:
    static HoverTracker &instance()
    {
        static HoverTracker tracker;
        return tracker;
    }

    void entered(View *view, const QPointF &scenePosition, Qt::KeyboardModifiers modifiers)
    {
        // An outer view told of the pointer after an inner one that it has not left: the inner
        // one keeps it.
        if (!_leavePending && !_chain.isEmpty() && _chain.first() != view && _chain.contains(view))
            return;
        _leavePending = false;
        QList<QPointer<View>> chain;
        for (QQuickItem *item = view; item; item = item->parentItem()) {
            if (auto *v = qobject_cast<View *>(item))
                chain.append(v);
        }
        update(chain, scenePosition, modifiers);
    }

    void left(View *view, const QPointF &scenePosition, Qt::KeyboardModifiers modifiers)
    {
        // Qt Quick may tell an outer view that the pointer left it as it enters a view inside
        // it: the pointer is still on the inner view, and so on the outer one.
        if (!_chain.isEmpty() && _chain.first() != view && _chain.contains(view))
            return;
        // Another view may be entered by the same pointer move; only then is it known what
        // the pointer really left.
        _leavePending = true;
        _position = scenePosition;
        _modifiers = modifiers;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this] {
                if (_leavePending) {
                    _leavePending = false;
                    update({}, _position, _modifiers);
                }
            },
            Qt::QueuedConnection);
    }

    void forget(View *view) { _chain.removeAll(view); }

private:
    void update(const QList<QPointer<View>> &chain, const QPointF &scenePosition,
                Qt::KeyboardModifiers modifiers)
    {
        const QList<QPointer<View>> old = _chain;
        _chain = chain;
        for (const auto &view : old) {
            if (view && !chain.contains(view))
                view->rollOut(view->mapFromScene(scenePosition), modifiers);
        }
        for (qsizetype i = chain.size() - 1; i >= 0; --i) {
            const auto &view = chain.at(i);
            if (view && !old.contains(view))
                view->rollOver(view->mapFromScene(scenePosition), modifiers);
        }
    }

    QList<QPointer<View>> _chain;
    bool _leavePending = false;
    QPointF _position;
    Qt::KeyboardModifiers _modifiers;
};

// Shifts a view's drawing by the offset of its visible window.
class WindowShift : public QQuickTransform
{
public:
    using QQuickTransform::QQuickTransform;

    void setOffset(const QPointF &offset)
    {
        if (offset == _offset)
            return;
        _offset = offset;
        update();
    }
    void applyTo(QMatrix4x4 *matrix) const override
    {
        matrix->translate(float(-_offset.x()), float(-_offset.y()));
    }

private:
    QPointF _offset;
};

} // namespace

View::View(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Made inside a window: Qt told the item before it was a view, so leaving is noticed here.
    _onStage = window() != nullptr;
    refreshPointer();
}

View::~View()
{
    HoverTracker::instance().forget(this);
    releaseMask();
}

void View::rollOver(const QPointF &localPosition, Qt::KeyboardModifiers modifiers)
{
    dispatchMouse(QLatin1String(MouseEvent::ROLL_OVER), localPosition, modifiers);
}

void View::rollOut(const QPointF &localPosition, Qt::KeyboardModifiers modifiers)
{
    dispatchMouse(QLatin1String(MouseEvent::ROLL_OUT), localPosition, modifiers);
}

QQuickItem *View::childItem(const QString &name) const
{
    const auto children = childItems();
    for (QQuickItem *item : children) {
        if (item->objectName() == name)
            return item;
    }
    return nullptr;
}

QQuickItem *View::findItem(const QQuickItem *root, const QString &path)
{
    const QStringList names = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    auto *current = const_cast<QQuickItem *>(root);
    for (const QString &name : names) {
        QQuickItem *found = nullptr;
        std::deque<QQuickItem *> queue(current->childItems().cbegin(),
                                       current->childItems().cend());
        while (!queue.empty() && !found) {
            QQuickItem *item = queue.front();
            queue.pop_front();
            if (item->objectName() == name) {
                found = item;
                break;
            }
            const auto children = item->childItems();
            queue.insert(queue.end(), children.cbegin(), children.cend());
        }
        if (!found)
            return nullptr;
        current = found;
    }
    return current == root ? nullptr : current;
}

void View::addOnTop(QQuickItem *parent, QQuickItem *item)
{
    if (!item)
        return;
    item->setParentItem(parent);
    const auto children = parent ? parent->childItems() : QList<QQuickItem *>();
    if (children.size() > 1 && children.last() != item)
        item->stackAfter(children.last());
}

void View::addChildAt(QQuickItem *item, int index)
{
    if (!item)
        return;
    item->setParentItem(this);
    const auto children = childItems();
    if (index >= 0 && index < children.size() && children.at(index) != item)
        item->stackBefore(children.at(index));
}

void View::removeChild(QQuickItem *item)
{
    if (item && item->parentItem() == this)
        item->setParentItem(nullptr);
}

Stage *View::stage() const
{
    return Stage::of(this);
}

void View::setHandCursor(bool on)
{
    if (_handCursor == on)
        return;
    _handCursor = on;
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    Q_EMIT handCursorChanged();
}

void View::setIgnoresPointer(bool ignores)
{
    if (_ignoresPointer == ignores)
        return;
    _ignoresPointer = ignores;
    setInsideOneTarget(_insideOneTarget, true);
    Q_EMIT ignoresPointerChanged();
}

void View::setChildrenIgnorePointer(bool ignore)
{
    if (_childrenIgnorePointer == ignore)
        return;
    _childrenIgnorePointer = ignore;
    setInsideOneTarget(_insideOneTarget, true);
    Q_EMIT childrenIgnorePointerChanged();
}

void View::refreshPointer()
{
    bool inside = false;
    for (QQuickItem *item = parentItem(); item; item = item->parentItem()) {
        if (auto *view = qobject_cast<View *>(item)) {
            inside = view->_insideOneTarget || view->_childrenIgnorePointer;
            break;
        }
    }
    setInsideOneTarget(inside, true);
}

void View::setInsideOneTarget(bool inside, bool force)
{
    // A view whose state holds has its whole inside up to date already.
    if (!force && inside == _insideOneTarget)
        return;
    _insideOneTarget = inside;
    const bool takes = takesPointer();
    setAcceptedMouseButtons(takes ? Qt::LeftButton : Qt::NoButton);
    setAcceptHoverEvents(takes);
    const auto children = childItems();
    for (QQuickItem *child : children)
        refreshBelow(child, takes && !_childrenIgnorePointer, inside || _childrenIgnorePointer);
}

namespace {
// What a plain item accepted before the view it draws for stopped taking the pointer.
constexpr char SAVED_POINTER[] = "_lecternPointerButtons";
constexpr char SAVED_HOVER[] = "_lecternPointerHover";
} // namespace

void View::refreshBelow(QQuickItem *item, bool plainTakes, bool inside)
{
    if (auto *view = qobject_cast<View *>(item)) {
        view->setInsideOneTarget(inside, false);
        return;
    }
    const QVariant saved = item->property(SAVED_POINTER);
    if (!plainTakes && !saved.isValid()) {
        item->setProperty(SAVED_POINTER, int(item->acceptedMouseButtons()));
        item->setProperty(SAVED_HOVER, item->acceptHoverEvents());
        item->setAcceptedMouseButtons(Qt::NoButton);
        item->setAcceptHoverEvents(false);
    } else if (plainTakes && saved.isValid()) {
        item->setAcceptedMouseButtons(Qt::MouseButtons(saved.toInt()));
        item->setAcceptHoverEvents(item->property(SAVED_HOVER).toBool());
        item->setProperty(SAVED_POINTER, QVariant());
        item->setProperty(SAVED_HOVER, QVariant());
    }
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        refreshBelow(child, plainTakes, inside);
}

namespace {
// Qt Quick's Accessible attached object of an item, made when missing; null when Qt Quick
// offers none.
QObject *accessibleOf(QQuickItem *item)
{
    static const QMetaObject *meta = [] {
        const QMetaType type = QMetaType::fromName("QQuickAccessibleAttached*");
        return type.isValid() ? type.metaObject() : nullptr;
    }();
    if (!meta)
        return nullptr;
    return qmlAttachedPropertiesObject(item, qmlAttachedPropertiesFunction(nullptr, meta), true);
}
} // namespace

void View::setAccessibleName(const QString &name)
{
    if (_accessibleName == name)
        return;
    _accessibleName = name;
    applyAccessibility();
    Q_EMIT accessibilityChanged();
}

void View::setAccessibleDescription(const QString &description)
{
    if (_accessibleDescription == description)
        return;
    _accessibleDescription = description;
    applyAccessibility();
    Q_EMIT accessibilityChanged();
}

void View::setTabIndex(int index)
{
    if (_tabIndex == index)
        return;
    _tabIndex = index;
    Q_EMIT tabIndexChanged();
}

void View::applyAccessibility()
{
    if (QObject *accessible = accessibleOf(this)) {
        accessible->setProperty("name", _accessibleName);
        accessible->setProperty("description", _accessibleDescription);
    }
}

void View::snapshot(std::function<void(const QImage &)> done, const QSize &size)
{
    if (!window() || width() <= 0 || height() <= 0) {
        done(QImage());
        return;
    }
    const QSharedPointer<QQuickItemGrabResult> result = grabToImage(size);
    if (!result) {
        done(QImage());
        return;
    }
    connect(result.data(), &QQuickItemGrabResult::ready, this,
            [result, done = std::move(done)] { done(result->image()); });
}

void View::dispatch(const QString &type, const QVariantMap &payload)
{
    Event event(type, true, false, payload);
    dispatchEvent(event);
}

void View::setScrollRect(const QRectF &window)
{
    if (window == _scrollRect && window.isNull() == _scrollRect.isNull())
        return;
    _scrollRect = window;
    if (!_scrollShift && !window.isNull()) {
        _scrollShift = new WindowShift(this);
        _scrollShift->appendToItem(this);
    }
    if (_scrollShift)
        static_cast<WindowShift *>(_scrollShift)->setOffset(window.topLeft());
    applyClip();
    Q_EMIT scrollRectChanged();
}

void View::setMask(QQuickItem *mask)
{
    if (mask == _mask || mask == this)
        return;
    releaseMask();
    _mask = mask;
    if (mask) {
        _maskOpacity = mask->opacity();
        mask->setOpacity(0);
        if (auto *view = qobject_cast<View *>(mask)) {
            _maskIgnoredPointer = view->ignoresPointer();
            view->setIgnoresPointer(true);
        }
        for (QQuickItem *item : {mask, static_cast<QQuickItem *>(this)}) {
            _maskConnections << connect(item, &QQuickItem::xChanged, this, &View::applyClip)
                             << connect(item, &QQuickItem::yChanged, this, &View::applyClip);
        }
        _maskConnections << connect(mask, &QQuickItem::widthChanged, this, &View::applyClip)
                         << connect(mask, &QQuickItem::heightChanged, this, &View::applyClip)
                         << connect(mask, &QObject::destroyed, this, &View::applyClip);
    }
    applyClip();
}

// The mask is drawn and hit again as it was before it masked.
void View::releaseMask()
{
    for (const auto &connection : std::as_const(_maskConnections))
        disconnect(connection);
    _maskConnections.clear();
    if (_mask) {
        _mask->setOpacity(_maskOpacity);
        if (auto *view = qobject_cast<View *>(_mask.data()))
            view->setIgnoresPointer(_maskIgnoredPointer);
    }
    _mask = nullptr;
}

QRectF View::clipRect() const
{
    if (!_mask)
        return _scrollRect.isNull() ? QQuickItem::clipRect() : _scrollRect;
    // A mask clips to its own box, whatever the view's size.
    const QRectF masked = mapRectFromItem(_mask, QRectF(0, 0, _mask->width(), _mask->height()));
    return _scrollRect.isNull() ? masked : masked.intersected(_scrollRect);
}

void View::applyClip()
{
    const bool clipped = isClipped();
    const QRectF area = clipped ? clipRect() : QRectF();
    if (clipped && clip() && area != _appliedClip) {
        // Qt Quick reads clipRect() again only when the item's size changes: change it and put
        // it back, unseen (geometryChange() passes neither change on), so that nothing lays
        // itself out for it.
        const qreal w = width();
        _applyingClip = true;
        setWidth(w + 1);
        setWidth(w);
        _applyingClip = false;
        showTextInView(this);
    }
    _appliedClip = area;
    // A clip the layout set itself stays when the window and the mask go.
    if (clipped && !clip()) {
        _clipForWindow = true;
        setClip(true);
    } else if (!clipped && _clipForWindow) {
        _clipForWindow = false;
        setClip(false);
    }
}

// The text fields inside a view whose clip moved show what is in view now.
void View::showTextInView(QQuickItem *item)
{
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (auto *field = qobject_cast<TextField *>(child))
            field->showTextInView();
        showTextInView(child);
    }
}

void View::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    if (_applyingClip)
        return;
    QQuickItem::geometryChange(newGeometry, oldGeometry);
}

QRectF View::targetRect() const
{
    const QRectF box(0, 0, width(), height());
    const Stage *stage = _tabIndex >= 0 ? Stage::of(this) : nullptr;
    const qreal minimum = stage ? stage->minimumTarget() : 0;
    if (minimum <= 0 || box.isEmpty())
        return box;
    const QRectF shown = mapRectToScene(box);
    const qreal growX = std::max(0.0, minimum / (shown.width() / box.width()) - box.width()) / 2;
    const qreal growY = std::max(0.0, minimum / (shown.height() / box.height()) - box.height()) / 2;
    return box.adjusted(-growX, -growY, growX, growY);
}

bool View::contains(const QPointF &point) const
{
    if (!takesPointer())
        return false;
    if (isClipped() && !clipRect().contains(point))
        return false;
    if (_tabIndex >= 0 && !QRectF(0, 0, width(), height()).contains(point)
        && targetRect().contains(point))
        return true;
    if (hitsOwnContent(point))
        return true;
    const auto children = childItems();
    for (QQuickItem *child : children) {
        const QPointF at = mapToItem(child, point);
        if (_childrenIgnorePointer ? child->isVisible() && drawsAt(child, at) : hits(child, at))
            return true;
    }
    return false;
}

// Nothing outside an item's clip is drawn or hit: its box, or a view's window and mask.
bool View::clipsOut(const QQuickItem *item, const QPointF &point)
{
    return item->clip() && !item->clipRect().contains(point);
}

bool View::drawsAt(const QQuickItem *item, const QPointF &point)
{
    if (auto *view = qobject_cast<const View *>(item)) {
        if (view->hitsOwnContent(point))
            return true;
    } else if ((item->flags() & ItemHasContents) && item->QQuickItem::contains(point)) {
        return true;
    }
    if (clipsOut(item, point))
        return false;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (child->isVisible() && drawsAt(child, item->mapToItem(child, point)))
            return true;
    }
    return false;
}

bool View::hitsOwnContent(const QPointF &point) const
{
    Q_UNUSED(point)
    return false;
}

// Views decide for themselves; other items are hit where they draw (or where their children do).
bool View::hits(const QQuickItem *item, const QPointF &point)
{
    if (!item->isVisible() || !item->isEnabled())
        return false;
    if (auto *view = qobject_cast<const View *>(item)) {
        if (view->contains(point))
            return true;
        // A view that ignores the pointer itself still hands it to the views inside it.
        const bool passesToChildren
            = view->_ignoresPointer && !view->_insideOneTarget && !view->_childrenIgnorePointer;
        return passesToChildren && hitsViewsInside(view, point);
    }
    if ((item->flags() & ItemHasContents) && item->QQuickItem::contains(point))
        return true;
    if (clipsOut(item, point))
        return false;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (hits(child, item->mapToItem(child, point)))
            return true;
    }
    return false;
}

// The views inside item that take the pointer at point; what plain items draw does not count, as
// it belongs to item.
bool View::hitsViewsInside(const QQuickItem *item, const QPointF &point)
{
    if (clipsOut(item, point))
        return false;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (!child->isVisible() || !child->isEnabled())
            continue;
        const QPointF at = item->mapToItem(child, point);
        if (qobject_cast<const View *>(child) ? hits(child, at) : hitsViewsInside(child, at))
            return true;
    }
    return false;
}

EventTarget *View::parentEventTarget() const
{
    for (QQuickItem *item = parentItem(); item; item = item->parentItem()) {
        if (auto *target = dynamic_cast<EventTarget *>(item))
            return target;
    }
    return nullptr;
}

void View::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemChildAddedChange && value.item) {
        refreshBelow(value.item, takesPointer() && !_childrenIgnorePointer,
                     _insideOneTarget || _childrenIgnorePointer);
        return;
    }
    if (change == ItemParentHasChanged) {
        refreshPointer();
        return;
    }
    if (change != ItemSceneChange)
        return;
    const bool onStage = value.window != nullptr;
    if (onStage == _onStage)
        return;
    _onStage = onStage;
    if (onStage) {
        onAddedToStage();
        Q_EMIT addedToStage();
        if (hasEventListener(QLatin1String(ADDED_TO_STAGE)))
            dispatchEvent(Event(QLatin1String(ADDED_TO_STAGE)));
    } else {
        _pressed = false;
        onRemovedFromStage();
        Q_EMIT removedFromStage();
        if (hasEventListener(QLatin1String(REMOVED_FROM_STAGE)))
            dispatchEvent(Event(QLatin1String(REMOVED_FROM_STAGE)));
    }
}

void View::dispatchMouse(const QString &type, const QPointF &localPosition,
                         Qt::KeyboardModifiers modifiers)
{
    // A button's own handlers (onClicked) are course script: they run under the watchdog, and
    // the movie of one that never returns is given up like one whose frame never ends.
    const QPointer<View> self(this);
    {
        ScriptWatchdog::Scope scope(qmlEngine(this));
        pointerAction(type);
        if (self && scope.interrupted()) {
            for (QQuickItem *item = this; item; item = item->parentItem()) {
                if (auto *clip = qobject_cast<MovieClip *>(item)) {
                    clip->abandon(type + QStringLiteral(": ") + scope.reason());
                    break;
                }
            }
        }
    }
    if (!self)
        return;
    const Stage *s = stage();
    const QPointF stagePosition = s ? mapToItem(s, localPosition) : mapToScene(localPosition);
    MouseEvent event(type, localPosition, stagePosition, modifiers);
    dispatchEvent(event);
}

void View::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    _pressed = true;
    dispatchMouse(QLatin1String(MouseEvent::MOUSE_DOWN), event->position(), event->modifiers());
    event->accept();
}

void View::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !_pressed) {
        event->ignore();
        return;
    }
    _pressed = false;
    const QPointF position = event->position();
    const QPointer<View> self(this);
    dispatchMouse(QLatin1String(MouseEvent::MOUSE_UP), position, event->modifiers());
    if (self && contains(position))
        dispatchMouse(QLatin1String(MouseEvent::CLICK), position, event->modifiers());
    event->accept();
}

void View::mouseMoveEvent(QMouseEvent *event)
{
    if (hasEventListener(QLatin1String(MouseEvent::MOUSE_MOVE)))
        dispatchMouse(QLatin1String(MouseEvent::MOUSE_MOVE), event->position(), event->modifiers());
    event->accept();
}

void View::mouseUngrabEvent()
{
    _pressed = false;
}

void View::hoverEnterEvent(QHoverEvent *event)
{
    HoverTracker::instance().entered(this, mapToScene(event->position()), event->modifiers());
    event->accept();
}

void View::hoverLeaveEvent(QHoverEvent *event)
{
    HoverTracker::instance().left(this, mapToScene(event->position()), event->modifiers());
    event->accept();
}

// The view under the pointer takes the turn; the event bubbles to the stage from here.
void View::wheelEvent(QWheelEvent *event)
{
    const Stage *s = stage();
    if (s && s->wheelNotches() != 0) {
        const QPointF position = event->position();
        MouseEvent wheel(QLatin1String(MouseEvent::MOUSE_WHEEL), position, mapToItem(s, position),
                         event->modifiers());
        wheel.setDelta(s->wheelNotches());
        dispatchEvent(wheel);
    }
    event->accept();
}

void View::hoverMoveEvent(QHoverEvent *event)
{
    if (hasEventListener(QLatin1String(MouseEvent::MOUSE_MOVE)))
        dispatchMouse(QLatin1String(MouseEvent::MOUSE_MOVE), event->position(), event->modifiers());
    event->ignore();
}

quint64 View::_q_createJSWrapper(QV4::ExecutionEngine *engine)
{
    return CourseReach::wrapper(this, engine);
}

} // namespace platform
