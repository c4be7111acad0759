#pragma once

#include "platform/View.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRectF>

namespace platform {
class RectangleShape;
}

namespace shell {

// The platform's own text input (Qt Quick's TextInput, or TextEdit for more than one line,
// which bring the device's soft keyboard) inside a view of the layout: a grey placeholder while
// the field is empty, a drawn rounded border with padding, a height from the font's metrics, and
// a frozen mode in which a picture of the input stands in for it so that other views can cover
// it. A field is used once: the input goes when the field leaves the display.
class NativeText : public platform::View
{
    Q_OBJECT
public:
    static constexpr QRgb PLACEHOLDER_COLOR = 0x999999;

    explicit NativeText(int lines = 1, QQuickItem *parent = nullptr);
    ~NativeText() override;

    int numLines() const { return _lines; }
    bool multiline() const { return _lines > 1; }

    // The text; while the placeholder shows, the placeholder itself.
    QString text() const;
    void setText(const QString &text);
    // What the learner typed: empty while the placeholder shows.
    QString typedText() const;
    bool isShowingPlaceholder() const { return _showingPlaceholder; }
    QString placeholder() const { return _placeholder; }
    void setPlaceholder(const QString &placeholder);
    QColor color() const { return _color; }
    void setColor(const QColor &color);
    // The colour the text is drawn in now (the placeholder's grey, or color()).
    QColor shownColor() const;

    qreal fieldWidth() const { return width(); }
    void setFieldWidth(qreal width);
    int borderThickness() const { return _borderThickness; }
    void setBorderThickness(int thickness);
    QColor borderColor() const { return _borderColor; }
    void setBorderColor(const QColor &color);
    int borderCornerSize() const { return _borderCornerSize; }
    void setBorderCornerSize(int size);
    qreal padding() const { return _padding; }
    void setPadding(qreal padding);

    // Passed to the input.
    void setFontFamily(const QString &family);
    void setFontSize(qreal size);
    qreal fontSize() const { return _fontSize; }
    void setFontWeight(bool bold);
    void setFontPosture(bool italic);
    void setDisplayAsPassword(bool password);
    bool displayAsPassword() const { return _password; }
    void setEditable(bool editable);
    void setMaxChars(int count);
    // Characters allowed, as ranges ("A-Za-z0-9@._-"); "^" starts the ones refused.
    void setRestrict(const QString &characters);
    // "done", "go", "next", "search", "send" or "default".
    void setReturnKeyLabel(const QString &label);
    void setAutoCorrect(bool on);
    void setAutoCapitalize(bool on);
    // "default", "email", "url", "number" or "phone".
    void setSoftKeyboardType(const QString &type);
    void setTextAlign(Qt::Alignment align);
    void setLocale(const QString &locale) { _locale = locale; }

    int selectionAnchorIndex() const;
    int selectionActiveIndex() const;
    void selectRange(int anchor, int active);
    void assignFocus();
    void setFieldVisible(bool visible);

    // A picture of the input stands in for it, so that views above can cover the field.
    void freeze();
    void unfreeze();
    bool isFrozen() const { return _frozen; }

    // Where the input is, in scene coordinates, and the measured line height.
    QRectF nativeRect() const;
    qreal lineHeight() const { return _lineHeight; }
    // The border's outline (in the field's coordinates), or null at thickness 0.
    QRectF borderRect() const;
    // The input itself (null once the field has left the display).
    QQuickItem *input() const { return _input; }

    // The learner's focus moving into or out of the field (also from the drive mode).
    void focusIn();
    void focusOut();
    // As the learner does it: into the field, the text typed, out of the field.
    void type(const QString &text);

Q_SIGNALS:
    void changed();
    void focusedIn();
    void focusedOut();
    // The return key.
    void accepted();
    void softKeyboardActivate();
    void softKeyboardDeactivate();

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private Q_SLOTS:
    void onInputTextChanged();

private:
    void createInput();
    void layout();
    void applyColor();
    void applyEcho();
    void applyHints();
    void showPlaceholder();
    void writeInput(const QString &text);
    QString readInput() const;
    void measure();

    int _lines;
    QPointer<QQuickItem> _input;
    QPointer<platform::RectangleShape> _border;
    QPointer<QQuickItem> _snapshot;
    QString _lastText;
    QString _placeholder;
    bool _showingPlaceholder = false;
    bool _writing = false;
    bool _frozen = false;
    QColor _color = QColor(0, 0, 0);
    int _borderThickness = 0;
    QColor _borderColor = QColor(0, 0, 0);
    int _borderCornerSize = 0;
    qreal _padding = 0;
    QString _fontFamily = QStringLiteral("Verdana");
    qreal _fontSize = 12;
    bool _bold = false;
    bool _italic = false;
    bool _password = false;
    bool _autoCorrect = true;
    bool _autoCapitalize = true;
    QString _keyboard = QStringLiteral("default");
    QString _locale;
    qreal _lineHeight = 0;
    qreal _computedHeight = 0;
};

} // namespace shell
