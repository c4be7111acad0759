#pragma once

#include "platform/PaintedView.h"

#include <QPainterPath>

namespace platform {

// A filled and/or outlined shape filling the view's box. No fill while fillColor is transparent
// or unset; no outline while lineColor is unset or lineWidth is 0. The outline is centred on the
// shape's edge, as drawing tools do, so half of it lies outside the box.
class ShapeView : public PaintedView
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY shapeChanged)
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY shapeChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY shapeChanged)
public:
    explicit ShapeView(QQuickItem *parent = nullptr);

    QColor fillColor() const { return _fillColor; }
    void setFillColor(const QColor &color);
    QColor lineColor() const { return _lineColor; }
    void setLineColor(const QColor &color);
    qreal lineWidth() const { return _lineWidth; }
    void setLineWidth(qreal width);

    // The outline of the shape in the view's coordinates.
    virtual QPainterPath shapePath() const = 0;

Q_SIGNALS:
    void shapeChanged();

protected:
    void paint(QPainter &painter) override;
    QRectF paintBounds() const override;
    bool hitsOwnContent(const QPointF &point) const override;
    void changed();

private:
    QColor _fillColor = Qt::transparent;
    QColor _lineColor;
    qreal _lineWidth = 1;
};

// A rectangle, with rounded corners when radius is above 0.
class RectangleShape : public ShapeView
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY shapeChanged)
public:
    explicit RectangleShape(QQuickItem *parent = nullptr);

    qreal radius() const { return _radius; }
    void setRadius(qreal radius);
    QPainterPath shapePath() const override;

private:
    qreal _radius = 0;
};

// An ellipse inscribed in the view's box (a circle when the box is square).
class EllipseShape : public ShapeView
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit EllipseShape(QQuickItem *parent = nullptr);
    QPainterPath shapePath() const override;
};

// A triangle in the view's box pointing in `direction`, or through three given points.
class TriangleShape : public ShapeView
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Direction direction READ direction WRITE setDirection NOTIFY shapeChanged)
public:
    enum Direction { Up, Down, Left, Right };
    Q_ENUM(Direction)

    explicit TriangleShape(QQuickItem *parent = nullptr);

    Direction direction() const { return _direction; }
    void setDirection(Direction direction);
    // Three corners in the view's coordinates; an empty list goes back to `direction`.
    void setPoints(const QList<QPointF> &points);
    QPainterPath shapePath() const override;

private:
    Direction _direction = Up;
    QList<QPointF> _points;
};

} // namespace platform
