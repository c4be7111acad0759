#pragma once

#include "platform/CourseReach.h"
#include "platform/EventTarget.h"

#include <QImage>
#include <QMarginsF>
#include <QPointer>
#include <QQuickItem>

#include <optional>

class QKeyEvent;
class QQuickWindow;

namespace platform {

class RectangleShape;
class View;

// The display surface: the scene of 1070 x 650 that the whole player is laid out on, scaled into
// its window. Events dispatched on the stage ("on the display surface") reach every listener on
// it; events dispatched on views bubble up to it. The stage raises "resize" when its window
// changes size and "keyDown"/"keyUp" (KeyboardEvent) for every key, whatever has the focus.
// Presses where no view takes the pointer are MouseEvents on the stage itself.
//
// Window-wide pointer input goes to the stage as well, whatever view lies under the pointer or
// holds it, and before that view gets it: POINTER_DOWN, POINTER_MOVE and POINTER_UP (MouseEvents
// in stage coordinates). Drags and auto-repeat listen for them, so they end wherever the pointer
// is released. Wheel turns become MOUSE_WHEEL events of whole notches on the view under the
// pointer, bubbling up to the stage.
class Stage : public QQuickItem, public EventTarget
{
    Q_OBJECT
    // Course engines get a stand-in for the player's own items (CourseReach).
    Q_CLASSINFO("qt_QmlJSWrapperFactoryMethod", "_q_createJSWrapper(QV4::ExecutionEngine*)")
public:
    static constexpr int DEFAULT_WIDTH = 1070;
    static constexpr int DEFAULT_HEIGHT = 650;
    static constexpr auto RESIZE = "resize";
    static constexpr auto POINTER_DOWN = "pointerDown";
    static constexpr auto POINTER_MOVE = "pointerMove";
    static constexpr auto POINTER_UP = "pointerUp";
    // One wheel notch in the units of QWheelEvent::angleDelta.
    static constexpr int WHEEL_NOTCH = 120;

    // ShowAll: the whole scene is shown, scaled keeping its proportions; NoScale: one scene point
    // per window unit, the stage as large as the window.
    enum class ScaleMode { ShowAll, NoScale };
    // Where the scaled scene sits in a window of other proportions.
    enum class Align { Top, Center, TopLeft };

    explicit Stage(QQuickWindow *window);
    ~Stage() override;

    // The stage created last that is still alive (the player has one).
    static Stage *current();
    // The stage that item is shown on (null when it is not on one).
    static Stage *of(const QQuickItem *item);

    ScaleMode scaleMode() const { return _scaleMode; }
    void setScaleMode(ScaleMode mode);
    Align align() const { return _align; }
    void setAlign(Align align);

    // Window units kept free around the scene under ShowAll (a phone's controls stand there);
    // the scene is fitted into the rest of the window.
    QMarginsF insets() const { return _insets; }
    void setInsets(const QMarginsF &insets);
    // Where the scene is shown, in window units.
    QRectF sceneRect() const;

    // The smallest on-screen size, in window units, of what a finger must hit: a view with a
    // tab index takes presses over a box grown to it (View::targetRect). 0: no such minimum.
    qreal minimumTarget() const { return _minimumTarget; }
    void setMinimumTarget(qreal size) { _minimumTarget = size; }

    // The stage's size in scene points: the scene under ShowAll, the window under NoScale.
    qreal stageWidth() const { return width(); }
    qreal stageHeight() const { return height(); }
    QSizeF windowSize() const;
    // Window units per scene point.
    qreal sceneScale() const { return scale(); }

    // Frame ticks of the whole player (Clock::onFrame) run at this rate.
    double frameRate() const;
    void setFrameRate(double framesPerSecond);

    // Whether a mouse (rather than touch only) is attached: false only when the platform lists
    // touch screens and no mouse or touch pad. Tests may decide it (nullopt: ask the platform).
    static bool hasPointer();
    static void overrideHasPointer(std::optional<bool> hasPointer);

    // Where the pointer was last seen over the window, in stage coordinates ((0, 0) until then).
    QPointF pointerPosition() const { return _pointer; }

    // Adds item on top of the stage's other children.
    void addChild(QQuickItem *item);

    // The window as it looks now (software renderer included).
    QImage grab() const;

    // The shown views that have a tab index, in tab order (index, then the display tree's order).
    QList<View *> tabOrder() const;
    // Moves the keyboard focus to the next (or previous) view of the tab order; false when the
    // order is empty.
    bool moveTabFocus(bool backwards = false);
    // The view the tab keys last gave the focus to, while it still has it. A ring over the
    // stage (`focusRing`) shows where it is, and follows it while it moves.
    View *tabFocus() const;
    QQuickItem *focusRing() const;
    // The whole notches of the wheel turn being delivered now (positive away from the user);
    // small turns of precise wheels add up until they make a notch.
    int wheelNotches() const { return _wheelNotches; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private Q_SLOTS:
    quint64 _q_createJSWrapper(QV4::ExecutionEngine *engine);

private:
    void layout();
    bool handleTabKeys(const QKeyEvent *key);
    void placeFocusRing();
    void windowPointer(QEvent *event);
    void dispatchPointer(const char *type, const QPointF &windowPosition,
                         Qt::KeyboardModifiers modifiers);

    QPointer<QQuickWindow> _window;
    QPointer<View> _tabFocus;
    QPointer<QQuickItem> _focusRing;
    quint64 _focusFrames = 0;
    ScaleMode _scaleMode = ScaleMode::ShowAll;
    Align _align = Align::Top;
    QSizeF _lastWindowSize;
    QMarginsF _insets;
    qreal _minimumTarget = 0;
    QPointF _pointer;
    bool _constructed = false;
    int _wheelRemainder = 0;
    int _wheelNotches = 0;
};

} // namespace platform
