#include "platform/ButtonClip.h"

#include <QHoverEvent>

namespace platform {

ButtonClip::ButtonClip(QQuickItem *parent)
    : MovieClip(parent)
{ }

bool ButtonClip::hitsOwnContent(const QPointF &point) const
{
    return QRectF(0, 0, width(), height()).contains(point);
}

// Qt Quick's own enter and leave of this item, so that views elsewhere taking or giving up the
// hover in the same pointer move cannot roll the button out while the pointer is on it.
void ButtonClip::hoverEnterEvent(QHoverEvent *event)
{
    rollOver(event->position(), event->modifiers());
    event->accept();
}

void ButtonClip::hoverLeaveEvent(QHoverEvent *event)
{
    rollOut(event->position(), event->modifiers());
    event->accept();
}

} // namespace platform
