#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace platform {

// Styles for rich text: selectors are tag names ("p", "a", or any tag the text uses) and classes
// (".b"), matched without regard to letter case. Properties are kept under their CSS names;
// setStyle also takes the camel-case names of style objects (fontFamily, fontSize, ...).
// Understood: color, font-family, font-size, font-style, font-weight, text-decoration, text-align,
// letter-spacing, kerning, margin-left, margin-right, text-indent. Others are kept and ignored.
class StyleSheet
{
public:
    using Style = QMap<QString, QString>;

    StyleSheet() = default;
    static StyleSheet fromCss(const QString &css);

    // Adds the rules of a CSS text; rules it cannot read are skipped.
    void parseCss(const QString &css);
    void setStyle(const QString &selector, const QVariantMap &properties);
    void setStyle(const QString &selector, const Style &properties);
    Style style(const QString &selector) const;
    QStringList styleNames() const { return _styles.keys(); }
    bool isEmpty() const { return _styles.isEmpty(); }
    void clear() { _styles.clear(); }

    // The style of a tag, then of its classes over it (class wins).
    Style resolve(const QString &tag, const QString &classes) const;

    // "fontFamily" -> "font-family"; CSS names come back unchanged, in lower case.
    static QString cssName(const QString &name);

    QString toCss() const;
    bool operator==(const StyleSheet &other) const { return _styles == other._styles; }

private:
    QMap<QString, Style> _styles;
};

} // namespace platform
