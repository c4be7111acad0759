#include "platform/Effects.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cstring>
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

// Each sum of a window of `window` values divided by the window, cut to a whole number.
std::vector<uchar> quotients(int window)
{
    std::vector<uchar> table(size_t(255 * window + 1));
    for (size_t sum = 0; sum < table.size(); ++sum)
        table[sum] = uchar(sum / size_t(window));
    return table;
}

// A box blur along the line: each value becomes the mean of the 2 * radius + 1 values around
// it, those beyond the ends counting as 0.
void blurLine(uchar *data, int count, int radius, const std::vector<uchar> &divided,
              std::vector<int> &buffer)
{
    if (radius <= 0 || count <= 0)
        return;
    buffer.assign(data, data + count);
    int sum = 0;
    for (int i = 0; i <= std::min(radius, count - 1); ++i)
        sum += buffer[size_t(i)];
    for (int i = 0; i < count; ++i) {
        data[i] = divided[size_t(sum)];
        const int add = i + radius + 1;
        const int drop = i - radius;
        if (add < count)
            sum += buffer[size_t(add)];
        if (drop >= 0)
            sum -= buffer[size_t(drop)];
    }
}

// The same blur down every column at once, a row at a time, so that memory is read in order.
void blurColumns(QImage &alpha, int radius, const std::vector<uchar> &divided)
{
    const int width = alpha.width();
    const int height = alpha.height();
    if (radius <= 0 || height <= 0 || width <= 0)
        return;
    const QImage source = alpha.copy();
    std::vector<int> sums(size_t(width), 0);
    for (int y = 0; y <= std::min(radius, height - 1); ++y) {
        const uchar *line = source.constScanLine(y);
        for (int x = 0; x < width; ++x)
            sums[size_t(x)] += line[x];
    }
    for (int y = 0; y < height; ++y) {
        uchar *out = alpha.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = divided[size_t(sums[size_t(x)])];
        if (y + radius + 1 < height) {
            const uchar *line = source.constScanLine(y + radius + 1);
            for (int x = 0; x < width; ++x)
                sums[size_t(x)] += line[x];
        }
        if (y - radius >= 0) {
            const uchar *line = source.constScanLine(y - radius);
            for (int x = 0; x < width; ++x)
                sums[size_t(x)] -= line[x];
        }
    }
}

QImage alphaOf(const QImage &image)
{
    return image.convertToFormat(QImage::Format_Alpha8);
}

// The alpha plane moved by (dx, dy) pixels, filled with `outside` where nothing moved in.
QImage shifted(const QImage &alpha, int dx, int dy, uchar outside)
{
    const int width = alpha.width();
    QImage result(alpha.size(), QImage::Format_Alpha8);
    // The columns that something moves into, the same on every line.
    const int first = std::clamp(dx, 0, width);
    const int end = std::clamp(width + dx, 0, width);
    for (int y = 0; y < alpha.height(); ++y) {
        uchar *to = result.scanLine(y);
        const int sy = y - dy;
        if (sy < 0 || sy >= alpha.height() || first >= end) {
            std::memset(to, outside, size_t(width));
            continue;
        }
        std::memset(to, outside, size_t(first));
        std::memcpy(to + first, alpha.constScanLine(sy) + (first - dx), size_t(end - first));
        std::memset(to + end, outside, size_t(width - end));
    }
    return result;
}

QImage colourised(const QImage &alpha, const QColor &color, qreal opacity)
{
    QImage result(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return result;
    const int scale = std::clamp(int(std::lround(opacity * 256)), 0, 256 * 16);
    // The premultiplied pixel of every alpha value.
    QRgb pixels[256];
    const int red = color.red(), green = color.green(), blue = color.blue();
    for (int value = 0; value < 256; ++value) {
        const int a = std::min(255, (value * scale) >> 8);
        pixels[value] = qRgba(red * a / 255, green * a / 255, blue * a / 255, a);
    }
    for (int y = 0; y < alpha.height(); ++y) {
        const uchar *from = alpha.constScanLine(y);
        auto *to = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < alpha.width(); ++x)
            to[x] = pixels[from[x]];
    }
    return result;
}

} // namespace

void blurAlpha(QImage &alpha, int radiusX, int radiusY, int passes)
{
    std::vector<int> buffer;
    const std::vector<uchar> acrossDivided = quotients(2 * std::max(radiusX, 0) + 1);
    const std::vector<uchar> downDivided = quotients(2 * std::max(radiusY, 0) + 1);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < alpha.height(); ++y)
            blurLine(alpha.scanLine(y), alpha.width(), radiusX, acrossDivided, buffer);
        blurColumns(alpha, radiusY, downDivided);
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

    if (!shadow.inner) {
        QImage alpha = shifted(alphaOf(content), dx, dy, 0);
        blurAlpha(alpha, rx, ry, passes);
        // The shade drawn on nothing is the shade itself: the picture starts from it.
        QImage result = colourised(alpha, shadow.color, opacity);
        if (result.isNull())
            return result;
        QPainter painter(&result);
        if (shadow.knockout) {
            painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            painter.drawImage(0, 0, content);
        } else if (!shadow.hideObject) {
            painter.drawImage(0, 0, content);
        }
        return result;
    }
    // The shadow that the drawing's edges cast inwards: the outside, moved and blurred, seen
    // only through the drawing.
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
    QImage result(content.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    if (!shadow.knockout && !shadow.hideObject)
        painter.drawImage(0, 0, content);
    painter.drawImage(0, 0, shade);
    return result;
}

} // namespace effects
} // namespace platform
