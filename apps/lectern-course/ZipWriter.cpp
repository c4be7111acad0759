#include "ZipWriter.h"

#include <QtEndian>

#include <array>
#include <limits>

namespace {

constexpr quint32 LOCAL_HEADER = 0x04034b50;
constexpr quint32 CENTRAL_HEADER = 0x02014b50;
constexpr quint32 END_OF_DIRECTORY = 0x06054b50;
constexpr quint16 VERSION = 20;
constexpr quint16 UTF8_NAMES = 1 << 11;
constexpr quint64 LIMIT = std::numeric_limits<quint32>::max();

void put16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

ZipWriter::ZipWriter(QIODevice *device)
    : _device(device)
{ }

quint32 ZipWriter::crc32(const QByteArray &data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t {};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

bool ZipWriter::write(const QByteArray &bytes)
{
    if (_device->write(bytes) != bytes.size()) {
        _error = _device->errorString();
        return false;
    }
    _offset += quint64(bytes.size());
    return true;
}

bool ZipWriter::add(const QString &name, const QByteArray &data, const QDateTime &modified)
{
    if (_entries.size() >= 0xFFFF || quint64(data.size()) >= LIMIT
        || _offset + quint64(data.size()) >= LIMIT) {
        _error = QStringLiteral("the package would be larger than a ZIP archive can hold (4 GiB, "
                                "65535 files)");
        return false;
    }
    Entry entry;
    entry.name = name.toUtf8();
    entry.crc = crc32(data);
    entry.size = quint32(data.size());
    entry.offset = quint32(_offset);
    const QDateTime local = modified.isValid() ? modified.toLocalTime() : QDateTime();
    const QDate date
        = local.isValid() && local.date().year() >= 1980 ? local.date() : QDate(1980, 1, 1);
    const QTime time = local.isValid() ? local.time() : QTime(0, 0);
    entry.time = quint16((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2));
    entry.date = quint16(((date.year() - 1980) << 9) | (date.month() << 5) | date.day());

    QByteArray header;
    put32(header, LOCAL_HEADER);
    put16(header, VERSION);
    put16(header, UTF8_NAMES);
    put16(header, 0); // stored
    put16(header, entry.time);
    put16(header, entry.date);
    put32(header, entry.crc);
    put32(header, entry.size);
    put32(header, entry.size);
    put16(header, quint16(entry.name.size()));
    put16(header, 0);
    header.append(entry.name);
    if (!write(header) || !write(data))
        return false;
    _entries.push_back(entry);
    return true;
}

bool ZipWriter::finish()
{
    const quint64 start = _offset;
    QByteArray directory;
    for (const Entry &entry : _entries) {
        put32(directory, CENTRAL_HEADER);
        put16(directory, VERSION);
        put16(directory, VERSION);
        put16(directory, UTF8_NAMES);
        put16(directory, 0);
        put16(directory, entry.time);
        put16(directory, entry.date);
        put32(directory, entry.crc);
        put32(directory, entry.size);
        put32(directory, entry.size);
        put16(directory, quint16(entry.name.size()));
        put16(directory, 0); // extra
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, entry.offset);
        directory.append(entry.name);
    }
    if (start + quint64(directory.size()) >= LIMIT) {
        _error = QStringLiteral("the package would be larger than a ZIP archive can hold");
        return false;
    }
    QByteArray end;
    put32(end, END_OF_DIRECTORY);
    put16(end, 0);
    put16(end, 0);
    put16(end, quint16(_entries.size()));
    put16(end, quint16(_entries.size()));
    put32(end, quint32(directory.size()));
    put32(end, quint32(start));
    put16(end, 0);
    return write(directory) && write(end);
}
