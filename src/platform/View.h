#pragma once

#include "platform/CourseReach.h"
#include "platform/EventTarget.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QMouseEvent;

namespace platform {

class Stage;

// The base of every view: a Qt Quick item that is also an event target of the display tree.
// Events dispatched on a view bubble up its parent items to the stage. Pointer input arrives as
// MouseEvents on the deepest view under the pointer. A view that draws nothing itself is hit only
// where its children draw, so an empty container never takes the pointer from what lies below.
// Items that are not views (pictures, texts, editors) draw for the view they sit in and take the
// pointer only when that view does.
class View : public QQuickItem, public EventTarget
{
    Q_OBJECT
    // Course engines get a stand-in for the player's own items (CourseReach).
    Q_CLASSINFO("qt_QmlJSWrapperFactoryMethod", "_q_createJSWrapper(QV4::ExecutionEngine*)")
    QML_ELEMENT
    Q_PROPERTY(bool handCursor READ handCursor WRITE setHandCursor NOTIFY handCursorChanged)
    Q_PROPERTY(bool ignoresPointer READ ignoresPointer WRITE setIgnoresPointer NOTIFY
                   ignoresPointerChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName WRITE setAccessibleName NOTIFY
                   accessibilityChanged)
    Q_PROPERTY(QString accessibleDescription READ accessibleDescription WRITE
                   setAccessibleDescription NOTIFY accessibilityChanged)
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabIndexChanged)
    Q_PROPERTY(bool childrenIgnorePointer READ childrenIgnorePointer WRITE setChildrenIgnorePointer
                   NOTIFY childrenIgnorePointerChanged)
    Q_PROPERTY(QRectF scrollRect READ scrollRect WRITE setScrollRect NOTIFY scrollRectChanged)
public:
    static constexpr auto ADDED_TO_STAGE = "addedToStage";
    static constexpr auto REMOVED_FROM_STAGE = "removedFromStage";

    explicit View(QQuickItem *parent = nullptr);
    ~View() override;

    // The direct child item with this objectName, of type T; null when there is none.
    template<typename T = QQuickItem>
    T *child(const QString &name) const
    {
        return qobject_cast<T *>(childItem(name));
    }
    // The item at a path of objectNames below this view ("panel/label/txt"); each step takes the
    // first matching descendant, breadth first, so authored wrappers between parts do not matter.
    template<typename T = QQuickItem>
    T *find(const QString &path) const
    {
        return qobject_cast<T *>(findItem(this, path));
    }
    QQuickItem *childItem(const QString &name) const;
    static QQuickItem *findItem(const QQuickItem *root, const QString &path);

    // Adds item on top of the other children (taking it away from its old parent).
    void addChild(QQuickItem *item) { addOnTop(this, item); }
    // Course movies place children by index too (a layer put second from the top).
    Q_INVOKABLE void addChildAt(QQuickItem *item, int index);
    // Makes item the topmost child of parent (taking it away from its old parent).
    static void addOnTop(QQuickItem *parent, QQuickItem *item);
    void removeChild(QQuickItem *item);

    bool isOnStage() const { return window() != nullptr; }
    Stage *stage() const;

    bool handCursor() const { return _handCursor; }
    void setHandCursor(bool on);

    // The view itself is never hit: presses, hover and its cursor go to what lies below it. Its
    // child views still take the pointer (unless they ignore it too), and their events bubble
    // through the view as before. Enabled state, focus and keys are untouched.
    bool ignoresPointer() const { return _ignoresPointer; }
    void setIgnoresPointer(bool ignores);
    // Nothing inside the view is hit on its own: wherever a child draws, the view itself is hit,
    // so the view is one pointer target (a button made of pictures and texts). Children that come
    // later, such as the parts a movie's frames bring, are included. With ignoresPointer as well,
    // the pointer passes through the view and everything in it.
    bool childrenIgnorePointer() const { return _childrenIgnorePointer; }
    void setChildrenIgnorePointer(bool ignore);
    // Whether the view takes the pointer as a target: it does not ignore it, and no view around
    // it makes its children ignore it.
    bool takesPointer() const { return !_ignoresPointer && !_insideOneTarget; }

    // What assistive technology reads out for the view (Qt Quick's Accessible name and
    // description of the item).
    QString accessibleName() const { return _accessibleName; }
    void setAccessibleName(const QString &name);
    QString accessibleDescription() const { return _accessibleDescription; }
    void setAccessibleDescription(const QString &description);

    // The view's place in the keyboard's tab order (lower first); -1: not in it. Tab and
    // Shift+Tab move the focus among the shown views that have one, and Space or Enter
    // clicks the focused view (Stage).
    int tabIndex() const { return _tabIndex; }
    void setTabIndex(int index);
    // The box that takes presses, in the view's coordinates: its own, grown about its middle to
    // the stage's minimum target on screen when the view is a control (it has a tab index), so
    // that a finger hits a small control drawn at the scene's scale.
    QRectF targetRect() const;

