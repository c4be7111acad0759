#include "platform/Caption.h"

#include "platform/Fonts.h"
#include "platform/TextField.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace platform {

Caption::Caption(QQuickItem *parent)
    : PaintedView(parent)
{ }

void Caption::setText(const QString &text)
{
    if (text == _text)
        return;
    _text = text;
    _laidOutWidth = -1;
    layOut();
    changedLook();
}

void Caption::setFontFamily(const QString &family)
{
    if (family == _fontFamily)
        return;
    _fontFamily = family;
    _laidOutWidth = -1;
    layOut();
    changedLook();
}

void Caption::setFontSize(qreal points)
{
    if (points == _fontSize)
        return;
    _fontSize = points;
    _laidOutWidth = -1;
    layOut();
    changedLook();
}

void Caption::setBold(bool bold)
{
    if (bold == _bold)
        return;
    _bold = bold;
    _laidOutWidth = -1;
    layOut();
    changedLook();
}

void Caption::setColor(const QColor &color)
{
    if (color == _color)
        return;
    _color = color;
    changedLook();
}

void Caption::setBackground(bool on)
{
    if (on == _background)
        return;
    _background = on;
    changedLook();
}

void Caption::setBackgroundColor(const QColor &color)
{
    if (color == _backgroundColor)
        return;
    _backgroundColor = color;
    changedLook();
}

void Caption::changedLook()
{
    repaint();
    Q_EMIT changed();
}

QFont Caption::font() const
{
    return Fonts::font(_fontFamily, _fontSize, _bold, false);
}

void Caption::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    PaintedView::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width() && !isApplyingClip())
        layOut();
}

// Lines as a text document breaks them (paragraphs at line breaks, words wrapped in the width
// less the gutters, each line as high as the font's line, leading included), and the height
// that follows.
void Caption::layOut()
{
    if (_layingOut || _laidOutWidth == width())
        return;
    _layingOut = true;
    _laidOutWidth = width();
    _lines.clear();
    const QFont labelFont = font();
    const qreal gutter = TextField::GUTTER;
    const qreal lineWidth = std::max<qreal>(0, width() - 2 * gutter);
    qreal y = gutter;
    const QStringList paragraphs = _text.split(QLatin1Char('\n'));
    for (const QString &paragraph : paragraphs) {
        QTextLayout layout(paragraph, labelFont);
        QTextOption option(Qt::AlignHCenter);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLeadingIncluded(true);
            line.setLineWidth(lineWidth);
            _lines.append({paragraph.mid(line.textStart(), line.textLength()), y + line.ascent()});
            y += line.height();
        }
        layout.endLayout();
    }
    setHeight(std::ceil(y - gutter) + 2 * gutter);
    _layingOut = false;
    repaint();
    Q_EMIT textLayoutChanged();
}

void Caption::paint(QPainter &painter)
{
    if (_background && _backgroundColor.alpha() > 0) {
        // Where a text field's background shows: inside its bounds, a pixel in.
        painter.fillRect(QRectF(1, 1, width() - 1, height() - 1), _backgroundColor);
    }
    painter.setFont(font());
    painter.setPen(_color);
    const qreal gutter = TextField::GUTTER;
    const QFontMetricsF metrics(font());
    for (const Line &line : std::as_const(_lines)) {
        const QString shown = line.text.trimmed();
        const qreal x = gutter + (width() - 2 * gutter - metrics.horizontalAdvance(shown)) / 2;
        painter.drawText(QPointF(x, line.y), shown);
    }
}

} // namespace platform
