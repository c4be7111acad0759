#include "platform/ShapeView.h"

#include <QPainter>

namespace platform {

ShapeView::ShapeView(QQuickItem *parent)
    : PaintedView(parent)
{
    connect(this, &ShapeView::shapeChanged, this, &ShapeView::repaint);
}

void ShapeView::changed()
{
    Q_EMIT shapeChanged();
}

void ShapeView::setFillColor(const QColor &color)
{
    if (_fillColor == color)
        return;
    _fillColor = color;
    changed();
}

void ShapeView::setLineColor(const QColor &color)
{
    if (_lineColor == color)
        return;
    _lineColor = color;
    changed();
}

void ShapeView::setLineWidth(qreal width)
{
    width = std::max<qreal>(0, width);
    if (_lineWidth == width)
        return;
    _lineWidth = width;
    changed();
}

void ShapeView::paint(QPainter &painter)
{
    const QPainterPath path = shapePath();
    const bool fill = _fillColor.isValid() && _fillColor.alpha() > 0;
    const bool line = _lineColor.isValid() && _lineWidth > 0;
    painter.setBrush(fill ? QBrush(_fillColor) : Qt::NoBrush);
    painter.setPen(line ? QPen(_lineColor, _lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)
                        : Qt::NoPen);
    painter.drawPath(path);
}

QRectF ShapeView::paintBounds() const
{
    const qreal half = (_lineColor.isValid() ? _lineWidth : 0) / 2 + 1;
    return shapePath().boundingRect().adjusted(-half, -half, half, half);
}

bool ShapeView::hitsOwnContent(const QPointF &point) const
{
    const QPainterPath path = shapePath();
    if (_fillColor.isValid() && _fillColor.alpha() > 0 && path.contains(point))
        return true;
    if (_lineColor.isValid() && _lineWidth > 0) {
        QPainterPathStroker stroker;
        stroker.setWidth(std::max<qreal>(_lineWidth, 1));
        return stroker.createStroke(path).contains(point);
    }
    return false;
}

RectangleShape::RectangleShape(QQuickItem *parent)
    : ShapeView(parent)
{ }

void RectangleShape::setRadius(qreal radius)
{
    radius = std::max<qreal>(0, radius);
    if (_radius == radius)
        return;
    _radius = radius;
    changed();
}

QPainterPath RectangleShape::shapePath() const
{
    QPainterPath path;
    const QRectF box(0, 0, width(), height());
    if (_radius > 0)
        path.addRoundedRect(box, _radius, _radius);
    else
        path.addRect(box);
    return path;
}

EllipseShape::EllipseShape(QQuickItem *parent)
    : ShapeView(parent)
{ }

QPainterPath EllipseShape::shapePath() const
{
    QPainterPath path;
    path.addEllipse(QRectF(0, 0, width(), height()));
    return path;
}

TriangleShape::TriangleShape(QQuickItem *parent)
    : ShapeView(parent)
{ }

void TriangleShape::setDirection(Direction direction)
{
    if (_direction == direction)
        return;
    _direction = direction;
    changed();
}

void TriangleShape::setPoints(const QList<QPointF> &points)
{
    _points = points.size() == 3 ? points : QList<QPointF>();
    changed();
}

QPainterPath TriangleShape::shapePath() const
{
    const qreal w = width(), h = height();
    QList<QPointF> corners = _points;
    if (corners.isEmpty()) {
        switch (_direction) {
        case Up:
            corners = {{0, h}, {w / 2, 0}, {w, h}};
            break;
        case Down:
            corners = {{0, 0}, {w, 0}, {w / 2, h}};
            break;
        case Left:
            corners = {{w, 0}, {w, h}, {0, h / 2}};
            break;
        case Right:
            corners = {{0, 0}, {w, h / 2}, {0, h}};
            break;
        }
    }
    QPainterPath path;
    path.addPolygon(QPolygonF(corners));
    path.closeSubpath();
    return path;
}

} // namespace platform
