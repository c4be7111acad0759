#pragma once

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>

namespace platform {
class Stage;
class View;
} // namespace platform

namespace room {

class Room;

// On a phone or tablet the room's own controls keep a size a finger can hit whatever the
// scene's scale. Where the scaled scene would draw them smaller than MIN_TARGET window units,
// they stand at device size in a dock beside the scene (landscape) or below it (portrait), and
// the scene fits into the rest of the window; the controls inside the scene (a quiz's answers,
// a dialog's buttons) take presses over a box of that size (View::targetRect). Elsewhere, and
// on the desktop, the room keeps its scene layout.
class TouchLayout : public QObject
{
    Q_OBJECT
public:
    static constexpr qreal MIN_TARGET = 44;
    // The docked controls' size in window units: round buttons, and the height of the
    // previous and next buttons.
    static constexpr qreal BUTTON = 48;
    static constexpr qreal GAP = 8;
    // The dock's width beside the scene, and its height below it.
    static constexpr qreal SIDE_DOCK = 3 * BUTTON + 4 * GAP;
    static constexpr qreal BOTTOM_DOCK = 3 * BUTTON + 5 * GAP;
    // "Screen n of m" stands in the dock at this font size (window units), light on its
    // backdrop: at the scene's scale it would be a few pixels high.
    static constexpr qreal COUNT_FONT = 13;

    TouchLayout(Room *room, platform::Stage *stage);

    // Lays the room out for the window's size now (after a resize, and when the navigator has
    // placed its buttons).
    void apply();
    // A host that places the room itself (the app) gives the box of the window the room may
    // take, in window units, and its own controls, which stand in the dock with the room's.
    // While docked the room is scaled and placed in that box; otherwise the host's placement
    // stands. An empty box: nothing is docked.
    void setHostArea(const QRectF &area, const QList<QQuickItem *> &controls = {});
    bool isHosted() const { return _hosted; }
    bool isActive() const { return _active; }
    // Where the dock stands, in window units (empty while inactive).
    QRectF dockRect() const { return _dock; }
    bool isPortrait() const { return _portrait; }

private:
    struct Docked
    {
        QPointer<QQuickItem> item;
        QPointF position;
        qreal scale = 1;
        QQuickItem::TransformOrigin origin = QQuickItem::Center;
    };
    void dock(QQuickItem *item, const QPointF &at, qreal height);
    void undock();
    void placeDock();
    QQuickItem *control(const char *name) const;
    // The window's box the room lays out in: the host's, or the whole window.
    QRectF area() const;

    QPointer<Room> _room;
    QPointer<platform::Stage> _stage;
    QList<Docked> _docked;
    QList<QPointer<QQuickItem>> _masks;
    QList<QPointer<QQuickItem>> _hostControls;
    // The count's colour in the scene, while it stands in the dock.
    QColor _countColor;
    qreal _countWidth = 0;
    QRectF _hostArea;
    QRectF _dock;
    bool _hosted = false;
    bool _active = false;
    bool _portrait = false;
    bool _applying = false;
};

} // namespace room
