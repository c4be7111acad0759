#include "platform/TextField.h"
#include "platform/Fonts.h"
#include "platform/Log.h"
#include "platform/QmlEngines.h"
#include "platform/RichText.h"
#include "platform/ShapeView.h"
#include "platform/TextLimits.h"

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace platform {

namespace {

// The Qt Quick text editor that shows and edits the text; one component for all fields.
QQuickItem *makeEditor()
{
    static QPointer<QQmlComponent> component;
    QQmlEngine *engine = QmlEngines::shared();
    if (!component) {
        component = new QQmlComponent(engine, engine);
        component->setData("import QtQuick\n"
                           "TextEdit { textFormat: TextEdit.RichText; readOnly: true;"
                           " selectByMouse: false; activeFocusOnPress: false;"
                           " persistentSelection: false; clip: true }\n",
                           QUrl(QStringLiteral("qrc:/lectern/platform/TextFieldEditor.qml")));
    }
    QObject *object = component->create();
    if (!object) {
        qCWarning(lcPlatform) << "TextField: cannot make the text editor" << component->errors();
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return qobject_cast<QQuickItem *>(object);
}

// Values of the TextEdit enums.
constexpr int NO_WRAP = 0;
constexpr int WRAP = 4; // at word boundaries, or anywhere for a word longer than a line

} // namespace

TextField::TextField(QQuickItem *parent)
    : View(parent)
{
    Fonts::install();
    setSize(QSizeF(100, 100));
    createEditor();
    applyFormat();
}

TextField::~TextField() = default;

void TextField::createEditor()
{
    _edit = makeEditor();
    if (!_edit)
        return;
    _edit->setParent(this);
    _edit->setParentItem(this);
    _edit->setSize(size());
    _edit->installEventFilter(this);
    connect(_edit, SIGNAL(textChanged()), this, SLOT(onEditTextChanged()));
    connect(_edit, SIGNAL(contentSizeChanged()), this, SLOT(onContentSizeChanged()));
    connect(_edit, SIGNAL(linkActivated(QString)), this, SLOT(onLinkActivated(QString)));
}

void TextField::showTextInView()
{
    if (!_edit)
        return;
    const qreal height = _edit->height();
    _edit->setHeight(height + 1);
    _edit->setHeight(height);
}

QTextDocument *TextField::document() const
{
    if (!_edit)
        return nullptr;
    auto *document = _edit->property("textDocument").value<QQuickTextDocument *>();
    return document ? document->textDocument() : nullptr;
}

QString TextField::htmlText() const
{
    if (_editedByLearner || _plain)
        return RichText::escape(text()).replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return _html;
}

void TextField::setHtmlText(const QString &html)
{
    if (!_plain && !_editedByLearner && html == _html)
        return;
    _html = html;
    _plain = false;
    _editedByLearner = false;
    applyText();
    Q_EMIT htmlTextChanged();
}

QString TextField::text() const
{
    QTextDocument *doc = document();
    if (!doc)
        return {};
    QString plain = doc->toPlainText();
    plain.replace(QChar::LineSeparator, QLatin1Char('\n'));
    plain.replace(QChar::Nbsp, QLatin1Char(' '));
    // The breaks put into long runs are the layout's, not the text's.
    if (_runsBroken)
        plain.remove(QChar(TextLimits::BREAK));
    return plain;
}

void TextField::setText(const QString &text)
{
    if (_plain && !_editedByLearner && text == _html)
        return;
    _html = text;
    _plain = true;
    _editedByLearner = false;
    applyText();
    Q_EMIT htmlTextChanged();
}

void TextField::setStyleSheet(const StyleSheet &styles)
{
    if (_styles == styles)
        return;
    _styles = styles;
    formatUpdated();
}

void TextField::setStyleSheetCss(const QString &css)
{
    setStyleSheet(StyleSheet::fromCss(css));
}

#define LECTERN_SETTER(Type, setter, member) \
    void TextField::setter(Type value) \
    { \
        if ((member) == value) \
            return; \
        (member) = value; \
        formatUpdated(); \
    }

LECTERN_SETTER(AutoSize, setAutoSize, _autoSize)
LECTERN_SETTER(bool, setWordWrap, _wordWrap)
LECTERN_SETTER(bool, setMultiline, _multiline)
LECTERN_SETTER(bool, setInput, _input)
LECTERN_SETTER(bool, setSelectable, _selectable)
LECTERN_SETTER(int, setMaxChars, _maxChars)
LECTERN_SETTER(const QString &, setFontFamily, _fontFamily)
LECTERN_SETTER(qreal, setFontSize, _fontSize)
LECTERN_SETTER(const QColor &, setColor, _color)
LECTERN_SETTER(bool, setBold, _bold)
LECTERN_SETTER(bool, setItalic, _italic)
LECTERN_SETTER(bool, setUnderline, _underline)
LECTERN_SETTER(qreal, setLetterSpacing, _letterSpacing)
LECTERN_SETTER(Align, setAlign, _align)
LECTERN_SETTER(bool, setBackground, _background)
LECTERN_SETTER(const QColor &, setBackgroundColor, _backgroundColor)
LECTERN_SETTER(bool, setBorder, _border)
LECTERN_SETTER(const QColor &, setBorderColor, _borderColor)

#undef LECTERN_SETTER

void TextField::formatUpdated()
{
    Q_EMIT formatChanged();
    if (!isComponentComplete())
        return;
    // What the learner typed stays when the field's format changes.
    if (_editedByLearner) {
        _html = text();
        _plain = true;
        _editedByLearner = false;
    }
    applyFormat();
    // Links and relative sizes depend on the field's format, so the text is converted again.
    applyText();
}

void TextField::componentComplete()
{
    View::componentComplete();
    applyFormat();
    applyText();
}

void TextField::updateBox()
{
    if (!_background && !_border) {
        if (_box)
            _box->setVisible(false);
        return;
    }
    if (!_box) {
        _box = new RectangleShape(this);
        _box->setZ(-1);
    }
    _box->setVisible(true);
    // The outline lies inside the field's bounds, on their outermost pixels.
    _box->setPosition(QPointF(0.5, 0.5));
    _box->setSize(size() - QSizeF(1, 1));
    _box->setFillColor(_background ? _backgroundColor : QColor(Qt::transparent));
    _box->setLineColor(_border ? _borderColor : QColor());
    _box->setLineWidth(1);
}

void TextField::takeFocus()
{
    if (_edit)
        _edit->forceActiveFocus();
}

void TextField::applyFormat()
{
    updateBox();
    if (!_edit)
        return;
    QFont font = Fonts::font(_fontFamily, _fontSize, _bold, _italic);
    font.setUnderline(_underline);
    if (_letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, _letterSpacing);
    _edit->setProperty("font", font);
    _edit->setProperty("color", _color);
    const Qt::Alignment alignment[]
        = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    _edit->setProperty("horizontalAlignment", int(alignment[_align]));
    _edit->setProperty("wrapMode", _wordWrap ? WRAP : NO_WRAP);
    _edit->setProperty("textMargin", GUTTER);
    _edit->setProperty("readOnly", !_input);
    _edit->setProperty("selectByMouse", _input || _selectable);
    _edit->setProperty("activeFocusOnPress", _input);
}

void TextField::applyText()
{
    if (!_edit || !isComponentComplete())
        return;
    QString source = _html;
    if (source.size() > TextLimits::MAX_LENGTH) {
        logDebug(lcPlatform(), QStringLiteral("TextField"), QStringLiteral("applyText"),
                 QStringLiteral("%1: a text of %2 characters; the first %3 are shown")
                     .arg(objectName().isEmpty() ? QStringLiteral("a text field") : objectName())
                     .arg(source.size())
                     .arg(TextLimits::MAX_LENGTH));
        source = TextLimits::cut(source, !_plain);
    }
    _documentHtml = _plain ? RichText::plainToDocumentHtml(source)
                           : RichText::toDocumentHtml(source, _styles, _color, _fontSize);
    _documentHtml = TextLimits::breakLongRuns(_documentHtml, &_runsBroken);
    _settingText = true;
    _edit->setProperty("text", _documentHtml);
    _settingText = false;
    applyTextFormat();
    fitToText();
}

void TextField::setTextFormat(const TextFormat &format)
{
    if (_textFormat == format)
        return;
    // A format taken away cannot be peeled off the document: the text is converted again.
    const bool removed = !_textFormat.isEmpty();
    _textFormat = format;
    if (removed)
        formatUpdated();
    else
        applyTextFormat();
    fitToText();
}

void TextField::applyTextFormat()
{
    QTextDocument *doc = document();
    if (_textFormat.isEmpty() || !doc)
        return;
    QTextCharFormat format;
    if (_textFormat.size)
        format.setProperty(QTextFormat::FontPixelSize, qRound(*_textFormat.size));
    if (_textFormat.bold)
        format.setFontWeight(*_textFormat.bold ? QFont::Bold : QFont::Normal);
    if (_textFormat.color)
        format.setForeground(*_textFormat.color);
    _settingText = true;
    QTextCursor cursor(doc);
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
    _settingText = false;
}

qreal TextField::textWidth() const
{
    QTextDocument *doc = document();
    return doc ? std::max<qreal>(0, doc->idealWidth() - 2 * doc->documentMargin()) : 0;
}

qreal TextField::textHeight() const
{
    QTextDocument *doc = document();
    return doc ? std::max<qreal>(0, doc->size().height() - 2 * doc->documentMargin()) : 0;
}

int TextField::numLines() const
{
    QTextDocument *doc = document();
    if (!doc)
        return 0;
    int lines = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        lines += block.layout() ? std::max(1, block.layout()->lineCount()) : 1;
    return lines;
}

void TextField::fitToText()
{
    if (!_edit || _fitting)
        return;
    _fitting = true;
    if (_autoSize != None) {
        const qreal height = textHeight() + 2 * GUTTER;
        if (_wordWrap) {
            _edit->setWidth(width());
            setHeight(textHeight() + 2 * GUTTER);
        } else {
            const qreal newWidth = textWidth() + 2 * GUTTER;
            const qreal grown = newWidth - width();
            if (_autoSize == Center)
                setX(x() - grown / 2);
            else if (_autoSize == Right)
                setX(x() - grown);
            setSize(QSizeF(newWidth, height));
        }
    }
    _edit->setSize(size());
    if (_box)
        _box->setSize(size() - QSizeF(1, 1));
    _fitting = false;
    Q_EMIT textLayoutChanged();
}

void TextField::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    View::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size() && !isApplyingClip())
        fitToText();
}

