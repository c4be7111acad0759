#pragma once

#include "platform/PaintedView.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace platform {

// A caption: plain text in one font and colour, wrapped at word boundaries and centred in the
// label's width, on an optional background band, laid out like a word-wrapping TextField that
// sizes itself from its centre (a gutter of TextField::GUTTER around the text, the height
// following the text). It is drawn as a picture, without the editor and document of a text
// field, so that a menu of a thousand thumbnails stays light.
class Caption : public PaintedView
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY changed)
    Q_PROPERTY(qreal fontSize READ fontSize WRITE setFontSize NOTIFY changed)
    Q_PROPERTY(bool bold READ bold WRITE setBold NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(bool background READ background WRITE setBackground NOTIFY changed)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY changed)
public:
    explicit Caption(QQuickItem *parent = nullptr);

    QString text() const { return _text; }
    void setText(const QString &text);
    QString fontFamily() const { return _fontFamily; }
    void setFontFamily(const QString &family);
    qreal fontSize() const { return _fontSize; }
    void setFontSize(qreal points);
    bool bold() const { return _bold; }
    void setBold(bool bold);
    QColor color() const { return _color; }
    void setColor(const QColor &color);
    bool background() const { return _background; }
    void setBackground(bool on);
    QColor backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(const QColor &color);

    // The number of lines the text takes in the label's width.
    int numLines() const { return int(_lines.size()); }

Q_SIGNALS:
    void changed();
    // The text was laid out again (its lines or the label's height may differ).
    void textLayoutChanged();

protected:
    void paint(QPainter &painter) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    struct Line
    {
        QString text;
        qreal y = 0; // of the baseline
    };
    QFont font() const;
    void layOut();
    void changedLook();

    QString _text;
    QString _fontFamily = QStringLiteral("Arial");
    qreal _fontSize = 12;
    bool _bold = false;
    QColor _color = Qt::black;
    bool _background = false;
    QColor _backgroundColor = Qt::white;
    QList<Line> _lines;
    qreal _laidOutWidth = -1;
    bool _layingOut = false;
};

} // namespace platform
