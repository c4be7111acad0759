#include "platform/StyleSheet.h"

namespace platform {

StyleSheet StyleSheet::fromCss(const QString &css)
{
    StyleSheet sheet;
    sheet.parseCss(css);
    return sheet;
}

QString StyleSheet::cssName(const QString &given)
{
    const QString name = given.trimmed();
    // Only camel case is spelled out ("fontSize"); "FONT-SIZE" and "font-size" just lose case.
    const bool camel = !name.contains(QLatin1Char('-'))
        && std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.isLower(); });
    if (!camel)
        return name.toLower();
    QString result;
    for (const QChar c : name) {
        if (c.isUpper()) {
            result += QLatin1Char('-');
            result += c.toLower();
        } else {
            result += c;
        }
    }
    return result.toLower();
}

namespace {

QString unquoted(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2
        && ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            || (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\''))))) {
        value = value.mid(1, value.size() - 2);
    }
    return value;
}

QString withoutComments(const QString &css)
{
    QString result;
    result.reserve(css.size());
    for (qsizetype i = 0; i < css.size(); ++i) {
        if (css.at(i) == QLatin1Char('/') && i + 1 < css.size()
            && css.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = css.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                break;
            i = end + 1;
            continue;
        }
        result += css.at(i);
    }
    return result;
}

} // namespace

void StyleSheet::parseCss(const QString &text)
{
    const QString css = withoutComments(text);
    qsizetype position = 0;
    while (position < css.size()) {
        const qsizetype open = css.indexOf(QLatin1Char('{'), position);
        if (open < 0)
            break;
        const qsizetype close = css.indexOf(QLatin1Char('}'), open + 1);
        const QString selectors = css.mid(position, open - position);
        const QString body = css.mid(open + 1, (close < 0 ? css.size() : close) - open - 1);
        Style style;
        const auto declarations = body.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString &declaration : declarations) {
            const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
            if (colon <= 0)
                continue;
            const QString name = cssName(declaration.left(colon));
            const QString value = unquoted(declaration.mid(colon + 1));
            if (!name.isEmpty() && !value.isEmpty())
                style.insert(name, value);
        }
        const auto names = selectors.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &selector : names) {
            const QString key = selector.trimmed().toLower();
            if (key.isEmpty())
                continue;
            Style &target = _styles[key];
            for (auto it = style.cbegin(); it != style.cend(); ++it)
                target.insert(it.key(), it.value());
        }
        if (close < 0)
            break;
        position = close + 1;
    }
}

void StyleSheet::setStyle(const QString &selector, const QVariantMap &properties)
{
    Style style;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        style.insert(cssName(it.key()), unquoted(it.value().toString()));
    setStyle(selector, style);
}

void StyleSheet::setStyle(const QString &selector, const Style &properties)
{
    const QString key = selector.trimmed().toLower();
    if (key.isEmpty())
        return;
    if (properties.isEmpty())
        _styles.remove(key);
    else
        _styles.insert(key, properties);
}

StyleSheet::Style StyleSheet::style(const QString &selector) const
{
    return _styles.value(selector.trimmed().toLower());
}

StyleSheet::Style StyleSheet::resolve(const QString &tag, const QString &classes) const
{
    Style result = _styles.value(tag.toLower());
    const auto names = classes.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &name : names) {
        const Style style = _styles.value(QLatin1Char('.') + name.toLower());
        for (auto it = style.cbegin(); it != style.cend(); ++it)
            result.insert(it.key(), it.value());
    }
    return result;
}

QString StyleSheet::toCss() const
{
    QString css;
    for (auto rule = _styles.cbegin(); rule != _styles.cend(); ++rule) {
        css += rule.key() + QStringLiteral(" {");
        for (auto it = rule->cbegin(); it != rule->cend(); ++it)
            css += QLatin1Char(' ') + it.key() + QStringLiteral(": ") + it.value()
                + QLatin1Char(';');
        css += QStringLiteral(" }\n");
    }
    return css;
}

} // namespace platform
