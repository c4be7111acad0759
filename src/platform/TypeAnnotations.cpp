#include "platform/TypeAnnotations.h"

#include <QList>

#include <algorithm>

namespace platform {

namespace {

// The tokens that matter for finding annotations; comments and blanks are skipped, strings,
// templates, numbers and regular expressions are one token each.
struct Token
{
    enum Kind { Name, Literal, Punct };
    Kind kind;
    qsizetype start;
    qsizetype end; // one past the last character
    bool newlineBefore;
};

class Scanner
{
public:
    explicit Scanner(const QString &source)
        : _s(source)
    { }

    QList<Token> scan()
    {
        while (true) {
            const bool newline = skipBlanks();
            if (_i >= _s.size())
                break;
            const qsizetype start = _i;
            const QChar c = _s.at(_i);
            Token::Kind kind = Token::Punct;
            if (isNameStart(c)) {
                while (_i < _s.size() && isNamePart(_s.at(_i)))
                    ++_i;
                kind = Token::Name;
            } else if (c.isDigit() || (c == u'.' && peek(1).isDigit())) {
                scanNumber();
                kind = Token::Literal;
            } else if (c == u'"' || c == u'\'') {
                scanString(c);
                kind = Token::Literal;
            } else if (c == u'`') {
                scanTemplate();
                kind = Token::Literal;
            } else if (c == u'/' && regexAllowed()) {
                scanRegex();
                kind = Token::Literal;
            } else if (_s.mid(_i, 3) == u"...") {
                _i += 3;
            } else {
                ++_i;
                if (c == u'{' && !_templates.isEmpty())
                    ++_templates.last();
                if (c == u'}' && !_templates.isEmpty() && _templates.last()-- == 0) {
                    // The end of a `${...}` inside a template: the template goes on.
                    _templates.removeLast();
                    scanTemplateRest();
                    kind = Token::Literal;
                }
            }
            _tokens.append({kind, start, _i, newline});
        }
        return _tokens;
    }

private:
    static bool isNameStart(QChar c) { return c.isLetter() || c == u'_' || c == u'$'; }
    static bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

    QChar peek(qsizetype ahead) const
    {
        return _i + ahead < _s.size() ? _s.at(_i + ahead) : QChar();
    }

    // Skips blanks and comments; whether a line break was among them.
    bool skipBlanks()
    {
        bool newline = false;
        while (_i < _s.size()) {
            const QChar c = _s.at(_i);
            if (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029)) {
                newline = true;
                ++_i;
            } else if (c.isSpace()) {
                ++_i;
            } else if (c == u'/' && peek(1) == u'/') {
                while (_i < _s.size() && _s.at(_i) != u'\n' && _s.at(_i) != u'\r')
                    ++_i;
            } else if (c == u'/' && peek(1) == u'*') {
                const qsizetype close = _s.indexOf(QLatin1String("*/"), _i + 2);
                const qsizetype end = close < 0 ? _s.size() : close + 2;
                for (qsizetype k = _i; k < end; ++k)
                    newline = newline || _s.at(k) == u'\n';
                _i = end;
            } else {
                break;
            }
        }
        return newline;
    }

    void scanNumber()
    {
        const qsizetype start = _i;
        const bool hex = peek(0) == u'0' && (peek(1) == u'x' || peek(1) == u'X');
        while (_i < _s.size()) {
            const QChar c = _s.at(_i);
            if ((c == u'+' || c == u'-') && !hex && _i > start
                && (_s.at(_i - 1) == u'e' || _s.at(_i - 1) == u'E')) {
                ++_i;
            } else if (isNamePart(c) || c == u'.') {
                ++_i;
            } else {
                break;
            }
        }
    }

    void scanString(QChar quote)
    {
        ++_i;
        while (_i < _s.size() && _s.at(_i) != quote && _s.at(_i) != u'\n') {
            if (_s.at(_i) == u'\\')
                ++_i;
            ++_i;
        }
        _i = std::min(_i + 1, _s.size());
    }

    void scanTemplate()
    {
        ++_i;
        scanTemplateRest();
    }

    // From inside a template to its closing backquote, or into a `${` (left for the scanner).
    void scanTemplateRest()
    {
        while (_i < _s.size()) {
            const QChar c = _s.at(_i);
            if (c == u'\\') {
                _i += 2;
            } else if (c == u'`') {
                ++_i;
                return;
            } else if (c == u'$' && peek(1) == u'{') {
                _i += 2;
                _templates.append(0);
                return;
            } else {
                ++_i;
            }
        }
    }

    // A "/" starts a regular expression where an operand is expected.
    bool regexAllowed() const
    {
        if (_tokens.isEmpty())
            return true;
        const Token &last = _tokens.last();
        const QStringView text = QStringView(_s).mid(last.start, last.end - last.start);
        if (last.kind == Token::Literal)
            return false;
        if (last.kind == Token::Name) {
            static const QStringList operators {
                QStringLiteral("return"), QStringLiteral("typeof"), QStringLiteral("case"),
                QStringLiteral("do"),     QStringLiteral("else"),   QStringLiteral("in"),
                QStringLiteral("of"),     QStringLiteral("new"),    QStringLiteral("delete"),
                QStringLiteral("void"),   QStringLiteral("throw"),  QStringLiteral("instanceof"),
                QStringLiteral("yield"),  QStringLiteral("await")};
            return operators.contains(text.toString());
        }
        return text != u")" && text != u"]";
    }

