#pragma once

#include "platform/View.h"
#include "widgets/ScrollBarController.h"

#include <QPointer>

namespace widgets {

// The view of a scroll bar: the parts `up`, `down`, `track` and `thumb` of its layout, and the
// controller that scrolls with them now (none while nothing scrolls). The parts show the hand
// cursor once the bar is on the window.
class ScrollBar : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ScrollBar(QQuickItem *parent = nullptr);
    ~ScrollBar() override;

    platform::View *up() const { return part("up"); }
    platform::View *down() const { return part("down"); }
    platform::View *track() const { return part("track"); }
    platform::View *thumb() const { return part("thumb"); }

    ScrollBarController *controller() const { return _controller; }
    // The bar owns its controller: a new one (or none) destroys and deletes the one before.
    void setController(ScrollBarController *controller);

protected:
    void onAddedToStage() override;

private:
    platform::View *part(const char *name) const;

    QPointer<ScrollBarController> _controller;
    bool _cursorsShown = false;
};

} // namespace widgets
