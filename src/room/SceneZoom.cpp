/*
 * Watches the window's mouse and touch events, turns double taps and two-finger pinches into a
 * zoom factor and a centre, and draws that part of the room through a live texture. Zoom changes
 * go through zoomTo(), which clamps both values and then has place() size, position or hide the
 * lens. The window's event filter sees input before the lens does, so tap counting runs there,
 * while panning and passing a tap on happen in the lens's own mouse handlers. scenePointAt() ties
 * them together by turning a window point into a scene point, zoomed or not.
 */
#include "room/SceneZoom.h"
#include "media/Alert.h"
#include "platform/Clock.h"
#include "platform/Stage.h"
#include "room/Room.h"

#include <QCoreApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTouchEvent>

#include <algorithm>

namespace room {

using platform::Clock;

namespace {
constexpr qreal SCENE_WIDTH = Room::DEFAULT_SCENE_WIDTH;
constexpr qreal SCENE_HEIGHT = Room::DEFAULT_SCENE_HEIGHT;
} // namespace

SceneZoom::SceneZoom(Room *room, platform::Stage *stage, QQuickWindow *window)
    : QQuickItem(window ? window->contentItem() : nullptr)
    , _room(room)
    , _stage(stage)
    , _window(window)
    , _centre(SCENE_WIDTH / 2, SCENE_HEIGHT / 2)
{
    setObjectName(QStringLiteral("sceneZoom"));
    setVisible(false);
    setClip(true);
    setZ(1);
    setAcceptedMouseButtons(Qt::LeftButton);
    // Without a room or its QML engine there is no source item, and place() then keeps the lens
    // hidden whatever the factor.
    if (QQmlEngine *engine = room ? qmlEngine(room) : nullptr) {
        QQmlComponent lens(engine);
        lens.setData("import QtQuick\nShaderEffectSource { live: true; hideSource: false }",
                     QUrl(QStringLiteral("qrc:/lectern/room/SceneZoom.qml")));
        _source = qobject_cast<QQuickItem *>(lens.create());
        if (_source) {
            _source->setParentItem(this);
            _source->setProperty("sourceItem", QVariant::fromValue<QQuickItem *>(room));
        }
    }
    if (window)
        window->installEventFilter(this);
    // reset() keeps the old centre, but at factor 1 the clamp in zoomTo() moves it to the middle
    // of the scene anyway.
    if (room)
        connect(room, &QQuickItem::parentChanged, this, [this] { reset(); });
}

void SceneZoom::setAllowed(bool allowed)
{
    _allowed = allowed;
    if (!allowed)
        reset();
}

bool SceneZoom::listening() const
{
    return _allowed && _room && _room->isVisible();
}

QQuickItem *SceneZoom::lensParent() const
{
    if (_room && _room->hostScales && _room->parentItem())
        return _room->parentItem();
    return _window ? _window->contentItem() : nullptr;
}

QPointF SceneZoom::scenePointAt(const QPointF &windowPoint) const
{
    // With the lens in sight, the point's share of the lens's size is the same share of the part
    // shown. At factor 2 the lens's left edge is a quarter of the scene's width left of _centre. A
    // hidden lens leaves the room's own mapping.
    if (_factor > 1 && isVisible()) {
        const QPointF inLens = mapFromScene(windowPoint);
        const QSizeF shown(SCENE_WIDTH / _factor, SCENE_HEIGHT / _factor);
        const QPointF topLeft = _centre - QPointF(shown.width() / 2, shown.height() / 2);
        return topLeft
            + QPointF(inLens.x() / width() * shown.width(), inLens.y() / height() * shown.height());
    }
    return _room ? _room->mapFromScene(windowPoint) : windowPoint;
}

void SceneZoom::zoomTo(qreal factor, const QPointF &centre)
{
    // The centre's range depends on the clamped factor, so the factor comes first. At factor 2
    // half the shown width is a quarter of the scene, so x stays between 1/4 and 3/4 of
    // SCENE_WIDTH and the lens never shows past an edge. At factor 1 both limits meet at the
    // middle.
    _factor = std::clamp(factor, 1.0, MAX_ZOOM);
    const qreal halfWidth = SCENE_WIDTH / _factor / 2;
    const qreal halfHeight = SCENE_HEIGHT / _factor / 2;
    _centre = QPointF(std::clamp(centre.x(), halfWidth, SCENE_WIDTH - halfWidth),
                      std::clamp(centre.y(), halfHeight, SCENE_HEIGHT - halfHeight));
    place();
    // While zoomed, a dialog that comes up is shown as it is, and the lens goes.
    if (_factor > 1 && !_watch) {
        // One frame callback lasts for the whole zoom. When it calls reset(), the nested zoomTo()
        // reaches the branch below and cancels it.
        _watch = Clock::instance().onFrame(this, [this] {
            if (media::Alert::isShowing())
                reset();
        });
    } else if (_factor == 1 && _watch) {
        Clock::instance().cancel(_watch);
        _watch = 0;
    }
}

void SceneZoom::place()
{
    QQuickItem *parent = lensParent();
    if (!_room || !_source || !parent || _factor <= 1) {
        setVisible(false);
        return;
    }
    if (parentItem() != parent)
        setParentItem(parent);
    const QRectF scene = _room->sceneRect();
    setTransformOrigin(QQuickItem::TopLeft);
    // Undoes the scaling of the parent, so that the lens's own units are window units and the
    // scene's box can be used as its size. With a parent drawn at 0.5 the scale becomes 2.
    setScale(1 / parent->mapRectToScene(QRectF(0, 0, 1, 1)).height());
    setPosition(parent->mapFromScene(scene.topLeft()));
    setSize(scene.size());
    const QSizeF shown(SCENE_WIDTH / _factor, SCENE_HEIGHT / _factor);
    _source->setSize(scene.size());
    _source->setProperty("sourceRect",
                         QRectF(_centre - QPointF(shown.width() / 2, shown.height() / 2), shown));
    // The texture gets device pixels: a box 400 wide on a screen of ratio 3 is drawn 1200 wide,
    // which keeps enlarged text sharp.
    const qreal ratio = _window ? _window->effectiveDevicePixelRatio() : 1;
    _source->setProperty("textureSize", (scene.size() * ratio).toSize());
    setVisible(true);
}

bool SceneZoom::eventFilter(QObject *watched, QEvent *event)
{
    // The events forwardTap() sends pass through this filter too. Letting them by uncounted keeps
    // one tap from being taken for two.
    if (watched != _window || _forwarding)
        return QQuickItem::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize:
        // The filter runs before the window handles its resize, so placing the lens is queued
        // until that is done.
        QMetaObject::invokeMethod(
            this, [this] { place(); }, Qt::QueuedConnection);
        break;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // _panning is still set when the release that ends a pan comes by, because
        // mouseReleaseEvent() clears it afterwards. The end of a pan is thus no tap.
        if (mouse->button() == Qt::LeftButton && !_panning)
            tapped(mouse->scenePosition());
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto *touch = static_cast<QTouchEvent *>(event);
        QList<QPointF> points;
        for (const QEventPoint &point : touch->points())
            points.append(point.scenePosition());
        // Any other number of fingers ends the pinch, so the next pair starts from its own
        // distance.
        if (points.size() == 2)
            pinch(points, event->type() == QEvent::TouchEnd);
        else
            _pinchDistance = 0;
        break;
    }
    default:
        break;
    }
    return QQuickItem::eventFilter(watched, event);
}

