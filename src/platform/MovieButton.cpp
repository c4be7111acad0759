#include "platform/MovieButton.h"
#include "platform/MouseEvent.h"

namespace platform {

MovieButton::MovieButton(QQuickItem *parent)
    : View(parent)
{
    setHandCursor(true);
    // The looks are drawings of the button: the pointer acts on the button, not on them.
    setChildrenIgnorePointer(true);
}

QQuickItem *MovieButton::upState() const
{
    return _up ? _up.data() : childItem(QStringLiteral("up"));
}

QQuickItem *MovieButton::overState() const
{
    return _over ? _over.data() : childItem(QStringLiteral("over"));
}

QQuickItem *MovieButton::downState() const
{
    return _down ? _down.data() : childItem(QStringLiteral("down"));
}

void MovieButton::setUpState(QQuickItem *item)
{
    _up = item;
    Q_EMIT statesChanged();
    showLook();
}

void MovieButton::setOverState(QQuickItem *item)
{
    _over = item;
    Q_EMIT statesChanged();
    showLook();
}

void MovieButton::setDownState(QQuickItem *item)
{
    _down = item;
    Q_EMIT statesChanged();
    showLook();
}

void MovieButton::setHitArea(QQuickItem *item)
{
    _hitArea = item;
    Q_EMIT statesChanged();
}

QQuickItem *MovieButton::look(ButtonState state) const
{
    QQuickItem *up = upState();
    QQuickItem *over = overState();
    switch (state) {
    case Up:
        return up;
    case Over:
        return over ? over : up;
    case Down:
        if (QQuickItem *down = downState())
            return down;
        return over ? over : up;
    }
    return up;
}

void MovieButton::showLook()
{
    if (!isComponentComplete())
        return;
    // A button the keyboard's focus is on looks as it does under the pointer.
    QQuickItem *shown = look(_state == Up && hasActiveFocus() ? Over : _state);
    for (QQuickItem *item : {upState(), overState(), downState()}) {
        if (item && item != _hitArea)
            item->setVisible(item == shown);
    }
}

void MovieButton::componentComplete()
{
    View::componentComplete();
    if (_hitArea)
        _hitArea->setVisible(false);
    showLook();
}

void MovieButton::setState(ButtonState state)
{
    if (_state == state)
        return;
    _state = state;
    showLook();
    Q_EMIT buttonStateChanged();
}

bool MovieButton::contains(const QPointF &point) const
{
    if (!takesPointer())
        return false;
    // The hit area and the up look count while hidden: another look may be showing.
    if (QQuickItem *area = _hitArea ? _hitArea.data() : upState())
        return drawsAt(area, mapToItem(area, point));
    const auto children = childItems();
    for (QQuickItem *child : children) {
        if (child->isVisible() && drawsAt(child, mapToItem(child, point)))
            return true;
    }
    return false;
}

void MovieButton::itemChange(ItemChange change, const ItemChangeData &value)
{
    View::itemChange(change, value);
    if ((change == ItemChildAddedChange && value.item) || change == ItemActiveFocusHasChanged)
        showLook();
}

void MovieButton::pointerAction(const QString &type)
{
    if (type == QLatin1String(MouseEvent::ROLL_OVER)) {
        _hovered = true;
        setState(_held ? Down : Over);
        Q_EMIT rolledOver();
    } else if (type == QLatin1String(MouseEvent::ROLL_OUT)) {
        _hovered = false;
        setState(Up);
        Q_EMIT rolledOut();
    } else if (type == QLatin1String(MouseEvent::MOUSE_DOWN)) {
        _held = true;
        setState(Down);
        Q_EMIT pressed();
    } else if (type == QLatin1String(MouseEvent::MOUSE_UP)) {
        _held = false;
        setState(_hovered ? Over : Up);
        Q_EMIT released();
    } else if (type == QLatin1String(MouseEvent::CLICK)) {
        Q_EMIT clicked();
    }
}

} // namespace platform
