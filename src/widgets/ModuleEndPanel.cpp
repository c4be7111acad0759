#include "widgets/ModuleEndPanel.h"
#include "widgets/DropDownPanel.h"

#include "platform/Tween.h"

namespace widgets {

using platform::Tween;

ModuleEndPanel::ModuleEndPanel(QQuickItem *parent)
    : View(parent)
{ }

DropDownPanel *ModuleEndPanel::endPanel() const
{
    return find<DropDownPanel>(QStringLiteral("endPanel"));
}

void ModuleEndPanel::componentComplete()
{
    View::componentComplete();
    setScrollRectangle(QRectF(0, 0, width(), height()));
    setVisible(false);
    if (DropDownPanel *inner = endPanel())
        inner->rollOutHandler();
}

void ModuleEndPanel::setScrollRectangle(const QRectF &window)
{
    if (window == _scrollRectangle)
        return;
    _scrollRectangle = window;
    updateScrollRect();
    Q_EMIT scrollRectangleChanged();
}

void ModuleEndPanel::updateScrollRect()
{
    setScrollRect(_scrollRectangle);
}

void ModuleEndPanel::show(bool now)
{
    const DropDownPanel *inner = endPanel();
    const qreal innerHeight = inner ? inner->height() : height();
    const QRectF target(0, 0, _scrollRectangle.width(), innerHeight);
    if (now) {
        Tween::kill(this);
        setScrollRectangle(target);
        return;
    }
    // From just below its box, so the panel rises into place.
    setScrollRectangle(QRectF(0, -innerHeight, target.width(), innerHeight));
    Tween::to(this, animationSpeed, {{QStringLiteral("scrollRectangle"), target}}, ease);
}

} // namespace widgets
