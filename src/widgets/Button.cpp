#include "widgets/Button.h"

#include "platform/MouseEvent.h"
#include "platform/Stage.h"

namespace widgets {

using platform::MouseEvent;

namespace {
enum StateLabel { Normal = 0, Over = 1, Pressed = 2 };
}

Button::Button(QQuickItem *parent)
    : ButtonClip(parent)
{ }

void Button::componentComplete()
{
    ButtonClip::componentComplete();
    gotoAndStop(1);
    setChildrenIgnorePointer(true);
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

} // namespace widgets
