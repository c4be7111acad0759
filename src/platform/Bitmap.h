#pragma once

#include "platform/PaintedView.h"

#include <QImage>

namespace platform {

// A picture shown as a view, stretched to the view's size (its own size until one is set).
// Smoothing (the item's `smooth`) filters it when scaled.
class Bitmap : public PaintedView
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit Bitmap(QQuickItem *parent = nullptr);
    explicit Bitmap(const QImage &image, QQuickItem *parent = nullptr);

    const QImage &image() const { return _image; }
    void setImage(const QImage &image);

protected:
    void paint(QPainter &painter) override;
    QImage directImage() const override { return _image; }

private:
    QImage _image;
};

} // namespace platform
