#include "widgets/ScrollBar.h"
#include "widgets/ScrollBarController.h"

namespace widgets {

ScrollBar::ScrollBar(QQuickItem *parent)
    : View(parent)
{ }

ScrollBar::~ScrollBar()
{
    setController(nullptr);
}

platform::View *ScrollBar::part(const char *name) const
{
    return find<platform::View>(QLatin1String(name));
}

void ScrollBar::setController(ScrollBarController *controller)
{
    if (controller == _controller)
        return;
    if (_controller) {
        _controller->destroy();
        delete _controller;
    }
    _controller = controller;
    if (controller)
        controller->setParent(this);
}

void ScrollBar::onAddedToStage()
{
    if (_cursorsShown)
        return;
    _cursorsShown = true;
    for (platform::View *view : {up(), down(), track(), thumb()}) {
        if (view)
            view->setHandCursor(true);
    }
}

} // namespace widgets
