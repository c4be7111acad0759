#include "course/SourceText.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace course {

namespace {

bool startsWith(const QByteArray &bytes, std::initializer_list<unsigned char> prefix)
{
    if (bytes.size() < qsizetype(prefix.size()))
        return false;
    qsizetype i = 0;
    for (const unsigned char c : prefix) {
        if (static_cast<unsigned char>(bytes.at(i++)) != c)
            return false;
    }
    return true;
}

// The value of `encoding` in a leading XML declaration; empty when there is none.
QByteArray declaredEncoding(const QByteArray &bytes)
{
    if (!bytes.startsWith("<?xml"))
        return {};
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0 || end > 512)
        return {};
    const QByteArray declaration = bytes.left(end);
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return {};
    at += 8;
    while (at < end
           && (declaration.at(at) == ' ' || declaration.at(at) == '\t' || declaration.at(at) == '\r'
               || declaration.at(at) == '\n' || declaration.at(at) == '='))
        ++at;
    if (at >= end || (declaration.at(at) != '"' && declaration.at(at) != '\''))
        return {};
    const char quote = declaration.at(at);
    const qsizetype close = declaration.indexOf(quote, at + 1);
    if (close < 0)
        return {};
    return declaration.mid(at + 1, close - at - 1).trimmed();
}

bool isLatin1Name(const QByteArray &name)
{
    const QByteArray lower = name.toLower();
    return lower == "iso-8859-1" || lower == "iso8859-1" || lower == "iso_8859-1"
        || lower == "latin1" || lower == "latin-1" || lower == "l1";
}

} // namespace

SourceText SourceText::decode(const QByteArray &bytes)
{
    SourceText source;
    std::optional<QStringConverter::Encoding> wide;
    qsizetype bom = 0;
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF})) {
        source._encoding = QStringLiteral("UTF-8");
        source._utf8 = bytes.mid(3);
        return source;
    }
    if (startsWith(bytes, {0xFF, 0xFE, 0x00, 0x00})) {
        wide = QStringConverter::Utf32LE;
        bom = 4;
    } else if (startsWith(bytes, {0x00, 0x00, 0xFE, 0xFF})) {
        wide = QStringConverter::Utf32BE;
        bom = 4;
    } else if (startsWith(bytes, {0xFF, 0xFE})) {
        wide = QStringConverter::Utf16LE;
        bom = 2;
    } else if (startsWith(bytes, {0xFE, 0xFF})) {
        wide = QStringConverter::Utf16BE;
        bom = 2;
    } else if (startsWith(bytes, {'<', 0x00, 0x00, 0x00})) {
        wide = QStringConverter::Utf32LE;
    } else if (startsWith(bytes, {0x00, 0x00, 0x00, '<'})) {
        wide = QStringConverter::Utf32BE;
    } else if (startsWith(bytes, {'<', 0x00})) {
        wide = QStringConverter::Utf16LE;
    } else if (startsWith(bytes, {0x00, '<'})) {
        wide = QStringConverter::Utf16BE;
    }
    if (wide) {
        QStringDecoder decoder(*wide);
        source._encoding = QString::fromLatin1(QStringConverter::nameForEncoding(*wide));
        source._utf8 = QString(decoder(QByteArrayView(bytes).sliced(bom))).toUtf8();
        source._converted = true;
        return source;
    }
    const QByteArray declared = declaredEncoding(bytes);
    if (isLatin1Name(declared)) {
        source._encoding = QStringLiteral("ISO-8859-1");
        source._utf8 = QString::fromLatin1(bytes).toUtf8();
        source._converted = true;
        return source;
    }
    if (!declared.isEmpty() && !declared.toLower().startsWith("utf")) {
        QStringDecoder decoder(declared.constData());
        if (decoder.isValid()) {
            source._encoding = QString::fromLatin1(declared);
            source._utf8 = QString(decoder(bytes)).toUtf8();
            source._converted = true;
            return source;
        }
    }
    source._encoding = QStringLiteral("UTF-8");
    source._utf8 = bytes;
    return source;
}

SourceText::Position SourceText::position(qint64 offset) const
{
    if (_lineStarts.empty()) {
        _lineStarts.push_back(0);
        const char *data = _utf8.constData();
        const qint64 size = _utf8.size();
        for (qint64 i = 0; i < size; ++i) {
            // "\r\n", "\r" and "\n" each end a line, as XML reads them.
            if (data[i] == '\n' || (data[i] == '\r' && (i + 1 >= size || data[i + 1] != '\n')))
                _lineStarts.push_back(i + 1);
        }
    }
    offset = std::clamp<qint64>(offset, 0, _utf8.size());
    const auto next = std::upper_bound(_lineStarts.begin(), _lineStarts.end(), offset);
    const qint64 lineStart = *(next - 1);
    int column = 1;
    for (qint64 i = lineStart; i < offset; ++i) {
        if ((static_cast<unsigned char>(_utf8.at(i)) & 0xC0) != 0x80)
            ++column;
    }
    return {int(next - _lineStarts.begin()), column};
}

qint64 SourceText::invalidUtf8Offset() const
{
    if (_converted)
        return -1;
    const auto *data = reinterpret_cast<const unsigned char *>(_utf8.constData());
    const qint64 size = _utf8.size();
    qint64 i = 0;
    while (i < size) {
        const unsigned char c = data[i];
        int length = 0;
        unsigned int min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            min = 0x10000;
        } else {
            return i;
        }
        if (i + length > size)
            return i;
        unsigned int code = c & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            if ((data[i + k] & 0xC0) != 0x80)
                return i;
            code = (code << 6) | (data[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += length;
    }
    return -1;
}

} // namespace course
