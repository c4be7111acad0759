#include "platform/PaintedView.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>

#include <cmath>

namespace platform {

PaintedView::PaintedView(QQuickItem *parent)
    : View(parent)
    , _shadow(new DropShadow(this))
    , _tint(new ColorTint(this))
{
    setFlag(ItemHasContents, true);
    connect(_shadow, &DropShadow::changed, this, &PaintedView::repaint);
    connect(_tint, &ColorTint::changed, this, &PaintedView::repaint);
    connect(this, &QQuickItem::smoothChanged, this, &PaintedView::repaint);
}

PaintedView::~PaintedView() = default;

bool PaintedView::hitsOwnContent(const QPointF &point) const
{
    return QRectF(0, 0, width(), height()).contains(point);
}

QRectF PaintedView::effectBounds() const
{
    const qreal reach = _shadow->reach();
    return paintBounds().adjusted(-reach, -reach, reach, reach);
}

// Pixels per scene point as the view is shown: the window's device pixel ratio times the scale
// of every ancestor (the stage's show-all scale above all).
qreal PaintedView::pixelScale() const
{
    qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1;
    const QPointF origin = mapToScene(QPointF(0, 0));
    const QPointF unit = mapToScene(QPointF(1, 0));
    const qreal itemScale = std::hypot(unit.x() - origin.x(), unit.y() - origin.y());
    if (itemScale > 0)
        scale *= itemScale;
    return std::clamp(scale, 0.05, 8.0);
}

QImage PaintedView::render(qreal scale) const
{
    const QRectF bounds = effectBounds();
    const QSize pixels(int(std::ceil(bounds.width() * scale)),
                       int(std::ceil(bounds.height() * scale)));
    if (pixels.isEmpty() || pixels.width() > 16384 || pixels.height() > 16384)
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth());
        painter.scale(scale, scale);
        painter.translate(-bounds.topLeft());
        const_cast<PaintedView *>(this)->paint(painter);
    }
    effects::applyTint(image, *_tint);
    if (_shadow->enabled)
        image = effects::withShadow(image, *_shadow, scale);
    return image;
}

QSGNode *PaintedView::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(oldNode);
    const qreal scale = pixelScale();
    // Drawing, and a shadow above all, is dear: the texture stands until what it shows changes.
    if (node && !_dirty && scale == _drawnScale)
        return node;
    _dirty = false;
    _drawnScale = scale;
    QImage image;
    QRectF rect;
    if (!_shadow->enabled && !_tint->isActive())
        image = directImage();
    if (!image.isNull()) {
        rect = QRectF(0, 0, width(), height());
    } else {
        image = render(scale);
        rect = effectBounds();
    }
    if (image.isNull() || rect.isEmpty()) {
        delete node;
        return nullptr;
    }
    if (!node)
        node = window()->createImageNode();
    node->setTexture(window()->createTextureFromImage(image));
    node->setOwnsTexture(true);
    node->setRect(rect);
    node->setSourceRect(QRectF(0, 0, image.width(), image.height()));
    node->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    return node;
}

void PaintedView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    View::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size() && !isApplyingClip())
        repaint();
}

void PaintedView::itemChange(ItemChange change, const ItemChangeData &value)
{
    View::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        repaint();
}

} // namespace platform
