#pragma once

#include "platform/EventTarget.h"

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
class View : public QQuickItem, public EventTarget
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool handCursor READ handCursor WRITE setHandCursor NOTIFY handCursorChanged)
    Q_PROPERTY(bool ignoresPointer READ ignoresPointer WRITE setIgnoresPointer NOTIFY
                   ignoresPointerChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName WRITE setAccessibleName NOTIFY
                   accessibilityChanged)
    Q_PROPERTY(QString accessibleDescription READ accessibleDescription WRITE
                   setAccessibleDescription NOTIFY accessibilityChanged)
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabIndexChanged)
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
    void addChildAt(QQuickItem *item, int index);
    // Makes item the topmost child of parent (taking it away from its old parent).
    static void addOnTop(QQuickItem *parent, QQuickItem *item);
    void removeChild(QQuickItem *item);

    bool isOnStage() const { return window() != nullptr; }
    Stage *stage() const;

    bool handCursor() const { return _handCursor; }
    void setHandCursor(bool on);

    // When set, neither the view nor anything inside it is hit by the pointer: presses, hover and
    // the cursor go to whatever lies below.
    bool ignoresPointer() const { return _ignoresPointer; }
    void setIgnoresPointer(bool ignores);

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

    // A picture of the view as the window draws it; `done` gets it after the next frame (a null
    // image when the view is not on a stage or the grab fails).
    void snapshot(std::function<void(const QImage &)> done, const QSize &size = {});

    // Raises an event on this view for its host (it bubbles up to the stage).
    Q_INVOKABLE void dispatch(const QString &type, const QVariantMap &payload = {});

    // Whether the point (in this view's coordinates) hits the view or a visible child.
    bool contains(const QPointF &point) const override;

    // The pointer entered or left the view (or the views inside it); dispatches the roll event.
    void rollOver(const QPointF &localPosition, Qt::KeyboardModifiers modifiers = {});
    void rollOut(const QPointF &localPosition, Qt::KeyboardModifiers modifiers = {});

Q_SIGNALS:
    void addedToStage();
    void removedFromStage();
    void handCursorChanged();
    void ignoresPointerChanged();
    void accessibilityChanged();
    void tabIndexChanged();

protected:
    // Hooks for subclasses: the view (or an ancestor) entered or left a window with a stage.
    virtual void onAddedToStage() { }
    virtual void onRemovedFromStage() { }
    // Whether the point hits what the view draws itself; plain containers draw nothing.
    virtual bool hitsOwnContent(const QPointF &point) const;

    EventTarget *parentEventTarget() const override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void hoverMoveEvent(QHoverEvent *event) override;

    // Called for real and synthesized pointer actions alike, before the event is dispatched.
    virtual void pointerAction(const QString &type) { Q_UNUSED(type) }

    void dispatchMouse(const QString &type, const QPointF &localPosition,
                       Qt::KeyboardModifiers modifiers);

private:
    static bool hits(const QQuickItem *item, const QPointF &point);
    void applyAccessibility();

    QString _accessibleName;
    QString _accessibleDescription;
    int _tabIndex = -1;
    bool _handCursor = false;
    bool _ignoresPointer = false;
    bool _pressed = false;
    bool _onStage = false;
};

} // namespace platform
