#include "platform/RichText.h"
#include "platform/Fonts.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>

namespace platform {

namespace {

struct Tag
{
    QString name;
    QHash<QString, QString> attributes;
    bool closing = false;
};

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-')
        || c == QLatin1Char(':');
}

// Longer "tags" are taken as text, which keeps the work linear whatever the input.
constexpr qsizetype MAX_TAG_LENGTH = 1024;

// Reads the tag that starts at text[start] ('<'). Returns the index after its '>', or -1 when
// the '<' does not start a tag (it is then text).
qsizetype readTag(const QString &text, qsizetype start, Tag &tag)
{
    qsizetype i = start + 1;
    const qsizetype n = std::min(text.size(), start + MAX_TAG_LENGTH);
    if (i < n && text.at(i) == QLatin1Char('/')) {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < n && isNameChar(text.at(i)))
        ++i;
    if (i == nameStart
        || (i < n && !text.at(i).isSpace() && text.at(i) != QLatin1Char('>')
            && text.at(i) != QLatin1Char('/')))
        return -1;
    tag.name = text.mid(nameStart, i - nameStart).toLower();
    while (i < n) {
        while (i < n && (text.at(i).isSpace() || text.at(i) == QLatin1Char('/')))
            ++i;
        if (i >= n)
            return -1;
        if (text.at(i) == QLatin1Char('>'))
            return i + 1;
        const qsizetype attrStart = i;
        while (i < n && !text.at(i).isSpace() && text.at(i) != QLatin1Char('=')
               && text.at(i) != QLatin1Char('>'))
            ++i;
        const QString name = text.mid(attrStart, i - attrStart).toLower();
        while (i < n && text.at(i).isSpace())
            ++i;
        QString value;
        if (i < n && text.at(i) == QLatin1Char('=')) {
            ++i;
            while (i < n && text.at(i).isSpace())
                ++i;
            if (i < n && (text.at(i) == QLatin1Char('"') || text.at(i) == QLatin1Char('\''))) {
                const QChar quote = text.at(i);
                const qsizetype end = text.indexOf(quote, i + 1);
                if (end < 0 || end >= n)
                    return -1;
                value = text.mid(i + 1, end - i - 1);
                i = end + 1;
            } else {
                const qsizetype valueStart = i;
                while (i < n && !text.at(i).isSpace() && text.at(i) != QLatin1Char('>'))
                    ++i;
                value = text.mid(valueStart, i - valueStart);
            }
        }
        if (!name.isEmpty() && !tag.attributes.contains(name))
            tag.attributes.insert(name, value);
    }
    return -1;
}

// The number a text starts with ("14", "14px", " 2.5"); nullopt when it has none.
std::optional<double> leadingNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
    const auto match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}

QColor colourOf(const QString &value)
{
    QString text = value.trimmed();
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        text = QLatin1Char('#') + text.mid(2);
    const QColor color = QColor::fromString(text);
    return color.isValid() ? color : QColor();
}

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

