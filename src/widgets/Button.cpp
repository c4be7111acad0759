#include "widgets/Button.h"

#include "platform/MouseEvent.h"
#include "platform/Stage.h"

#include <QHoverEvent>

namespace widgets {

using platform::MouseEvent;

namespace {
enum StateLabel { Normal = 0, Over = 1, Pressed = 2 };
}

Button::Button(QQuickItem *parent)
    : MovieClip(parent)
{ }

void Button::componentComplete()
{
    MovieClip::componentComplete();
    gotoAndStop(1);
    const auto children = childItems();
    for (QQuickItem *child : children) {
        if (auto *view = qobject_cast<platform::View *>(child))
            view->setIgnoresPointer(true);
        else
            child->setEnabled(false);
    }
    if (!platform::Stage::hasPointer())
        return;
    setHandCursor(true);
    const auto on = [this](const char *type, void (Button::*handler)()) {
        addEventListener(
            QLatin1String(type), [this, handler](platform::Event &) { (this->*handler)(); }, this);
    };
    on(MouseEvent::ROLL_OVER, &Button::rollOverHandler);
    on(MouseEvent::ROLL_OUT, &Button::rollOutHandler);
    on(MouseEvent::MOUSE_DOWN, &Button::pressHandler);
    on(MouseEvent::MOUSE_UP, &Button::releaseHandler);
}

void Button::showStateOf(int labelIndex)
{
    const auto labels = frameLabels();
    if (labelIndex < labels.size())
        gotoAndStop(std::min(labels.at(labelIndex).frame + 1, totalFrames()));
}

void Button::rollOverHandler()
{
    showStateOf(Over);
}

void Button::rollOutHandler()
{
    showStateOf(Normal);
}

void Button::pressHandler()
{
    showStateOf(Pressed);
}

void Button::releaseHandler()
{
    showStateOf(Over);
}

bool Button::hitsOwnContent(const QPointF &point) const
{
    return QRectF(0, 0, width(), height()).contains(point);
}

// Qt Quick's own enter and leave of the button, so its frames changing under the pointer cannot
// roll it out.
void Button::hoverEnterEvent(QHoverEvent *event)
{
    rollOver(event->position(), event->modifiers());
    event->accept();
}

void Button::hoverLeaveEvent(QHoverEvent *event)
{
    rollOut(event->position(), event->modifiers());
    event->accept();
}

} // namespace widgets
