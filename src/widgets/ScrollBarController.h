#pragma once

#include "platform/Clock.h"
#include "platform/EventTarget.h"
#include "platform/Stage.h"
#include "platform/Subscriptions.h"
#include "platform/View.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariant>

class QQuickItem;

namespace widgets {

// Scrolls a target (a screen's body text) inside its scroll bounds (the mask it is clipped by)
// with a thumb on a track, two arrows with auto-repeat, presses on the track, thumb drags and the
// wheel. Everything moves the target by animating one ratio from 0 (the target's start at the
// top of the bounds) to 1 (its far end at the bottom of the bounds).
//
// The bounds are a view (its box is taken in the target's parent's, or for the thumb's track in
// the thumb's parent's, coordinates) or a rectangle. A target that is not longer than its bounds
// has nothing to scroll: the controller destroys itself at once (isDestroyed()). A destroyed
// controller listens to nothing and moves nothing; its owner deletes it.
class ScrollBarController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qreal scrollRatio READ scrollRatio WRITE setScrollRatio NOTIFY scrollRatioChanged)
public:
    static constexpr int DEFAULT_LINE_SIZE = 20;
    static constexpr auto HORIZONTAL = "horizontal";
    static constexpr auto VERTICAL = "vertical";

    ScrollBarController(QQuickItem *target, const QVariant &scrollBounds,
                        const QString &direction = QLatin1String(VERTICAL),
                        platform::View *thumb = nullptr, const QVariant &thumbDragBounds = {},
                        platform::View *upArrow = nullptr, platform::View *downArrow = nullptr,
                        bool scaleThumb = true, int lineSize = DEFAULT_LINE_SIZE,
                        QObject *parent = nullptr);
    ~ScrollBarController() override;

    // Content units per arrow step or wheel notch.
    int lineSize = DEFAULT_LINE_SIZE;
    // Milliseconds before an arrow held down starts repeating, and between the repeats.
    int initialRepeatInterval = 500;
    int repeatInterval = 10;
    // Seconds every animation of the ratio takes.
    double tweenDiration = 0.2;

    QString direction() const
    {
        return _vertical ? QLatin1String(VERTICAL) : QLatin1String(HORIZONTAL);
    }
    bool scaleThumb() const { return _scaleThumb; }

    qreal scrollRatio() const { return _scrollRatio; }
    // Moves the target (and the thumb) at once to the ratio, clamped to [0, 1].
    void setScrollRatio(qreal ratio);
    // How far the target stands from its start.
    qreal scrollOffset() const { return _scrollOffset; }
    // Animates the target to stand this far from its start.
    void setScrollOffset(qreal offset);
    // Animates the ratio to the value (clamped), replacing a running animation.
    void animateScrollRatio(qreal ratio);
    qreal maxOffset() const;
    qreal maxThumbOffset() const;

    void initialize();
    // Stops all listening and forgets the views.
    void destroy();
    bool isDestroyed() const { return _destroyed; }

    // In the target's parent's coordinates, and the track in the thumb's parent's.
    QRectF scrollBounds() const { return _scrollBounds; }
    QRectF thumbDragBounds() const { return _thumbDragBounds; }
    bool isDragging() const { return _dragging; }
    bool isRepeating() const { return _repeatTimer != 0; }

    // The up and down steps of the arrows.
    void stepUp();
    void stepDown();

Q_SIGNALS:
    void scrollRatioChanged();

private:
    void applyScrollRatio(qreal ratio);
    qreal position(const QQuickItem *item) const;
    void setPosition(QQuickItem *item, qreal value);
    qreal along(const QPointF &point) const;
    qreal start(const QRectF &rect) const;
    qreal length(const QRectF &rect) const;
    qreal targetSize() const;
    qreal thumbSize() const;
    qreal highestThumbPosition() const;
    qreal ratioForThumbAt(qreal wanted) const;
    QPointF inThumbParent(const QPointF &stagePosition) const;

    void onTargetWindowChanged();
    void listenOnStage(platform::Stage *stage);
    void stopListeningOnStage();
    void onWheel(platform::Event &event);
    void onStagePress(platform::Event &event);
    // An arrow's step: up for a negative direction, down otherwise.
    void step(int direction);
    void pressArrow(int direction);
    void repeatStep(int direction);
    void startThumbDrag(const QPointF &pointer, qreal thumbStart);
    void onPointerMove(platform::Event &event);
    void endPress();
    void listenForRelease();

    QPointer<QQuickItem> _target;
    QPointer<platform::View> _thumb;
    QPointer<platform::View> _upArrow;
    QPointer<platform::View> _downArrow;
    QPointer<platform::Stage> _stage;
    bool _vertical = true;
    bool _scaleThumb = true;
    bool _destroyed = false;

    QRectF _scrollBounds;
    QRectF _thumbDragBounds;
    qreal _scrollRatio = 0;
    qreal _scrollOffset = 0;

    platform::Subscriptions _stageListeners;
    platform::Subscriptions _pressListeners; // moves and release of a press
    platform::Subscriptions _viewListeners;
    QMetaObject::Connection _windowConnection;

    platform::Clock::TimerId _repeatTimer = 0;
    bool _dragging = false;
    qreal _pointerStart = 0;
    qreal _thumbStart = 0;
};

} // namespace widgets
