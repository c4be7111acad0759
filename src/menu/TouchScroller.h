#pragma once

#include <QObject>
#include <QPointer>
#include <QSizeF>

class QQuickItem;

namespace menu {

// The touch-drag scroller of the strip on devices without a pointer: a horizontal Flickable laid
// over the row, inside its mask, that the learner drags with a finger. While attached the row
// sits in the scroller; detaching puts it back where the learner left it.
class TouchScroller : public QObject
{
    Q_OBJECT
public:
    static constexpr auto LAYOUT = "menu/TouchScroller";
    // The row's distance from the scroller's left edge at the start of the scroll range.
    static constexpr qreal INSET = 5;

    TouchScroller(QQuickItem *mask, QQuickItem *row, QObject *parent = nullptr);
    ~TouchScroller() override;

    // Lays the scroller over the row with a window of that size; rowWidth is the width to scroll.
    void attach(const QSizeF &window, qreal rowWidth);
    void detach();
    bool isAttached() const;

    // The row's x as seen in the mask, wherever it sits.
    qreal rowX() const;
    void setRowX(qreal x);

    QQuickItem *flickable() const { return _flickable; }

private:
    QPointer<QQuickItem> _mask;
    QPointer<QQuickItem> _row;
    QPointer<QQuickItem> _flickable;
};

} // namespace menu