    void scanRegex()
    {
        ++_i;
        bool inClass = false;
        while (_i < _s.size() && _s.at(_i) != u'\n') {
            const QChar c = _s.at(_i);
            if (c == u'\\') {
                _i += 2;
                continue;
            }
            ++_i;
            if (c == u'[')
                inClass = true;
            else if (c == u']')
                inClass = false;
            else if (c == u'/' && !inClass)
                break;
        }
        while (_i < _s.size() && isNamePart(_s.at(_i)))
            ++_i; // flags
    }

    const QString &_s;
    qsizetype _i = 0;
    QList<Token> _tokens;
    QList<int> _templates; // brace depth inside each open `${`
};

class Stripper
{
public:
    Stripper(const QString &source, QList<Token> tokens)
        : _s(source)
        , _t(std::move(tokens))
    { }

    QString run()
    {
        for (qsizetype i = 0; i < _t.size(); ++i) {
            if (isName(i, u"var") || isName(i, u"const") || isName(i, u"let"))
                declarations(i + 1);
            else if (isName(i, u"function"))
                function(i + 1);
            else if (isName(i, u"catch") && is(i + 1, u"("))
                binding(i + 2);
        }
        return result();
    }

private:
    QStringView text(qsizetype i) const
    {
        if (i < 0 || i >= _t.size())
            return {};
        return QStringView(_s).mid(_t.at(i).start, _t.at(i).end - _t.at(i).start);
    }
    bool is(qsizetype i, QStringView punct) const
    {
        return i < _t.size() && _t.at(i).kind == Token::Punct && text(i) == punct;
    }
    bool isName(qsizetype i, QStringView name) const
    {
        return i < _t.size() && _t.at(i).kind == Token::Name && text(i) == name;
    }
    bool isName(qsizetype i) const { return i < _t.size() && _t.at(i).kind == Token::Name; }

    // A type: `*`, or a dotted name with optional `.<Type>` parameters. Index after it, or -1.
    qsizetype type(qsizetype i) const
    {
        if (is(i, u"*"))
            return i + 1;
        if (!isName(i))
            return -1;
        ++i;
        while (is(i, u".")) {
            if (isName(i + 1)) {
                i += 2;
            } else if (is(i + 1, u"<")) {
                const qsizetype inner = type(i + 2);
                if (inner < 0 || !is(inner, u">"))
                    return -1;
                i = inner + 1;
            } else {
                return -1;
            }
        }
        return i;
    }

    // `name : Type` at i (the name): marks the annotation; index after the name or the type.
    qsizetype binding(qsizetype i)
    {
        if (!isName(i))
            return i;
        if (!is(i + 1, u":"))
            return i + 1;
        const qsizetype end = type(i + 2);
        if (end < 0)
            return i + 1;
        _cuts.append({_t.at(i + 1).start, _t.at(end - 1).end});
        return end;
    }

    // Skips an initialiser or a pattern up to the next "," at this depth, or to where the list
    // ends (a closing bracket, ";", or a line break that ends the statement). Index of that token.
    qsizetype skipToComma(qsizetype i, bool statement) const
    {
        int depth = 0;
        for (; i < _t.size(); ++i) {
            const QStringView t = text(i);
            if (_t.at(i).kind == Token::Punct) {
                if (t == u"(" || t == u"[" || t == u"{") {
                    ++depth;
                } else if (t == u")" || t == u"]" || t == u"}") {
                    if (depth-- == 0)
                        return i;
                } else if (depth == 0 && (t == u"," || t == u";")) {
                    return i;
                }
            } else if (depth == 0 && statement && i > 0) {
                if (isName(i, u"in") || isName(i, u"of"))
                    return i;
                const Token &previous = _t.at(i - 1);
                const bool previousEnds = previous.kind != Token::Punct || text(i - 1) == u")"
                    || text(i - 1) == u"]" || text(i - 1) == u"}";
                if (_t.at(i).newlineBefore && previousEnds)
                    return i;
            }
        }
        return i;
    }

    void declarations(qsizetype i)
    {
        while (i < _t.size()) {
            i = skipToComma(binding(i), true);
            if (!is(i, u","))
                return;
            ++i;
        }
    }

    void function(qsizetype i)
    {
        if (is(i, u"*"))
            ++i; // a generator
        if (isName(i))
            ++i;
        if (!is(i, u"("))
            return;
        ++i;
        while (i < _t.size() && !is(i, u")")) {
            if (is(i, u"..."))
                ++i;
            i = skipToComma(binding(i), false);
            if (is(i, u","))
                ++i;
            else if (!is(i, u")"))
                return;
        }
        if (is(i, u")") && is(i + 1, u":")) {
            const qsizetype end = type(i + 2);
            if (end > 0)
                _cuts.append({_t.at(i + 1).start, _t.at(end - 1).end});
        }
    }

    // The source without the cuts; line breaks inside a cut are kept.
    QString result()
    {
        std::sort(_cuts.begin(), _cuts.end());
        QString out;
        out.reserve(_s.size());
        qsizetype at = 0;
        for (const auto &[start, end] : _cuts) {
            if (start < at)
                continue;
            out += QStringView(_s).mid(at, start - at);
            for (qsizetype k = start; k < end; ++k) {
                if (_s.at(k) == u'\n' || _s.at(k) == u'\r')
                    out += _s.at(k);
            }
            at = end;
        }
        out += QStringView(_s).mid(at);
        return out;
    }

    const QString &_s;
    QList<Token> _t;
    QList<std::pair<qsizetype, qsizetype>> _cuts;
};

} // namespace

QString TypeAnnotations::strip(const QString &source)
{
    return Stripper(source, Scanner(source).scan()).run();
}

} // namespace platform
