#pragma once

#include <QPointF>
#include <QPointer>
#include <QQuickItem>

class QQuickWindow;

namespace platform {
class Stage;
}

namespace room {

class Room;

// Zooming into the scene on a phone, so that its body text can be read: a double tap zooms in
// around the tapped point (and out again), two fingers pinch the zoom, one finger pans while
// zoomed. The zoomed scene is a lens over the scene's box in the window, drawn from the room at
// the lens's size; a tap on it acts where it shows. The dock's controls stay as they are. A new
// screen, a dialog and the room moving to another place of its host put the zoom back.
class SceneZoom : public QQuickItem
{
    Q_OBJECT
public:
    static constexpr qreal DOUBLE_TAP_ZOOM = 2;
    static constexpr qreal MAX_ZOOM = 4;
    // Two taps make a double tap within this time (ms) and distance (window units).
    static constexpr int DOUBLE_TAP_MS = 300;
    static constexpr qreal DOUBLE_TAP_DISTANCE = 40;
    // A press that moves further than this pans rather than taps.
    static constexpr qreal PAN_SLOP = 10;

    SceneZoom(Room *room, platform::Stage *stage, QQuickWindow *window);

    qreal factor() const { return _factor; }
    // The middle of what the lens shows, in scene points.
    QPointF centre() const { return _centre; }
    // Zooms to factor (1: the whole scene) around centre (scene points).
    void zoomTo(qreal factor, const QPointF &centre);
    void reset() { zoomTo(1, _centre); }
    // Whether taps and pinches zoom (a host covering the room with a question of its own says
    // no); a zoom that is not allowed goes back to 1x.
    void setAllowed(bool allowed);
    bool isAllowed() const { return _allowed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void place();
    QPointF scenePointAt(const QPointF &windowPoint) const;
    void tapped(const QPointF &windowPoint);
    void pinch(const QList<QPointF> &points, bool ending);
    void forwardTap(const QPointF &lensPoint);
    // Whether the scene takes taps and pinches now: allowed, and the room in sight.
    bool listening() const;
    // Alone, the lens stands over the window; in a host's layout, over the room in it, beneath
    // the host's own controls.
    QQuickItem *lensParent() const;

    QPointer<Room> _room;
    QPointer<platform::Stage> _stage;
    QPointer<QQuickWindow> _window;
    QQuickItem *_source = nullptr;
    qreal _factor = 1;
    QPointF _centre;
    QPointF _pressAt;
    QPointF _pressCentre;
    bool _panning = false;
    bool _forwarding = false;
    bool _allowed = true;
    qint64 _lastTap = -1;
    QPointF _lastTapAt;
    qreal _pinchDistance = 0;
    qreal _pinchFactor = 1;
    quint64 _watch = 0;
};

} // namespace room