void TextField::onContentSizeChanged()
{
    fitToText();
}

void TextField::onEditTextChanged()
{
    if (_settingText)
        return;
    QTextDocument *doc = document();
    if (_maxChars > 0 && doc && doc->characterCount() - 1 > _maxChars) {
        _settingText = true;
        QTextCursor cursor(doc);
        cursor.setPosition(_maxChars);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        _settingText = false;
    }
    _editedByLearner = true;
    fitToText();
    Q_EMIT htmlTextChanged();
    const QPointer<TextField> self(this);
    Q_EMIT changed();
    if (self)
        dispatchEvent(Event(QLatin1String(CHANGE), true));
}

void TextField::onLinkActivated(const QString &href)
{
    const QPointer<TextField> self(this);
    Q_EMIT linkActivated(href);
    if (!self)
        return;
    QString text = href;
    if (text.startsWith(QLatin1String("event:"), Qt::CaseInsensitive))
        text = text.mid(6);
    dispatchEvent(Event(QLatin1String(LINK), true, false,
                        {{QStringLiteral("href"), href}, {QStringLiteral("text"), text}}));
}

bool TextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _edit && event->type() == QEvent::KeyPress && !_multiline) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true; // one line only
    }
    return View::eventFilter(watched, event);
}

bool TextField::hitsOwnContent(const QPointF &point) const
{
    return QRectF(0, 0, width(), height()).contains(point);
}

} // namespace platform
