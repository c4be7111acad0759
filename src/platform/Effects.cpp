#include "platform/Effects.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <vector>

namespace platform {

qreal DropShadow::reach() const
{
    if (!enabled || inner)
        return 0;
    return distance + std::max(blurX, blurY) + 1;
}

namespace effects {

void applyTint(QImage &image, const ColorTint &tint)
{
    if (!tint.isActive())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int amount = std::clamp(int(std::lround(tint.amount * 256)), 0, 256);
    const int tr = tint.color.red(), tg = tint.color.green(), tb = tint.color.blue();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            if (a == 0)
                continue;
            // Premultiplied: the tint colour at this pixel's opacity.
            auto mix = [&](int c, int t) {
                return (c * (256 - amount) + (t * a / 255) * amount) >> 8;
            };
            line[x] = qRgba(mix(qRed(p), tr), mix(qGreen(p), tg), mix(qBlue(p), tb), a);
        }
    }
}

namespace {

void blurLine(uchar *data, int count, int stride, int radius, std::vector<int> &buffer)
{
    if (radius <= 0 || count <= 0)
        return;
    buffer.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        buffer[size_t(i)] = data[i * stride];
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int i = 0; i <= std::min(radius, count - 1); ++i)
        sum += buffer[size_t(i)];
    for (int i = 0; i < count; ++i) {
        data[i * stride] = uchar(sum / window);
        const int add = i + radius + 1;
        const int drop = i - radius;
        if (add < count)
            sum += buffer[size_t(add)];
        if (drop >= 0)
            sum -= buffer[size_t(drop)];
    }
}

QImage alphaOf(const QImage &image)
{
    return image.convertToFormat(QImage::Format_Alpha8);
}

// The alpha plane moved by (dx, dy) pixels, filled with `outside` where nothing moved in.
QImage shifted(const QImage &alpha, int dx, int dy, uchar outside)
{
    QImage result(alpha.size(), QImage::Format_Alpha8);
    result.fill(outside);
    for (int y = 0; y < alpha.height(); ++y) {
        const int sy = y - dy;
        if (sy < 0 || sy >= alpha.height())
            continue;
        const uchar *from = alpha.constScanLine(sy);
        uchar *to = result.scanLine(y);
        for (int x = 0; x < alpha.width(); ++x) {
            const int sx = x - dx;
            if (sx >= 0 && sx < alpha.width())
                to[x] = from[sx];
        }
    }
    return result;
}

QImage colourised(const QImage &alpha, const QColor &color, qreal opacity)
{
    QImage result(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    const int scale = std::clamp(int(std::lround(opacity * 256)), 0, 256 * 16);
    for (int y = 0; y < alpha.height(); ++y) {
        const uchar *from = alpha.constScanLine(y);
        auto *to = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < alpha.width(); ++x) {
            const int a = std::min(255, (from[x] * scale) >> 8);
            to[x]
                = qRgba(color.red() * a / 255, color.green() * a / 255, color.blue() * a / 255, a);
        }
    }
    return result;
}

} // namespace

void blurAlpha(QImage &alpha, int radiusX, int radiusY, int passes)
{
    std::vector<int> buffer;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < alpha.height(); ++y)
            blurLine(alpha.scanLine(y), alpha.width(), 1, radiusX, buffer);
        const int stride = int(alpha.bytesPerLine());
        for (int x = 0; x < alpha.width(); ++x)
            blurLine(alpha.bits() + x, alpha.height(), stride, radiusY, buffer);
    }
}

QImage withShadow(const QImage &content, const DropShadow &shadow, qreal pixelScale)
{
    if (!shadow.enabled)
        return content;
    const qreal radians = qDegreesToRadians(shadow.angle);
    const int dx = int(std::lround(std::cos(radians) * shadow.distance * pixelScale));
    const int dy = int(std::lround(std::sin(radians) * shadow.distance * pixelScale));
    const int rx = int(std::lround(shadow.blurX / 2 * pixelScale));
    const int ry = int(std::lround(shadow.blurY / 2 * pixelScale));
    const int passes = std::clamp(shadow.quality, 1, 3);
    const qreal opacity = shadow.alpha * shadow.strength;

    QImage result(content.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    if (!shadow.inner) {
        QImage alpha = shifted(alphaOf(content), dx, dy, 0);
        blurAlpha(alpha, rx, ry, passes);
        QImage shade = colourised(alpha, shadow.color, opacity);
        if (shadow.knockout) {
            QPainter cut(&shade);
            cut.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            cut.drawImage(0, 0, content);
        }
        painter.drawImage(0, 0, shade);
        if (!shadow.knockout && !shadow.hideObject)
            painter.drawImage(0, 0, content);
    } else {
        // The shadow that the drawing's edges cast inwards: the outside, moved and blurred,
        // seen only through the drawing.
        QImage outside = alphaOf(content);
        for (int y = 0; y < outside.height(); ++y) {
            uchar *line = outside.scanLine(y);
            for (int x = 0; x < outside.width(); ++x)
                line[x] = uchar(255 - line[x]);
        }
        outside = shifted(outside, dx, dy, 255);
        blurAlpha(outside, rx, ry, passes);
        QImage shade = colourised(outside, shadow.color, opacity);
        {
            QPainter mask(&shade);
            mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            mask.drawImage(0, 0, content);
        }
        if (!shadow.knockout && !shadow.hideObject)
            painter.drawImage(0, 0, content);
        painter.drawImage(0, 0, shade);
    }
    return result;
}

} // namespace effects
} // namespace platform
