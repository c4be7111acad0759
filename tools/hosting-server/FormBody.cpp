#include "FormBody.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace hosting {

namespace {

std::optional<QString> decode(QByteArray part)
{
    // Every "%" starts an escape of two hex digits; fromPercentEncoding would let a bad one be.
    static const QRegularExpression badEscape(QStringLiteral("%(?![0-9A-Fa-f]{2})"));
    if (badEscape.match(QString::fromLatin1(part)).hasMatch())
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(QByteArray::fromPercentEncoding(part.replace('+', ' ')));
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<FormFields> parseForm(const QByteArray &body)
{
    FormFields fields;
    for (const QByteArray &pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        const auto name = decode(equals < 0 ? pair : pair.left(equals));
        const auto value = decode(equals < 0 ? QByteArray() : pair.mid(equals + 1));
        if (!name || !value)
            return std::nullopt;
        fields.append({*name, *value});
    }
    return fields;
}

std::optional<QString> formValue(const FormFields &fields, const QString &name)
{
    for (const auto &[fieldName, value] : fields) {
        if (fieldName == name)
            return value;
    }
    return std::nullopt;
}

} // namespace hosting
