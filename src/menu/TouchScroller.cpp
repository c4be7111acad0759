#include "menu/TouchScroller.h"
#include "menu/Log.h"

#include "platform/Layouts.h"
#include "platform/Log.h"

#include <QQuickItem>

namespace menu {

namespace {
QQuickItem *contentItem(QQuickItem *flickable)
{
    return flickable ? flickable->property("contentItem").value<QQuickItem *>() : nullptr;
}
} // namespace

TouchScroller::TouchScroller(QQuickItem *mask, QQuickItem *row, QObject *parent)
    : QObject(parent)
    , _mask(mask)
    , _row(row)
{ }

TouchScroller::~TouchScroller()
{
    detach();
    delete _flickable;
}

bool TouchScroller::isAttached() const
{
    return _flickable && _flickable->parentItem();
}

void TouchScroller::attach(const QSizeF &window, qreal rowWidth)
{
    if (!_mask || !_row || isAttached())
        return;
    if (!_flickable) {
        _flickable = qobject_cast<QQuickItem *>(
            platform::Layouts::createObject(platform::Layouts::url(QLatin1String(LAYOUT))));
        if (!_flickable) {
            platform::logDebug(lcMenu(), QStringLiteral("TouchScroller"), QStringLiteral("attach"),
                               QStringLiteral("no scroller layout"));
            return;
        }
        _flickable->setObjectName(QStringLiteral("touchScroller"));
    }
    QQuickItem *content = contentItem(_flickable);
    if (!content)
        return;
    const qreal x = _row->x();
    _flickable->setParentItem(_mask);
    _flickable->setPosition(QPointF(0, 0));
    _flickable->setSize(window);
    _flickable->setProperty("contentWidth", rowWidth + 2 * INSET);
    _flickable->setProperty("contentHeight", window.height());
    _row->setParentItem(content);
    _row->setX(INSET);
    setRowX(x);
}

void TouchScroller::detach()
{
    if (!isAttached())
        return;
    const qreal x = rowX();
    if (_row && _mask) {
        _row->setParentItem(_mask);
        _row->setX(x);
    }
    _flickable->setParentItem(nullptr);
}

qreal TouchScroller::rowX() const
{
    if (!_row)
        return 0;
    if (!isAttached())
        return _row->x();
    return _row->x() - _flickable->property("contentX").toReal();
}

void TouchScroller::setRowX(qreal x)
{
    if (!_row)
        return;
    if (!isAttached()) {
        _row->setX(x);
        return;
    }
    _flickable->setProperty("contentX", INSET - x);
}

} // namespace menu
