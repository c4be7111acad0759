#pragma once

#include "platform/StyleSheet.h"

#include <QColor>
#include <QString>

namespace platform {

// The course HTML subset, turned into the HTML QTextDocument reads: paragraphs with ALIGN, FONT
// with FACE, SIZE (scene points, or +n/-n relative), COLOR, LETTERSPACING and KERNING, B, I, U,
// A HREF, SPAN class, BR and LI, in any letter case, styled by a StyleSheet. Sizes are written as
// CSS px because Qt Quick lays text out in item units, and a scene point is one item unit (CSS pt
// would be scaled by the screen's DPI). Line breaks in the text break lines, runs of spaces are
// kept, and links keep the colour of the text around them, as course texts expect.
// Unknown tags are dropped with their text kept; unclosed tags are closed at the end; a stray
// "<" is text. The output is always well formed.
class RichText
{
public:
    RichText() = delete;

    // textColor is the field's own colour, which links inherit when nothing else sets one.
    static QString toDocumentHtml(const QString &courseHtml, const StyleSheet &styles = {},
                                  const QColor &textColor = Qt::black, qreal fontSize = 12);
    // Plain text shown as it is (line breaks and spaces kept).
    static QString plainToDocumentHtml(const QString &text);
    static QString escape(const QString &text);
};

} // namespace platform