QString attributeText(const QString &value)
{
    QString result = value;
    result.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('"'), QLatin1String("&quot;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return result;
}

struct Element
{
    int id = 0;
    QString tag;
    bool block = false;
    QString open;
    QString close;
    QString bullet;
    QColor color;
    qreal size = 12;
    bool written = false;
};

class Converter
{
public:
    Converter(const StyleSheet &styles, const QColor &color, qreal size)
        : _styles(styles)
        , _baseColor(color.isValid() ? color : QColor(Qt::black))
        , _baseSize(size)
    { }

    QString run(const QString &html);

private:
    QColor currentColor() const { return _open.isEmpty() ? _baseColor : _open.last().color; }
    qreal currentSize() const { return _open.isEmpty() ? _baseSize : _open.last().size; }
    qsizetype blockIndex() const;

    void openTag(const Tag &tag);
    void closeTag(const QString &name);
    void closeAt(qsizetype index);
    // QTextDocument drops a paragraph without text unless it is told the paragraph is empty.
    static void markEmpty(Element &element)
    {
        element.open.replace(QLatin1String("style=\""),
                             QLatin1String("style=\"-qt-paragraph-type:empty;"));
    }
    void text(const QString &text);
    void lineBreak();
    void sync();

    // CSS for the character properties of a style; updates color and size of the element.
    QString characterCss(const StyleSheet::Style &style, Element &element) const;
    static QString blockCss(const StyleSheet::Style &style, QString *align);

    const StyleSheet &_styles;
    QColor _baseColor;
    qreal _baseSize;
    QList<Element> _open; // the source's open elements, outermost first
    QList<Element> _written; // the elements open in the output, outermost first
    QString _out;
    int _lastId = 0;
    bool _lineStarted = false; // text written outside paragraphs since the last one ended
};

qsizetype Converter::blockIndex() const
{
    for (qsizetype i = 0; i < _open.size(); ++i) {
        if (_open.at(i).block)
            return i;
    }
    return -1;
}

// Brings the output's open elements in line with the source's: the paragraph outermost, then
// the inline elements in source order. Elements that changed are closed and opened again.
void Converter::sync()
{
    QList<const Element *> wanted;
    const qsizetype block = blockIndex();
    if (block >= 0)
        wanted.append(&_open.at(block));
    for (const Element &element : _open) {
        if (!element.block && !element.open.isEmpty())
            wanted.append(&element);
    }
    qsizetype common = 0;
    while (common < _written.size() && common < wanted.size()
           && _written.at(common).id == wanted.at(common)->id)
        ++common;
    while (_written.size() > common)
        _out += _written.takeLast().close;
    for (qsizetype i = common; i < wanted.size(); ++i) {
        const Element &element = *wanted.at(i);
        _out += element.open;
        if (element.block && !element.written) {
            _open[block].written = true;
            _out += element.bullet;
        }
        _written.append(element);
    }
}

QString Converter::characterCss(const StyleSheet::Style &style, Element &element) const
{
    QString css;
    if (style.contains(QStringLiteral("font-family"))) {
        const QString first
            = style.value(QStringLiteral("font-family")).split(QLatin1Char(',')).first();
        const Fonts::Face face = Fonts::resolve(first);
        if (!face.family.isEmpty())
            css += QStringLiteral("font-family:'%1';").arg(face.family);
        if (face.bold)
            css += QStringLiteral("font-weight:bold;");
        if (face.italic)
            css += QStringLiteral("font-style:italic;");
    }
    if (style.contains(QStringLiteral("font-size"))) {
        const QString value = style.value(QStringLiteral("font-size")).trimmed();
        if (const auto size = leadingNumber(value)) {
            const bool relative
                = value.startsWith(QLatin1Char('+')) || value.startsWith(QLatin1Char('-'));
            const qreal points = std::max(1.0, relative ? currentSize() + *size : *size);
            element.size = points;
            css += QStringLiteral("font-size:%1px;").arg(number(points));
        }
    }
    if (style.contains(QStringLiteral("color"))) {
        const QColor color = colourOf(style.value(QStringLiteral("color")));
        if (color.isValid()) {
            element.color = color;
            css += QStringLiteral("color:%1;").arg(color.name());
        }
    }
    const QString weight = style.value(QStringLiteral("font-weight")).trimmed().toLower();
    if (weight == QLatin1String("bold") || weight == QLatin1String("normal"))
        css += QStringLiteral("font-weight:%1;").arg(weight);
    const QString slant = style.value(QStringLiteral("font-style")).trimmed().toLower();
    if (slant == QLatin1String("italic") || slant == QLatin1String("normal"))
        css += QStringLiteral("font-style:%1;").arg(slant);
    const QString decoration = style.value(QStringLiteral("text-decoration")).trimmed().toLower();
    if (decoration == QLatin1String("underline") || decoration == QLatin1String("none"))
        css += QStringLiteral("text-decoration:%1;").arg(decoration);
    if (const auto spacing = leadingNumber(style.value(QStringLiteral("letter-spacing"))))
        css += QStringLiteral("letter-spacing:%1px;").arg(number(*spacing));
    if (style.contains(QStringLiteral("kerning"))) {
        const QString kerning = style.value(QStringLiteral("kerning")).trimmed().toLower();
        const bool on = kerning == QLatin1String("1") || kerning == QLatin1String("true")
            || kerning == QLatin1String("normal") || kerning == QLatin1String("yes");
        css += on ? QStringLiteral("font-kerning:normal;") : QStringLiteral("font-kerning:none;");
    }
    return css;
}

QString Converter::blockCss(const StyleSheet::Style &style, QString *align)
{
    QString css = QStringLiteral("margin-top:0px;margin-bottom:0px;");
    const QString textAlign = style.value(QStringLiteral("text-align")).trimmed().toLower();
    if (textAlign == QLatin1String("left") || textAlign == QLatin1String("right")
        || textAlign == QLatin1String("center") || textAlign == QLatin1String("justify"))
        *align = textAlign;
    if (const auto left = leadingNumber(style.value(QStringLiteral("margin-left"))))
        css += QStringLiteral("margin-left:%1px;").arg(number(*left));
    if (const auto right = leadingNumber(style.value(QStringLiteral("margin-right"))))
        css += QStringLiteral("margin-right:%1px;").arg(number(*right));
    if (const auto indent = leadingNumber(style.value(QStringLiteral("text-indent"))))
        css += QStringLiteral("text-indent:%1px;").arg(number(*indent));
    return css;
}

void Converter::openTag(const Tag &tag)
{
    const QString &name = tag.name;
    if (name == QLatin1String("br")) {
        lineBreak();
        return;
    }
    if (name == QLatin1String("img"))
        return; // pictures in text are not part of the subset
    const bool block = name == QLatin1String("p") || name == QLatin1String("li");
    if (block) {
        // A paragraph inside a paragraph starts a new one.
        const qsizetype open = blockIndex();
        if (open >= 0)
            closeAt(open);
        _lineStarted = false;
    }

    Element element;
    element.id = ++_lastId;
    element.tag = name;
    element.block = block;
    element.color = currentColor();
    element.size = currentSize();

    StyleSheet::Style style = _styles.resolve(name, tag.attributes.value(QStringLiteral("class")));
    if (name == QLatin1String("font")) {
        if (tag.attributes.contains(QStringLiteral("face")))
            style.insert(QStringLiteral("font-family"),
                         tag.attributes.value(QStringLiteral("face")));
        if (tag.attributes.contains(QStringLiteral("size")))
            style.insert(QStringLiteral("font-size"), tag.attributes.value(QStringLiteral("size")));
        if (tag.attributes.contains(QStringLiteral("color")))
            style.insert(QStringLiteral("color"), tag.attributes.value(QStringLiteral("color")));
        if (tag.attributes.contains(QStringLiteral("letterspacing")))
            style.insert(QStringLiteral("letter-spacing"),
                         tag.attributes.value(QStringLiteral("letterspacing")));
        if (tag.attributes.contains(QStringLiteral("kerning")))
            style.insert(QStringLiteral("kerning"),
                         tag.attributes.value(QStringLiteral("kerning")));
    }
    const QString css = characterCss(style, element);

    if (block) {
        QString align;
        QString blockStyle = blockCss(style, &align);
        const QString alignAttribute
            = tag.attributes.value(QStringLiteral("align")).trimmed().toLower();
        if (alignAttribute == QLatin1String("left") || alignAttribute == QLatin1String("right")
            || alignAttribute == QLatin1String("center")
            || alignAttribute == QLatin1String("justify"))
            align = alignAttribute;
        element.open
            = QStringLiteral("<p style=\"%1%2\"%3>")
                  .arg(blockStyle, css,
                       align.isEmpty() ? QString() : QStringLiteral(" align=\"%1\"").arg(align));
        element.close = QStringLiteral("</p>");
        if (name == QLatin1String("li"))
            element.bullet = QStringLiteral("\u2022&nbsp;");
    } else if (name == QLatin1String("a")) {
        const QString href = tag.attributes.value(QStringLiteral("href"));
        QString linkCss = css;
        // Links look like the text around them unless a style says otherwise.
        if (!linkCss.contains(QLatin1String("color:")))
            linkCss += QStringLiteral("color:%1;").arg(element.color.name());
        if (!linkCss.contains(QLatin1String("text-decoration:")))
            linkCss += QStringLiteral("text-decoration:none;");
        element.open
            = QStringLiteral("<a href=\"%1\" style=\"%2\">").arg(attributeText(href), linkCss);
        element.close = QStringLiteral("</a>");
    } else if (name == QLatin1String("b") || name == QLatin1String("i")
               || name == QLatin1String("u")) {
        element.open = css.isEmpty() ? QStringLiteral("<%1>").arg(name)
                                     : QStringLiteral("<%1 style=\"%2\">").arg(name, css);
        element.close = QStringLiteral("</%1>").arg(name);
    } else if (!css.isEmpty()) {
        // span, font, and any other tag a style sheet names.
        element.open = QStringLiteral("<span style=\"%1\">").arg(css);
        element.close = QStringLiteral("</span>");
    }
    _open.append(element);
}

void Converter::closeTag(const QString &name)
{
    for (qsizetype i = _open.size() - 1; i >= 0; --i) {
        if (_open.at(i).tag == name) {
            closeAt(i);
            return;
        }
    }
    // A closing tag with nothing to close is dropped.
}

void Converter::closeAt(qsizetype index)
{
    if (_open.at(index).block)
        _lineStarted = false;
    // An empty paragraph still makes its line.
    if (_open.at(index).block && !_open.at(index).written) {
        markEmpty(_open[index]);
        const QList<Element> inner = _open.mid(index + 1);
        _open.resize(index + 1);
        sync();
        _open.append(inner);
    }
    _open.remove(index, _open.size() - index);
}

void Converter::lineBreak()
{
    if (blockIndex() < 0 && !_lineStarted) {
        // Between paragraphs a line break is an empty paragraph of its own.
        Element element;
        element.id = ++_lastId;
        element.block = true;
        element.open = QStringLiteral("<p style=\"margin-top:0px;margin-bottom:0px;\">");
        element.close = QStringLiteral("</p>");
        markEmpty(element);
        _open.prepend(element);
        sync();
        _open.removeFirst();
        _lineStarted = false;
        return;
    }
    sync();
    _out += QStringLiteral("<br />");
}

void Converter::text(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    static const QRegularExpression entity(
        QStringLiteral("^&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[A-Za-z][A-Za-z0-9]{0,31});"));
    bool previousSpace = false;
    bool onlySpace = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
        if (c == QLatin1Char(' ')) {
            escaped += previousSpace ? QStringLiteral("&nbsp;") : QStringLiteral(" ");
            previousSpace = true;
            continue;
        }
        previousSpace = false;
        onlySpace = false;
        if (c == QLatin1Char('&')) {
            const auto match = entity.match(QStringView(text).mid(i));
            if (match.hasMatch()) {
                escaped += match.captured(0);
                i += match.capturedLength() - 1;
            } else {
                escaped += QStringLiteral("&amp;");
            }
        } else if (c == QLatin1Char('<')) {
            escaped += QStringLiteral("&lt;");
        } else if (c == QLatin1Char('>')) {
            escaped += QStringLiteral("&gt;");
        } else {
            escaped += c;
        }
    }
    // Blanks between paragraphs show nothing; between words they are kept.
    if (onlySpace && blockIndex() < 0 && !_lineStarted)
        return;
    if (escaped.isEmpty())
        return;
    sync();
    _out += escaped;
    if (blockIndex() < 0)
        _lineStarted = true;
}

