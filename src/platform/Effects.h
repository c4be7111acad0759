#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace platform {

// A drop shadow under what a painted view draws, in the terms course layouts use: distance and
// angle (degrees, 45 = down and right), blur in scene points on each axis, strength multiplying
// the shadow's opacity, quality as the number of blur passes (1 to 3).
class DropShadow : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool enabled MEMBER enabled NOTIFY changed)
    Q_PROPERTY(qreal distance MEMBER distance NOTIFY changed)
    Q_PROPERTY(qreal angle MEMBER angle NOTIFY changed)
    Q_PROPERTY(QColor color MEMBER color NOTIFY changed)
    Q_PROPERTY(qreal alpha MEMBER alpha NOTIFY changed)
    Q_PROPERTY(qreal blurX MEMBER blurX NOTIFY changed)
    Q_PROPERTY(qreal blurY MEMBER blurY NOTIFY changed)
    Q_PROPERTY(qreal strength MEMBER strength NOTIFY changed)
    Q_PROPERTY(int quality MEMBER quality NOTIFY changed)
    Q_PROPERTY(bool inner MEMBER inner NOTIFY changed)
    Q_PROPERTY(bool knockout MEMBER knockout NOTIFY changed)
    Q_PROPERTY(bool hideObject MEMBER hideObject NOTIFY changed)
public:
    using QObject::QObject;

    bool enabled = false;
    qreal distance = 4;
    qreal angle = 45;
    QColor color = Qt::black;
    qreal alpha = 1;
    qreal blurX = 4;
    qreal blurY = 4;
    qreal strength = 1;
    int quality = 1;
    bool inner = false;
    bool knockout = false;
    bool hideObject = false;

    // How far the shadow may reach beyond the drawing, in scene points.
    qreal reach() const;

Q_SIGNALS:
    void changed();
};

// A colour tint: every drawn pixel's colour moves towards `color` by `amount` (1 replaces the
// colour whole, keeping the shape's opacity). Inactive while the colour is not set.
class ColorTint : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor color MEMBER color NOTIFY changed)
    Q_PROPERTY(qreal amount MEMBER amount NOTIFY changed)
public:
    using QObject::QObject;

    QColor color;
    qreal amount = 1;

    bool isActive() const { return color.isValid() && amount > 0; }

Q_SIGNALS:
    void changed();
};

namespace effects {
// Blends every pixel of a premultiplied image towards the tint colour.
void applyTint(QImage &image, const ColorTint &tint);
// Draws the shadow of `content` (premultiplied, pixelScale pixels per point) and the content
// itself as the shadow's flags say, into a new image of the same size.
QImage withShadow(const QImage &content, const DropShadow &shadow, qreal pixelScale);
// Box blur of an 8-bit alpha plane, radii in pixels, `passes` times.
void blurAlpha(QImage &alpha, int radiusX, int radiusY, int passes);
} // namespace effects

} // namespace platform
