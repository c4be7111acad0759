#pragma once

#include "platform/EventTarget.h"
#include "platform/Stage.h"
#include "platform/Subscriptions.h"
#include "platform/View.h"

#include <QObject>
#include <QPointer>

class QQuickItem;

namespace widgets {

// The drag handle of a scroller view: the handle `dragable_mc` moves up and down along the left
// edge of `limits_mc` (the range), and each move raises "position_changed" (PositionChangedEvent)
// with the handle's place in its range, from 0 at the top to 1 at the bottom. The view's
// `up_btn` and `down_btn` are not its business.
class Dragable2 : public QObject, public platform::EventTarget
{
    Q_OBJECT
public:
    explicit Dragable2(QQuickItem *scroller, QObject *parent = nullptr);
    ~Dragable2() override;

    // Shows the scroller fully opaque and lets the learner drag the handle.
    void enable();
    // Puts the handle at a place of its range (0 to 1).
    void setPosition(qreal position);
    // Stops listening and puts the handle back at the top of its range.
    void destroy();

    platform::View *handle() const { return _handle; }
    QQuickItem *limits() const { return _limits; }
    qreal lowestY() const { return _lowestY; }
    qreal highestY() const { return _highestY; }
    bool isDragging() const { return _dragStage != nullptr; }

private:
    void measure();
    void startDrag(const QPointF &stagePosition);
    void drag(const QPointF &stagePosition);
    void stopDrag();

    QPointer<QQuickItem> _scroller;
    QPointer<platform::View> _handle;
    QPointer<QQuickItem> _limits;
    qreal _lowestY = 0;
    qreal _highestY = 0;
    qreal _x = 0;
    qreal _length = 0;
    qreal _grabOffset = 0;
    platform::Subscriptions _pressListener;
    QPointer<platform::Stage> _dragStage;
    platform::Subscriptions _dragListeners;
};

} // namespace widgets
