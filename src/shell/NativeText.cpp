/*
 * Wraps a QML TextInput or TextEdit as a text field with its own placeholder, border, sizing and a
 * picture that can stand in for the live input. The placeholder is real text in the input, so
 * _showingPlaceholder decides whether the content counts as typed, which colour it has and whether
 * it is masked. Writes by the code are flagged by _writing to tell them from the user's edits.
 * Setters store their value and push it to the input; layout() derives the geometry once the field
 * is on stage. When the field leaves the stage the input goes, and _lastText keeps the text.
 */
#include "shell/NativeText.h"
#include "shell/Log.h"

#include "common/utils/trim.h"
#include "platform/Bitmap.h"
#include "platform/Fonts.h"
#include "platform/QmlEngines.h"
#include "platform/ShapeView.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethod>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItemGrabResult>
#include <QRegularExpressionValidator>

#include <cmath>

namespace shell {

namespace {

// TextInput's echo modes.
constexpr int ECHO_NORMAL = 0;
constexpr int ECHO_PASSWORD = 2;

// Compiles each of the two kinds once and makes every further input from the cached component. The
// component is a child of the engine, so the QPointer turns null if the engine goes, and the next
// call builds it anew. Returns null when creation fails, which is why the rest of the class tests
// _input.
QQuickItem *makeInput(bool multiline)
{
    static QPointer<QQmlComponent> single;
    static QPointer<QQmlComponent> multi;
    QPointer<QQmlComponent> &component = multiline ? multi : single;
    QQmlEngine *engine = platform::QmlEngines::shared();
    if (!component) {
        component = new QQmlComponent(engine, engine);
        // EnterKey.type is an attached property; the plain enterKeyType property bound to it lets
        // setReturnKeyLabel() change it with setProperty().
        component->setData(multiline
                               ? "import QtQuick\n"
                                 "TextEdit { property int enterKeyType: Qt.EnterKeyDefault;"
                                 " EnterKey.type: enterKeyType; textFormat: TextEdit.PlainText;"
                                 " wrapMode: TextEdit.Wrap; clip: true; selectByMouse: true;"
                                 " persistentSelection: false }\n"
                               : "import QtQuick\n"
                                 "TextInput { property int enterKeyType: Qt.EnterKeyDefault;"
                                 " EnterKey.type: enterKeyType; clip: true; selectByMouse: true;"
                                 " passwordCharacter: \"\\u2022\" }\n",
                           QUrl(QStringLiteral("qrc:/lectern/shell/NativeTextInput.qml")));
    }
    QObject *object = component->create();
    if (!object) {
        qCWarning(lcShell) << "NativeText: cannot make the text input" << component->errors();
        return nullptr;
    }
    // Keeps the QML garbage collector from deleting the input while the field still uses it;
    // createInput() then makes the field its parent.
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return qobject_cast<QQuickItem *>(object);
}

// "A-Z0-9^x" as a validator's pattern: the characters allowed, less those after "^".
QString restrictPattern(const QString &characters)
{
    const auto escape = [](const QString &set) {
        QString out;
        for (const QChar c : set) {
            // Brackets and backslashes would end or alter the character class. A hyphen stays as
            // it is, so that ranges such as A-Z keep their meaning.
            if (c == u'\\' || c == u']' || c == u'[')
                out += u'\\';
            out += c;
        }
        return out;
    };
    const qsizetype caret = characters.indexOf(u'^');
    const QString allowed = caret < 0 ? characters : characters.left(caret);
    const QString refused = caret < 0 ? QString() : characters.mid(caret + 1);
    // With only allowed characters, "0-9" becomes ^[0-9]*$; with only refused ones, "^x" becomes
    // ^[^x]*$. The star lets an empty field pass.
    QString pattern = allowed.isEmpty() ? QStringLiteral("[^") + escape(refused) + u']'
        : refused.isEmpty()
        ? u'[' + escape(allowed) + u']'
        : QStringLiteral("(?![") + escape(refused) + QStringLiteral("])[") + escape(allowed) + u']';
    return QStringLiteral("^") + pattern + QStringLiteral("*$");
}

} // namespace

NativeText::NativeText(int lines, QQuickItem *parent)
    : View(parent)
    , _lines(std::max(1, lines))
{
    platform::Fonts::install();
    // Made before the input, so that as the earlier sibling it is painted beneath it. It stays
    // hidden until layout() finds a border to draw.
    _border = new platform::RectangleShape(this);
    _border->setFillColor(Qt::transparent);
    _border->setVisible(false);
    createInput();
    setWidth(100);
}

NativeText::~NativeText() = default;

void NativeText::createInput()
{
    _input = makeInput(multiline());
    if (!_input)
        return;
    // The QObject parent owns the input and the item parent displays it; each has to be set.
    _input->setParent(this);
    _input->setParentItem(this);
    // The input's type is known only to QML, so its signals are connected by name. TextEdit has no
    // accepted signal, hence the test.
    if (!multiline())
        connect(_input, SIGNAL(accepted()), this, SIGNAL(accepted()));
    connect(_input, &QQuickItem::activeFocusChanged, this, [this](bool focused) {
        if (focused)
            focusIn();
        else
            focusOut();
    });
    connect(_input, SIGNAL(textChanged()), this, SLOT(onInputTextChanged()));
    // The input method is shared by the whole application, so only the field whose input has the
    // focus passes the keyboard's change on.
    connect(QGuiApplication::inputMethod(), &QInputMethod::visibleChanged, this, [this] {
        if (!_input || !_input->hasActiveFocus())
            return;
        if (QGuiApplication::inputMethod()->isVisible())
            Q_EMIT softKeyboardActivate();
        else
            Q_EMIT softKeyboardDeactivate();
    });
    _input->setProperty("font", platform::Fonts::font(_fontFamily, _fontSize, _bold, _italic));
    applyColor();
    applyEcho();
    applyHints();
}

void NativeText::onInputTextChanged()
{
    // Text written by writeInput() is not an edit: without this test, showing the placeholder
    // would mark it as typed text and emit changed().
    if (_writing)
        return;
    // An edit of the learner: whatever shows now is their text.
    _showingPlaceholder = false;
    _lastText = readInput();
    applyColor();
    applyEcho();
    Q_EMIT changed();
}

QString NativeText::readInput() const
{
    return _input ? _input->property("text").toString() : _lastText;
}

void NativeText::writeInput(const QString &text)
{
    _lastText = text;
    if (!_input)
        return;
    // The input emits textChanged while the property is being set, so the flag has to enclose
    // exactly this call.
    _writing = true;
    _input->setProperty("text", text);
    _writing = false;
}

QString NativeText::text() const
{
    // Includes the placeholder while it shows; typedText() gives an empty string in that case.
    return _showingPlaceholder ? _placeholder : readInput();
}

QString NativeText::typedText() const
{
    return _showingPlaceholder ? QString() : readInput();
}

void NativeText::setText(const QString &text)
{
    // Text equal to the placeholder is taken for the placeholder: it gets that colour, is not
    // masked, and typedText() returns nothing for it.
    _showingPlaceholder = !_placeholder.isEmpty() && text == _placeholder;
    writeInput(text);
    applyColor();
    applyEcho();
}

void NativeText::setPlaceholder(const QString &placeholder)
{
    // Worked out before _placeholder changes, because an old placeholder on show counts as empty
    // and must be replaced. Typed text stays. An empty new placeholder clears the old one through
    // setText().
    const bool empty = _showingPlaceholder || readInput().isEmpty();
    _placeholder = placeholder;
    if (empty && !placeholder.isEmpty())
        showPlaceholder();
    else if (empty)
        setText(QString());
}

void NativeText::showPlaceholder()
{
    _showingPlaceholder = true;
    writeInput(_placeholder);
    applyColor();
    applyEcho();
}

void NativeText::setColor(const QColor &color)
{
    _color = color;
    applyColor();
}

QColor NativeText::shownColor() const
{
    return _showingPlaceholder ? QColor(PLACEHOLDER_COLOR) : _color;
}

void NativeText::applyColor()
{
    if (_input)
        _input->setProperty("color", shownColor());
}

void NativeText::applyEcho()
{
    // The placeholder is read, not masked: a password field shows "Password", not dots.
    if (_input && !multiline())
        _input->setProperty("echoMode",
                            _password && !_showingPlaceholder ? ECHO_PASSWORD : ECHO_NORMAL);
}

void NativeText::applyHints()
{
    if (!_input)
        return;
    // Built from nothing on each call, so that a setting switched off also loses its hint. A
    // keyboard name not listed below adds none.
    Qt::InputMethodHints hints = Qt::ImhNone;
    if (!_autoCorrect)
        hints |= Qt::ImhNoPredictiveText;
    if (!_autoCapitalize)
        hints |= Qt::ImhNoAutoUppercase;
    if (_password)
        hints |= Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhHiddenText;
    if (_keyboard == u"email")
        hints |= Qt::ImhEmailCharactersOnly;
    else if (_keyboard == u"url")
        hints |= Qt::ImhUrlCharactersOnly;
    else if (_keyboard == u"number")
        hints |= Qt::ImhDigitsOnly;
    else if (_keyboard == u"phone")
        hints |= Qt::ImhDialableCharactersOnly;
    _input->setProperty("inputMethodHints", int(hints));
}

void NativeText::focusIn()
{
    // The placeholder is cleared before focusedIn() is emitted, so listeners already find an empty
    // field.
    if (_showingPlaceholder) {
        _showingPlaceholder = false;
        writeInput(QString());
        applyColor();
        applyEcho();
    }
    Q_EMIT focusedIn();
}

void NativeText::focusOut()
{
    // Blank input counts as empty: a field left holding two spaces shows the placeholder again,
    // and typedText() is then empty.
    if (!_placeholder.isEmpty() && !_showingPlaceholder && common::trim(readInput()).isEmpty())
        showPlaceholder();
    Q_EMIT focusedOut();
}

// Takes the same path as a user's entry: gain focus, edit, lose focus, without moving the real
// focus.
void NativeText::type(const QString &text)
{
    focusIn();
    if (_input) {
        // Set directly and not through writeInput(), so that onInputTextChanged() treats it as an
        // edit and emits changed(). With no input left, only the stored text changes.
        _input->setProperty("text", text);
    } else {
        _showingPlaceholder = false;
        _lastText = text;
    }
    focusOut();
}

void NativeText::setFieldWidth(qreal width)
{
    // The new width reaches layout() through geometryChange().
    setWidth(width);
}

void NativeText::setBorderThickness(int thickness)
{
    _borderThickness = std::max(0, thickness);
    layout();
}

void NativeText::setBorderColor(const QColor &color)
{
    _borderColor = color;
    layout();
}

void NativeText::setBorderCornerSize(int size)
{
    _borderCornerSize = std::max(0, size);
    layout();
}

void NativeText::setPadding(qreal padding)
{
    _padding = padding;
    layout();
}

void NativeText::setFontFamily(const QString &family)
{
    _fontFamily = family;
    // The font is rebuilt from all four stored properties, so the size, weight and posture setters
    // store their value and call this method. The layout follows because the line height depends
    // on the font.
    if (_input)
        _input->setProperty("font", platform::Fonts::font(_fontFamily, _fontSize, _bold, _italic));
    layout();
}

void NativeText::setFontSize(qreal size)
{
    _fontSize = size;
    setFontFamily(_fontFamily);
}

void NativeText::setFontWeight(bool bold)
{
    _bold = bold;
    setFontFamily(_fontFamily);
}

void NativeText::setFontPosture(bool italic)
{
    _italic = italic;
    setFontFamily(_fontFamily);
}

void NativeText::setDisplayAsPassword(bool password)
{
    _password = password;
    applyEcho();
    applyHints();
}

void NativeText::setEditable(bool editable)
{
    if (_input)
        _input->setProperty("readOnly", !editable);
}

void NativeText::setMaxChars(int count)
{
    // A count of zero or less lifts the limit by restoring TextInput's default maximum, 32767.
    if (_input && !multiline())
        _input->setProperty("maximumLength", count > 0 ? count : 32767);
}

void NativeText::setRestrict(const QString &characters)
{
    if (!_input || multiline())
        return;
    if (characters.isEmpty()) {
        _input->setProperty("validator", QVariant::fromValue<QObject *>(nullptr));
        return;
    }
    // The input is the validator's parent, so the validator lives no longer than the input does.
    auto *validator
        = new QRegularExpressionValidator(QRegularExpression(restrictPattern(characters)), _input);
    _input->setProperty("validator", QVariant::fromValue<QObject *>(validator));
}

void NativeText::setReturnKeyLabel(const QString &label)
{
    static const QHash<QString, int> keys = {
        {QStringLiteral("default"), Qt::EnterKeyDefault},
        {QStringLiteral("done"), Qt::EnterKeyDone},
        {QStringLiteral("go"), Qt::EnterKeyGo},
        {QStringLiteral("next"), Qt::EnterKeyNext},
        {QStringLiteral("search"), Qt::EnterKeySearch},
        {QStringLiteral("send"), Qt::EnterKeySend},
    };
    if (_input)
        _input->setProperty("enterKeyType", keys.value(label, Qt::EnterKeyDefault));
}

void NativeText::setAutoCorrect(bool on)
{
    _autoCorrect = on;
    applyHints();
}

void NativeText::setAutoCapitalize(bool on)
{
    _autoCapitalize = on;
    applyHints();
}

void NativeText::setSoftKeyboardType(const QString &type)
{
    _keyboard = type;
    applyHints();
}

void NativeText::setTextAlign(Qt::Alignment align)
{
    // Only the horizontal part is passed on; vertical flags have no place in this property.
    if (_input)
        _input->setProperty("horizontalAlignment", int(align & Qt::AlignHorizontal_Mask));
}

int NativeText::selectionAnchorIndex() const
{
    if (!_input)
        return 0;
    const int cursor = _input->property("cursorPosition").toInt();
    const int start = _input->property("selectionStart").toInt();
    const int end = _input->property("selectionEnd").toInt();
    // The cursor sits at one end of the selection and the anchor is the other. For a selection
    // from 2 to 5, a cursor at 5 gives 2 and a cursor at 2 gives 5. With nothing selected, both
    // ends equal the cursor.
    return cursor == start ? end : start;
}

int NativeText::selectionActiveIndex() const
{
    return _input ? _input->property("cursorPosition").toInt() : 0;
}

void NativeText::selectRange(int anchor, int active)
{
    if (!_input)
        return;
    QMetaObject::invokeMethod(_input, "select", Q_ARG(int, anchor), Q_ARG(int, active));
}

void NativeText::assignFocus()
{
    if (_input)
        _input->forceActiveFocus();
}

void NativeText::setFieldVisible(bool visible)
{
    setVisible(visible);
    // While frozen the input stays hidden even if the field is shown, since the snapshot stands in
    // its place; unfreeze() brings it back.
    if (_input)
        _input->setVisible(visible && !_frozen);
}

void NativeText::measure()
{
    const QFontMetricsF metrics(platform::Fonts::font(_fontFamily, _fontSize, _bold, _italic));
    _lineHeight = metrics.ascent() + metrics.descent();
}

void NativeText::layout()
{
    // Off stage nothing is measured. The setters may therefore be called in any order beforehand,
    // and onAddedToStage() lays out once with the final values.
    if (!isOnStage())
        return;
    measure();
    const qreal t = _borderThickness;
    // With a line height of 20, one line and a border of 2, the field is 20 + 4 + 4 = 28 high. The
    // value is stored before setHeight(), because geometryChange() compares against it and would
    // otherwise reset the height.
    _computedHeight = _lineHeight * _lines + 2 * t + 4;
    setHeight(_computedHeight);
    if (_input) {
        _input->setPosition(QPointF(t + _padding, t + _padding));
        // With the same numbers, a width of 100 and a font size of 16, the input is 100 - 5 = 95
        // wide and 2 * 20 - 16 = 24 high. The lower bound of 0 keeps a narrow field from getting a
        // negative size.
        _input->setSize(
            QSizeF(std::max<qreal>(0, std::round(width() - 2.5 * t)),
                   std::max<qreal>(0, std::round((2 * _lineHeight - _fontSize) * _lines))));
    }
    if (_snapshot) {
        _snapshot->setPosition(QPointF(t + _padding, t + _padding));
    }
    const QRectF outline = borderRect();
    _border->setVisible(!outline.isNull());
    if (!outline.isNull()) {
        _border->setPosition(outline.topLeft());
        _border->setSize(outline.size());
        _border->setLineWidth(t);
        _border->setLineColor(_borderColor);
        // The corner size is a diameter: 10 gives a radius of 5.
        _border->setRadius(_borderCornerSize / 2.0);
    }
}

QRectF NativeText::borderRect() const
{
    if (_borderThickness == 0)
        return {};
    // A width of 100, a border of 2, a padding of 3 and a computed height of 28 give an outline of
    // 104 by 34. A thickness of 0 gives a null rectangle above, by which layout() hides the
    // border.
    return QRectF(0, 0, width() - _borderThickness + 2 * _padding, _computedHeight + 2 * _padding);
}

QRectF NativeText::nativeRect() const
{
    if (!_input)
        return {};
    return QRectF(mapToScene(_input->position()), _input->size());
}

// Replaces the live input by a picture of it. The grab finishes later, so the input stays visible
// until the picture is ready; if no grab can be started, the input is simply hidden.
void NativeText::freeze()
{
    if (!_input || _frozen)
        return;
    _frozen = true;
    const QSharedPointer<QQuickItemGrabResult> grab = _input->grabToImage();
    if (!grab) {
        _input->setVisible(false);
        return;
    }
    QPointer<NativeText> self(this);
    // The lambda holds the shared pointer, which keeps the grab result alive until its ready
    // signal arrives.
    connect(grab.data(), &QQuickItemGrabResult::ready, this, [this, grab] {
        // If the field was unfrozen or lost its input while the grab was running, the picture is
        // out of date and is dropped.
        if (!_frozen || !_input)
            return;
        delete _snapshot;
        auto *picture = new platform::Bitmap(grab->image(), this);
        picture->setObjectName(QStringLiteral("snapshot"));
        picture->setPosition(_input->position());
        picture->setSize(_input->size());
        _snapshot = picture;
        // Beneath the border, which stays drawn over it.
        picture->stackBefore(_border);
        _input->setVisible(false);
    });
}

void NativeText::unfreeze()
{
    _frozen = false;
    delete _snapshot;
    // Follows the field's own visibility, so that unfreezing a hidden field does not show its
    // input.
    if (_input)
        _input->setVisible(isVisible());
}

void NativeText::onAddedToStage()
{
    layout();
}

void NativeText::onRemovedFromStage()
{
    // The input goes with the display; its text stays readable.
    if (_input) {
        // Read while the input still exists; from then on readInput() answers from _lastText.
        // Deletion is deferred, so a signal of the input that is still being handled can finish.
        _lastText = readInput();
        _input->setParentItem(nullptr);
        _input->deleteLater();
        _input = nullptr;
    }
}

void NativeText::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    View::geometryChange(newGeometry, oldGeometry);
    // A new width or position leads to a full layout. The setHeight() inside layout() comes back
    // here with exactly _computedHeight, so neither branch runs and the recursion ends.
    if (newGeometry.width() != oldGeometry.width()
        || newGeometry.topLeft() != oldGeometry.topLeft())
        layout();
    // The height is the field's own: a write from outside is undone.
    else if (isOnStage() && newGeometry.height() != _computedHeight)
        setHeight(_computedHeight);
}

} // namespace shell
