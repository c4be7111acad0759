#pragma once

#include "platform/StyleSheet.h"
#include "platform/TextFormat.h"
#include "platform/View.h"

#include <QColor>
#include <QPointer>

class QTextDocument;

namespace platform {

class RectangleShape;

// A text field: rich text in the course HTML subset (RichText), styled by a style sheet, or plain
// text; sizing itself to its text (autoSize) or keeping its box; wrapping words or not; shown, or
// edited by the learner (input). The box has a gutter of 2 points around the text. Font sizes are
// in scene points. Edits by the learner emit `changed` and dispatch "change" (bubbling); links
// emit `linkActivated` and dispatch "link" with the address in `href`.
class TextField : public View
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString htmlText READ htmlText WRITE setHtmlText NOTIFY htmlTextChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY htmlTextChanged)
    Q_PROPERTY(QString styleSheet READ styleSheetCss WRITE setStyleSheetCss NOTIFY formatChanged)
    Q_PROPERTY(AutoSize autoSize READ autoSize WRITE setAutoSize NOTIFY formatChanged)
    Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap NOTIFY formatChanged)
    Q_PROPERTY(bool multiline READ multiline WRITE setMultiline NOTIFY formatChanged)
    Q_PROPERTY(bool input READ isInput WRITE setInput NOTIFY formatChanged)
    Q_PROPERTY(bool selectable READ selectable WRITE setSelectable NOTIFY formatChanged)
    Q_PROPERTY(int maxChars READ maxChars WRITE setMaxChars NOTIFY formatChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY formatChanged)
    Q_PROPERTY(qreal fontSize READ fontSize WRITE setFontSize NOTIFY formatChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY formatChanged)
    Q_PROPERTY(bool bold READ bold WRITE setBold NOTIFY formatChanged)
    Q_PROPERTY(bool italic READ italic WRITE setItalic NOTIFY formatChanged)
    Q_PROPERTY(bool underline READ underline WRITE setUnderline NOTIFY formatChanged)
    Q_PROPERTY(qreal letterSpacing READ letterSpacing WRITE setLetterSpacing NOTIFY formatChanged)
    Q_PROPERTY(Align align READ align WRITE setAlign NOTIFY formatChanged)
    Q_PROPERTY(bool background READ background WRITE setBackground NOTIFY formatChanged)
    Q_PROPERTY(
        QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY formatChanged)
    Q_PROPERTY(bool border READ border WRITE setBorder NOTIFY formatChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY formatChanged)
    Q_PROPERTY(qreal textWidth READ textWidth NOTIFY textLayoutChanged)
    Q_PROPERTY(qreal textHeight READ textHeight NOTIFY textLayoutChanged)
    Q_PROPERTY(int numLines READ numLines NOTIFY textLayoutChanged)
public:
    // None keeps the box; Left, Center and Right size the box to the text, keeping its left
    // edge, centre or right edge (with wordWrap only the height follows the text).
    enum AutoSize { None, Left, Center, Right };
    Q_ENUM(AutoSize)
    enum Align { AlignLeft, AlignCenter, AlignRight, AlignJustify };
    Q_ENUM(Align)

    static constexpr auto CHANGE = "change";
    static constexpr auto LINK = "link";
    static constexpr qreal GUTTER = 2;

    explicit TextField(QQuickItem *parent = nullptr);
    ~TextField() override;

    QString htmlText() const;
    void setHtmlText(const QString &html);
    // The text as shown, without markup ("\n" between lines).
    QString text() const;
    void setText(const QString &text);

    const StyleSheet &styleSheet() const { return _styles; }
    void setStyleSheet(const StyleSheet &styles);
    QString styleSheetCss() const { return _styles.toCss(); }
    void setStyleSheetCss(const QString &css);

    AutoSize autoSize() const { return _autoSize; }
    void setAutoSize(AutoSize autoSize);
    bool wordWrap() const { return _wordWrap; }
    void setWordWrap(bool wrap);
    bool multiline() const { return _multiline; }
    void setMultiline(bool multiline);
    bool isInput() const { return _input; }
    void setInput(bool input);
    bool selectable() const { return _selectable; }
    void setSelectable(bool selectable);
    int maxChars() const { return _maxChars; }
    void setMaxChars(int count);

    QString fontFamily() const { return _fontFamily; }
    void setFontFamily(const QString &family);
    qreal fontSize() const { return _fontSize; }
    void setFontSize(qreal points);
    QColor color() const { return _color; }
    void setColor(const QColor &color);
    bool bold() const { return _bold; }
    void setBold(bool bold);
    bool italic() const { return _italic; }
    void setItalic(bool italic);
    bool underline() const { return _underline; }
    void setUnderline(bool underline);
    qreal letterSpacing() const { return _letterSpacing; }
    void setLetterSpacing(qreal spacing);
    Align align() const { return _align; }
    void setAlign(Align align);
    // A box behind the text, filled and/or outlined (1 point) in the field's bounds.
    bool background() const { return _background; }
    void setBackground(bool on);
    QColor backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(const QColor &color);
    bool border() const { return _border; }
    void setBorder(bool on);
    QColor borderColor() const { return _borderColor; }
    void setBorderColor(const QColor &color);

    // Laid over every text the field shows from now on, above the text's own markup (an empty
    // format leaves the markup alone).
    const TextFormat &textFormat() const { return _textFormat; }
    void setTextFormat(const TextFormat &format);

    // Puts the keyboard focus into the field (an input field takes typing from then on).
    Q_INVOKABLE void takeFocus();

    // The size of the text itself, without the gutter.
    qreal textWidth() const;
    qreal textHeight() const;
    int numLines() const;

    // The document shown (for reading formats; change the field through its own operations).
    QTextDocument *document() const;
    // The HTML the document was last given.
    QString documentHtml() const { return _documentHtml; }
    // Call when the field has moved under a clip around it: Qt Quick draws only the part of a
    // long text that was in view, and finds the part in view again only when its editor's size
    // changes, so the editor's height changes and comes back (no layout needs that).
    void showTextInView();

Q_SIGNALS:
    void htmlTextChanged();
    void formatChanged();
    void textLayoutChanged();
    void changed();
    void linkActivated(const QString &href);

protected:
    bool hitsOwnContent(const QPointF &point) const override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void componentComplete() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void onEditTextChanged();
    void onContentSizeChanged();
    void onLinkActivated(const QString &href);

private:
    void createEditor();
    void applyFormat();
    void applyText();
    void applyTextFormat();
    void fitToText();
    void formatUpdated();

    void updateBox();

    QPointer<QQuickItem> _edit;
    RectangleShape *_box = nullptr;
    bool _background = false;
    QColor _backgroundColor = Qt::white;
    bool _border = false;
    QColor _borderColor = Qt::black;
    QString _html;
    bool _plain = false;
    QString _documentHtml;
    // Whether the layout was given breaks in long runs (TextLimits), which text() leaves out.
    bool _runsBroken = false;
    StyleSheet _styles;
    TextFormat _textFormat;
    AutoSize _autoSize = None;
    bool _wordWrap = false;
    bool _multiline = false;
    bool _input = false;
    bool _selectable = false;
    int _maxChars = 0;
    QString _fontFamily = QStringLiteral("Arial");
    qreal _fontSize = 12;
    QColor _color = Qt::black;
    bool _bold = false;
    bool _italic = false;
    bool _underline = false;
    qreal _letterSpacing = 0;
    Align _align = AlignLeft;
    bool _settingText = false;
    bool _fitting = false;
    bool _editedByLearner = false;
};

} // namespace platform