    // A picture of the view as the window draws it; `done` gets it after the next frame (a null
    // image when the view is not on a stage or the grab fails).
    void snapshot(std::function<void(const QImage &)> done, const QSize &size = {});

    // Raises an event on this view for its host (it bubbles up to the stage).
    Q_INVOKABLE void dispatch(const QString &type, const QVariantMap &payload = {});

    // Whether the point (in this view's coordinates) hits the view as a pointer target: what it
    // draws itself, or a child that takes the pointer there (any visible child, when the
    // children ignore the pointer), or the rest of a control's target box. Always false for a
    // view that does not take the pointer, and outside its visible window and mask.
    bool contains(const QPointF &point) const override;
    // Whether item, or a visible child of it, draws at point (item coordinates), whatever the
    // pointer settings; item's own visibility is not looked at.
    static bool drawsAt(const QQuickItem *item, const QPointF &point);

    // The visible window: only this rectangle of the view (in its own coordinates) is shown, and
    // it is shown at the view's position, as if the view were scrolled to it. Animating it rolls
    // the view open or shut. A null rectangle shows the whole view. (The view's own scale and
    // rotation, if any, apply before the window's offset.)
    QRectF scrollRect() const { return _scrollRect; }
    void setScrollRect(const QRectF &window);
    // The view is shown only where it overlaps the mask's box; the mask itself is not drawn and
    // takes no pointer while it masks. The clip follows the mask and the view when either moves
    // or changes size. Null removes the mask.
    QQuickItem *mask() const { return _mask; }
    void setMask(QQuickItem *mask);
    // What the visible window and the mask leave of the view, in its own coordinates.
    QRectF clipRect() const override;

    // The pointer entered or left the view (or the views inside it); dispatches the roll event.
    void rollOver(const QPointF &localPosition, Qt::KeyboardModifiers modifiers = {});
    void rollOut(const QPointF &localPosition, Qt::KeyboardModifiers modifiers = {});

Q_SIGNALS:
    void addedToStage();
    void removedFromStage();
    void handCursorChanged();
    void ignoresPointerChanged();
    void childrenIgnorePointerChanged();
    void accessibilityChanged();
    void tabIndexChanged();
    void scrollRectChanged();

protected:
    // Hooks for subclasses: the view (or an ancestor) entered or left a window with a stage.
    virtual void onAddedToStage() { }
    virtual void onRemovedFromStage() { }
    // Whether the point hits what the view draws itself; plain containers draw nothing.
    virtual bool hitsOwnContent(const QPointF &point) const;

    EventTarget *parentEventTarget() const override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    // While the view's clip is set, its width changes and comes back at once (Qt Quick reads a
    // clip again only then); subclasses take no notice of that change.
    bool isApplyingClip() const { return _applyingClip; }

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void hoverMoveEvent(QHoverEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

    // Called for real and synthesized pointer actions alike, before the event is dispatched.
    virtual void pointerAction(const QString &type) { Q_UNUSED(type) }

    void dispatchMouse(const QString &type, const QPointF &localPosition,
                       Qt::KeyboardModifiers modifiers);

private Q_SLOTS:
    quint64 _q_createJSWrapper(QV4::ExecutionEngine *engine);

private:
    static bool hits(const QQuickItem *item, const QPointF &point);
    static bool hitsViewsInside(const QQuickItem *item, const QPointF &point);
    static bool clipsOut(const QQuickItem *item, const QPointF &point);
    // Pointer settings flow down the tree: each view learns whether a view around it makes it
    // part of one target, and the plain items inside follow the view they draw for.
    void refreshPointer();
    void setInsideOneTarget(bool inside, bool force);
    static void refreshBelow(QQuickItem *item, bool plainTakes, bool inside);
    void applyAccessibility();
    void applyClip();
    static void showTextInView(QQuickItem *item);
    void releaseMask();
    bool isClipped() const { return !_scrollRect.isNull() || _mask; }

    QString _accessibleName;
    QString _accessibleDescription;
    int _tabIndex = -1;
    bool _handCursor = false;
    bool _ignoresPointer = false;
    bool _childrenIgnorePointer = false;
    bool _insideOneTarget = false;
    bool _pressed = false;
    bool _onStage = false;

    QRectF _scrollRect;
    QQuickTransform *_scrollShift = nullptr;
    QPointer<QQuickItem> _mask;
    qreal _maskOpacity = 1;
    bool _maskIgnoredPointer = false;
    QList<QMetaObject::Connection> _maskConnections;
    QRectF _appliedClip;
    bool _clipForWindow = false;
    bool _applyingClip = false;
};

} // namespace platform
