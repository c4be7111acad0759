#pragma once

#include "platform/ShapeView.h"
#include "platform/TextField.h"

#include <QPointer>

namespace room {

// The text panel of a screen's title and body: one multi-line, word-wrapping text field that
// sizes itself to its text from the left edge, and an optional background box with a soft
// shadow. The panel's size is the field's: a width written to the panel goes to the field, and
// the height follows the text. Bold and italic runs of course texts are shown in the fonts
// "Arial Bold" and "Arial Italic".
class ContentWrapper : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr auto ALPHA_CHANGED = "alphaChanged";
    static constexpr qreal PADDING = 20;
    static constexpr qreal DEFAULT_BACKGROUND_ALPHA = 0.75;

    explicit ContentWrapper(QQuickItem *parent = nullptr);

    // The panel's text field: the layout's child "contentField", or one made here.
    platform::TextField *contentField() const { return _field; }

    // The field's plain text; it cannot be written.
    QString text() const;
    // The field's rich text; a new text is shown with bold and italic mapped to style classes.
    QString htmlText() const;
    void setHtmlText(const QString &html);

    // Draws a box of this colour ("#RRGGBB") behind the text, 20 beyond it on every side, at
    // this opacity. No colour, or an empty text, leaves the panel without a box. The box keeps
    // the size it was drawn with.
    void addBackground(const QString &color = {}, qreal alpha = DEFAULT_BACKGROUND_ALPHA);
    void removeBackground();
    platform::RectangleShape *backgroundBox() const { return _box; }

    // The course text with every bold and italic tag turned into a span of class "b" or "i".
    static QString mapStyles(const QString &html);
    // The style sheet that gives those classes their fonts.
    static const platform::StyleSheet &styleSheet();
    // The text without its markup (for the names assistive technology reads).
    static QString stripMarkup(const QString &html);

protected:
    void componentComplete() override;

private:
    void adoptField(platform::TextField *field);

    QPointer<platform::TextField> _field;
    QPointer<platform::RectangleShape> _box;
};

} // namespace room
