#include "widgets/ScrollBarController.h"
#include "widgets/Log.h"

#include "platform/Log.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"
#include "platform/Tween.h"
#include "platform/View.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>

namespace widgets {

using platform::Event;
using platform::MouseEvent;
using platform::Stage;

namespace {

void note(const QString &detail)
{
    platform::logDebug(lcWidgets(), QStringLiteral("ScrollBarController"),
                       QStringLiteral("ScrollBarController"), detail);
}

// An item's box in the coordinates of `space` (its own when there is none).
QRectF boxIn(const QQuickItem *item, const QQuickItem *space)
{
    const QRectF box(0, 0, item->width(), item->height());
    return space ? space->mapRectFromItem(item, box) : box;
}

// Bounds given as a view or a rectangle; null when they are neither.
std::optional<QRectF> boundsFrom(const QVariant &value, const QQuickItem *space)
{
    if (value.canConvert<QObject *>()) {
        if (auto *item = qobject_cast<QQuickItem *>(value.value<QObject *>()))
            return boxIn(item, space);
        return std::nullopt;
    }
    if (value.typeId() == QMetaType::QRectF || value.typeId() == QMetaType::QRect)
        return value.toRectF();
    return std::nullopt;
}

} // namespace

ScrollBarController::ScrollBarController(QQuickItem *target, const QVariant &scrollBounds,
                                         const QString &direction, platform::View *thumb,
                                         const QVariant &thumbDragBounds, platform::View *upArrow,
                                         platform::View *downArrow, bool scaleThumb, int lineSize,
                                         QObject *parent)
    : QObject(parent)
    , lineSize(lineSize)
    , _target(target)
    , _thumb(thumb)
    , _upArrow(upArrow)
    , _downArrow(downArrow)
    , _vertical(direction != QLatin1String(HORIZONTAL))
    , _scaleThumb(scaleThumb)
{
    if (!target) {
        note(QStringLiteral("there is no target to scroll"));
        destroy();
        return;
    }
    const std::optional<QRectF> bounds = boundsFrom(scrollBounds, target->parentItem());
    if (!bounds) {
        note(QStringLiteral("the scroll bounds parameter must be a view or a rectangle"));
        destroy();
        return;
    }
    _scrollBounds = *bounds;
    if (targetSize() <= length(_scrollBounds)) {
        destroy(); // nothing to scroll
        return;
    }

    _windowConnection = connect(target, &QQuickItem::windowChanged, this,
                                &ScrollBarController::onTargetWindowChanged);
    onTargetWindowChanged();

    if (_thumb) {
        const std::optional<QRectF> track = boundsFrom(thumbDragBounds, _thumb->parentItem());
        if (track) {
            _thumbDragBounds = *track;
            _viewListeners.listen(
                *_thumb, QLatin1String(MouseEvent::MOUSE_DOWN),
                [this](Event &event) {
                    const auto &mouse = static_cast<MouseEvent &>(event);
                    startThumbDrag(inThumbParent(mouse.stagePosition()), position(_thumb));
                },
                this);
        } else {
            note(QStringLiteral("the thumb drag bounds parameter must be a view or a rectangle"));
            _thumb = nullptr;
        }
    }
    const auto arrow = [this](platform::View *view, int steps) {
        if (!view)
            return;
        _viewListeners.listen(
            *view, QLatin1String(MouseEvent::MOUSE_DOWN),
            [this, steps](Event &) { pressArrow(steps); }, this);
    };
    arrow(_upArrow, -1);
    arrow(_downArrow, 1);
    initialize();
}

ScrollBarController::~ScrollBarController()
{
    destroy();
}

qreal ScrollBarController::position(const QQuickItem *item) const
{
    return _vertical ? item->y() : item->x();
}

void ScrollBarController::setPosition(QQuickItem *item, qreal value)
{
    if (_vertical)
        item->setY(value);
    else
        item->setX(value);
}

qreal ScrollBarController::along(const QPointF &point) const
{
    return _vertical ? point.y() : point.x();
}

qreal ScrollBarController::start(const QRectF &rect) const
{
    return _vertical ? rect.y() : rect.x();
}

qreal ScrollBarController::length(const QRectF &rect) const
{
    return _vertical ? rect.height() : rect.width();
}

qreal ScrollBarController::targetSize() const
{
    return _target ? length(boxIn(_target, _target->parentItem())) : 0;
}

// A thumb as long as its track or longer cannot move: it counts as having no length.
qreal ScrollBarController::thumbSize() const
{
    if (!_thumb)
        return 0;
    const qreal size = length(boxIn(_thumb, _thumb->parentItem()));
    return size >= length(_thumbDragBounds) ? 0 : size;
}

qreal ScrollBarController::maxOffset() const
{
    return std::abs(targetSize() - length(_scrollBounds));
}

qreal ScrollBarController::maxThumbOffset() const
{
    return std::abs(length(_thumbDragBounds) - thumbSize());
}

qreal ScrollBarController::highestThumbPosition() const
{
    return start(_thumbDragBounds) + length(_thumbDragBounds) - thumbSize();
}

// The whole units of the thumb's distance from the top of its track, as a part of the way.
qreal ScrollBarController::ratioForThumbAt(qreal wanted) const
{
    const qreal range = highestThumbPosition() - start(_thumbDragBounds);
    if (range <= 0)
        return 0;
    return std::trunc(wanted - start(_thumbDragBounds)) / range;
}

QPointF ScrollBarController::inThumbParent(const QPointF &stagePosition) const
{
    if (!_thumb || !_thumb->parentItem() || !_stage)
        return stagePosition;
    return _thumb->parentItem()->mapFromItem(_stage, stagePosition);
}

void ScrollBarController::setScrollRatio(qreal ratio)
{
    ratio = std::clamp(ratio, 0.0, 1.0);
    if (ratio != _scrollRatio)
        applyScrollRatio(ratio);
}

void ScrollBarController::applyScrollRatio(qreal ratio)
{
    if (_destroyed || !_target)
        return;
    _scrollRatio = ratio;
    const qreal thumbPosition = start(_thumbDragBounds) + maxThumbOffset() * ratio;
    const qreal targetPosition = start(_scrollBounds) - maxOffset() * ratio;
    _scrollOffset = std::abs(start(_scrollBounds) - targetPosition);
    setPosition(_target, targetPosition);
    if (_thumb)
        setPosition(_thumb, thumbPosition);
    Q_EMIT scrollRatioChanged();
}

void ScrollBarController::setScrollOffset(qreal offset)
{
    if (_destroyed || offset == _scrollOffset)
        return;
    const qreal range = targetSize() - length(_scrollBounds);
    if (range == 0)
        return;
    animateScrollRatio(_scrollRatio + (_scrollOffset - offset) / range);
}

void ScrollBarController::animateScrollRatio(qreal ratio)
{
    if (_destroyed)
        return;
    platform::Tween::to(this, tweenDiration,
                        {{QStringLiteral("scrollRatio"), std::clamp(ratio, 0.0, 1.0)}},
                        QEasingCurve::OutExpo);
}

void ScrollBarController::initialize()
{
    applyScrollRatio(0);
}

void ScrollBarController::stepUp()
{
    setScrollOffset(_scrollOffset + lineSize);
}

void ScrollBarController::stepDown()
{
    setScrollOffset(_scrollOffset - lineSize);
}

void ScrollBarController::destroy()
{
    endPress();
    stopListeningOnStage();
    _viewListeners.clear();
    disconnect(_windowConnection);
    platform::Tween::kill(this);
    _target = nullptr;
    _thumb = nullptr;
    _upArrow = nullptr;
    _downArrow = nullptr;
    _destroyed = true;
}

// The window's wheel and presses are heard only while the target is shown in it.
void ScrollBarController::onTargetWindowChanged()
{
    Stage *stage = _target && _target->window() ? Stage::of(_target) : nullptr;
    if (stage == _stage && (stage || _stageListeners.isEmpty()))
        return;
    stopListeningOnStage();
    if (stage)
        listenOnStage(stage);
}

void ScrollBarController::listenOnStage(Stage *stage)
{
    _stage = stage;
    _stageListeners.listen(
        *stage, QLatin1String(MouseEvent::MOUSE_WHEEL), [this](Event &event) { onWheel(event); },
        this);
    _stageListeners.listen(
        *stage, QLatin1String(Stage::POINTER_DOWN), [this](Event &event) { onStagePress(event); },
        this);
}

void ScrollBarController::stopListeningOnStage()
{
    endPress();
    _stageListeners.clear();
    _stage = nullptr;
}

void ScrollBarController::onWheel(Event &event)
{
    if (!_target || !_stage)
        return;
    const auto &wheel = static_cast<MouseEvent &>(event);
    const QQuickItem *space = _target->parentItem();
    const QPointF at
        = space ? space->mapFromItem(_stage, wheel.stagePosition()) : wheel.stagePosition();
    if (_scrollBounds.contains(at))
        setScrollOffset(_scrollOffset + lineSize * wheel.delta());
}

// A press on the track outside the thumb brings the thumb's middle under the pointer, and the
// learner can keep dragging from there.
void ScrollBarController::onStagePress(Event &event)
{
    if (!_thumb || !_thumb->isVisible())
        return;
    const QPointF at = inThumbParent(static_cast<MouseEvent &>(event).stagePosition());
    if (!_thumbDragBounds.contains(at) || boxIn(_thumb, _thumb->parentItem()).contains(at))
        return;
    const qreal half = thumbSize() / 2;
    const qreal wanted
        = std::clamp(along(at) - half, start(_thumbDragBounds), highestThumbPosition());
    animateScrollRatio(ratioForThumbAt(wanted));
    startThumbDrag(at, along(at) - half);
}

void ScrollBarController::step(int direction)
{
    if (direction < 0)
        stepUp();
    else
        stepDown();
}

void ScrollBarController::pressArrow(int direction)
{
    endPress();
    step(direction);
    if (!_stage)
        return; // no release would be heard to end a repeat
    _repeatTimer = platform::Clock::instance().singleShot(
        initialRepeatInterval, this, [this, direction] { repeatStep(direction); });
    listenForRelease();
}

void ScrollBarController::repeatStep(int direction)
{
    step(direction);
    _repeatTimer = platform::Clock::instance().singleShot(
        repeatInterval, this, [this, direction] { repeatStep(direction); });
}

void ScrollBarController::startThumbDrag(const QPointF &pointer, qreal thumbStart)
{
    endPress();
    if (!_stage)
        return;
    _dragging = true;
    _pointerStart = along(pointer);
    _thumbStart = thumbStart;
    _pressListeners.listen(
        *_stage, QLatin1String(Stage::POINTER_MOVE), [this](Event &event) { onPointerMove(event); },
        this);
    listenForRelease();
}

void ScrollBarController::onPointerMove(Event &event)
{
    const QPointF at = inThumbParent(static_cast<MouseEvent &>(event).stagePosition());
    animateScrollRatio(ratioForThumbAt(_thumbStart + along(at) - _pointerStart));
}

void ScrollBarController::listenForRelease()
{
    if (!_stage)
        return;
    _pressListeners.listen(
        *_stage, QLatin1String(Stage::POINTER_UP), [this](Event &) { endPress(); }, this);
}

// The release anywhere in the window ends a drag and an arrow's repeat.
void ScrollBarController::endPress()
{
    if (_repeatTimer)
        platform::Clock::instance().cancel(_repeatTimer);
    _repeatTimer = 0;
    _pressListeners.clear();
    _dragging = false;
}

} // namespace widgets