void SceneZoom::tapped(const QPointF &windowPoint)
{
    if (!listening() || !_room->sceneRect().contains(windowPoint)) {
        _lastTap = -1;
        return;
    }
    const qint64 now = Clock::instance().now();
    // A second tap 250 ms later and 30 units away makes a pair; one 301 ms later counts as a new
    // first tap.
    const bool twice = _lastTap >= 0 && now - _lastTap <= DOUBLE_TAP_MS
        && QLineF(windowPoint, _lastTapAt).length() <= DOUBLE_TAP_DISTANCE;
    if (!twice) {
        _lastTap = now;
        _lastTapAt = windowPoint;
        return;
    }
    // Forgetting the pair makes a third quick tap a first tap again.
    _lastTap = -1;
    if (_factor > 1)
        reset();
    else
        zoomTo(DOUBLE_TAP_ZOOM, scenePointAt(windowPoint));
}

void SceneZoom::pinch(const QList<QPointF> &points, bool ending)
{
    if (!listening())
        return;
    const qreal distance = QLineF(points[0], points[1]).length();
    if (_pinchDistance <= 0) {
        // The first call just records where the pinch starts. At least 1 is stored, so the
        // division below never meets zero.
        _pinchDistance = std::max<qreal>(1, distance);
        _pinchFactor = _factor;
        _pressCentre = scenePointAt((points[0] + points[1]) / 2);
        return;
    }
    // The factor follows from the start of the pinch, not from the last step, so errors don't add
    // up: from 1x, fingers going from 100 to 250 apart give 2.5x.
    zoomTo(_pinchFactor * distance / _pinchDistance, _pressCentre);
    if (ending)
        _pinchDistance = 0;
}

void SceneZoom::mousePressEvent(QMouseEvent *event)
{
    _pressAt = event->position();
    _pressCentre = _centre;
    _panning = false;
    event->accept();
}

void SceneZoom::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF moved = event->position() - _pressAt;
    // Once past the slop the press stays a pan, even if the finger comes back to where it began.
    if (!_panning && QLineF(QPointF(), moved).length() > PAN_SLOP)
        _panning = true;
    // The content follows the finger, so the centre moves the other way, scaled from lens units to
    // scene units. At factor 2, with a lens as wide as the scene has units, a drag of 20 to the
    // right moves the centre 10 to the left.
    if (_panning && width() > 0)
        zoomTo(_factor, _pressCentre - moved * (SCENE_WIDTH / _factor / width()));
    event->accept();
}

void SceneZoom::mouseReleaseEvent(QMouseEvent *event)
{
    if (!_panning)
        forwardTap(event->position());
    _panning = false;
    event->accept();
}

// A tap on the lens acts on what it shows: the press and release go to the window where that
// point of the scene is, past the lens.
void SceneZoom::forwardTap(const QPointF &lensPoint)
{
    if (!_window || !_room)
        return;
    // Two mappings: from the lens to the scene point it shows, then to where the unzoomed room has
    // that point in the window.
    const QPointF at = _room->mapToScene(scenePointAt(mapToScene(lensPoint)));
    _forwarding = true;
    // Taking no buttons makes the window's delivery pass over the lens, which would otherwise
    // receive its own forwarded press.
    setAcceptedMouseButtons(Qt::NoButton);
    const auto send = [this, at](QEvent::Type type, Qt::MouseButton button,
                                 Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, at, _window->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(_window, &event);
    };
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    setAcceptedMouseButtons(Qt::LeftButton);
    _forwarding = false;
}

} // namespace room
