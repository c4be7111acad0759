#include "widgets/Dragable2.h"
#include "widgets/Log.h"
#include "widgets/PositionChangedEvent.h"

#include "platform/Log.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"
#include "platform/View.h"

#include <QQuickItem>

namespace widgets {

using platform::Event;
using platform::MouseEvent;
using platform::Stage;

Dragable2::Dragable2(QQuickItem *scroller, QObject *parent)
    : QObject(parent)
    , _scroller(scroller)
{
    if (scroller) {
        _handle = qobject_cast<platform::View *>(
            platform::View::findItem(scroller, QStringLiteral("dragable_mc")));
        _limits = platform::View::findItem(scroller, QStringLiteral("limits_mc"));
    }
    if (!_handle || !_limits)
        platform::logDebug(lcWidgets(), QStringLiteral("Dragable2"), QStringLiteral("Dragable2"),
                           QStringLiteral("the scroller has no dragable_mc view or no limits_mc"));
}

Dragable2::~Dragable2()
{
    stopDrag();
}

void Dragable2::measure()
{
    if (!_handle || !_limits)
        return;
    // The range in the handle's parent's coordinates, whatever wraps the two parts.
    const QQuickItem *space = _handle->parentItem();
    const QRectF range = space
        ? space->mapRectFromItem(_limits, QRectF(0, 0, _limits->width(), _limits->height()))
        : QRectF(_limits->position(), _limits->size());
    _x = range.x();
    _lowestY = range.y();
    _highestY = range.y() + range.height() - _handle->height();
    _length = _highestY - _lowestY;
}

void Dragable2::enable()
{
    if (_scroller)
        _scroller->setOpacity(1);
    measure();
    if (!_handle || !_pressListener.isEmpty())
        return;
    _handle->setHandCursor(true);
    _pressListener.listen(
        *_handle, QLatin1String(MouseEvent::MOUSE_DOWN),
        [this](Event &event) { startDrag(static_cast<MouseEvent &>(event).stagePosition()); },
        this);
}

void Dragable2::setPosition(qreal position)
{
    if (_handle)
        _handle->setY(_lowestY + _length * position);
}

void Dragable2::destroy()
{
    stopDrag();
    if (!_handle)
        return;
    _pressListener.clear();
    _handle->setPosition(QPointF(_x, _lowestY));
}

void Dragable2::startDrag(const QPointF &stagePosition)
{
    stopDrag();
    Stage *stage = _handle ? _handle->stage() : nullptr;
    if (!stage || !_handle->parentItem())
        return;
    _dragStage = stage;
    // The handle keeps the place where it was taken under the pointer.
    _grabOffset = _handle->y() - _handle->parentItem()->mapFromItem(stage, stagePosition).y();
    _dragListeners.listen(
        *stage, QLatin1String(Stage::POINTER_MOVE),
        [this](Event &event) { drag(static_cast<MouseEvent &>(event).stagePosition()); }, this);
    _dragListeners.listen(
        *stage, QLatin1String(Stage::POINTER_UP), [this](Event &) { stopDrag(); }, this);
}

void Dragable2::drag(const QPointF &stagePosition)
{
    if (!_handle || !_handle->parentItem() || !_dragStage)
        return;
    const qreal wanted
        = _handle->parentItem()->mapFromItem(_dragStage, stagePosition).y() + _grabOffset;
    _handle->setPosition(QPointF(_x, std::clamp(wanted, _lowestY, std::max(_lowestY, _highestY))));
    PositionChangedEvent changed(_length > 0 ? (_handle->y() - _lowestY) / _length : 0);
    dispatchEvent(changed);
}

void Dragable2::stopDrag()
{
    _dragListeners.clear();
    _dragStage = nullptr;
}

} // namespace widgets
