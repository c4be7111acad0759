#pragma once

class QPainter;
class QQuickItem;

namespace platform {

// Paints a display tree with a painter in vector form, for print: painted views (shapes,
// pictures) by their own drawing, text fields as the text of their documents (so that the text
// of a PDF can be selected and searched), Qt Quick pictures as pictures. Hidden and transparent
// items are left out; opacity, position, scale and rotation are kept. Effects (shadows, tints)
// are not drawn.
class ViewPainter
{
public:
    ViewPainter() = delete;

    // Paints root and what is below it, in root's coordinates.
    static void paint(QQuickItem *root, QPainter &painter);
};

} // namespace platform
