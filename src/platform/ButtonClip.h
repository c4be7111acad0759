#pragma once

#include "platform/MovieClip.h"

namespace platform {

// A movie clip used as a button: its whole box takes the pointer, the see-through corners between
// its drawn parts included (its user makes the parts ignore the pointer). Roll-over and roll-out
// follow the pointer entering and leaving that box, and nothing else.
class ButtonClip : public MovieClip
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ButtonClip(QQuickItem *parent = nullptr);

protected:
    bool hitsOwnContent(const QPointF &point) const override;
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
};

} // namespace platform