QString Converter::run(const QString &html)
{
    QString pending;
    const qsizetype n = html.size();
    const qsizetype lastClose = html.lastIndexOf(QLatin1Char('>')); // no tag can end after it
    auto flush = [&] {
        if (!pending.isEmpty())
            text(pending);
        pending.clear();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = html.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            flush();
            if (c == QLatin1Char('\r') && i + 1 < n && html.at(i + 1) == QLatin1Char('\n'))
                ++i;
            lineBreak();
            continue;
        }
        if (c != QLatin1Char('<')) {
            pending += c;
            continue;
        }
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            flush();
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? n : end + 2;
            continue;
        }
        Tag tag;
        const qsizetype end = i < lastClose ? readTag(html, i, tag) : -1;
        if (end < 0) {
            pending += c;
            continue;
        }
        flush();
        if (tag.closing)
            closeTag(tag.name);
        else
            openTag(tag);
        i = end - 1;
    }
    flush();
    while (!_written.isEmpty())
        _out += _written.takeLast().close;
    return _out;
}

} // namespace

QString RichText::toDocumentHtml(const QString &courseHtml, const StyleSheet &styles,
                                 const QColor &textColor, qreal fontSize)
{
    Converter converter(styles, textColor, fontSize);
    return converter.run(courseHtml);
}

QString RichText::escape(const QString &text)
{
    return text.toHtmlEscaped();
}

QString RichText::plainToDocumentHtml(const QString &text)
{
    return toDocumentHtml(escape(text));
}

} // namespace platform
