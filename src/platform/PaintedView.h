#pragma once

#include "platform/Effects.h"
#include "platform/View.h"

class QPainter;

namespace platform {

// A view that draws itself with QPainter, at the resolution it is shown at (device pixel ratio
// and the stage's scale), with an optional drop shadow and colour tint. It renders through an
// image texture, so it looks the same on the software renderer and on the GPU.
class PaintedView : public View
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(platform::DropShadow *shadow READ shadow CONSTANT)
    Q_PROPERTY(platform::ColorTint *tint READ tint CONSTANT)
public:
    explicit PaintedView(QQuickItem *parent = nullptr);
    ~PaintedView() override;

    DropShadow *shadow() const { return _shadow; }
    ColorTint *tint() const { return _tint; }

    // Draws the view (or, when size is given, at that size) into a picture, with its effects.
    QImage render(qreal pixelScale = 1) const;
    // Draws the view in its own coordinates with that painter, without effects (for print).
    void paintTo(QPainter &painter) { paint(painter); }

protected:
    // Draws the view in its own coordinates.
    virtual void paint(QPainter &painter) = 0;
    // The part of the view's coordinates that painting may touch (outlines reach outside).
    virtual QRectF paintBounds() const { return QRectF(0, 0, width(), height()); }
    // A picture that can be shown as it is when there are no effects (pictures); null otherwise.
    virtual QImage directImage() const { return {}; }

    // Call when what paint() draws has changed: the picture is drawn again for the next frame.
    // Until then the view shows the picture it has, effects and all.
    void repaint()
    {
        _dirty = true;
        update();
    }

    bool hitsOwnContent(const QPointF &point) const override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    qreal pixelScale() const;
    QRectF effectBounds() const;

    DropShadow *_shadow;
    ColorTint *_tint;
    bool _dirty = true;
    qreal _drawnScale = 0; // the pixel scale of the picture the node shows
};

} // namespace platform
