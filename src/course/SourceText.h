#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace course {

// The course definition's bytes as the UTF-8 text that is parsed, and positions in it.
// UTF-16 and UTF-32 (by byte order mark or by their "<?" pattern) and 8-bit encodings that
// the XML declaration names are converted; everything else is taken as UTF-8.
class SourceText
{
public:
    struct Position
    {
        int line = 1;
        int column = 1; // in characters
    };

    static SourceText decode(const QByteArray &bytes);

    const QByteArray &utf8() const { return _utf8; }
    // The encoding the bytes were read in ("UTF-8", "UTF-16LE", "ISO-8859-1", ...).
    QString encoding() const { return _encoding; }
    // Line and column, both from 1, of a byte offset into utf8().
    Position position(qint64 offset) const;
    // Offset of the first byte that is not valid UTF-8 when the text was taken as UTF-8 as it
    // stands; -1 when it is valid (or was converted from another encoding).
    qint64 invalidUtf8Offset() const;

private:
    QByteArray _utf8;
    QString _encoding;
    bool _converted = false;
    mutable std::vector<qint64> _lineStarts;
};

} // namespace course
