#include "platform/Bitmap.h"

#include <QPainter>

namespace platform {

Bitmap::Bitmap(QQuickItem *parent)
    : PaintedView(parent)
{
    setSmooth(false);
}

Bitmap::Bitmap(const QImage &image, QQuickItem *parent)
    : Bitmap(parent)
{
    setImage(image);
}

void Bitmap::setImage(const QImage &image)
{
    _image = image;
    setImplicitSize(image.width(), image.height());
    repaint();
}

void Bitmap::paint(QPainter &painter)
{
    painter.drawImage(QRectF(0, 0, width(), height()), _image);
}

} // namespace platform
