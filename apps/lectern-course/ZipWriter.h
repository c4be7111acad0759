#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QString>

#include <vector>

// Writes a ZIP archive of stored (uncompressed) entries: what a SCORM package needs, readable by
// every LMS and unzip tool. Pictures and media are compressed already, so deflating buys little.
class ZipWriter
{
public:
    explicit ZipWriter(QIODevice *device);

    // Adds one file; false (and error()) when the archive would pass the plain ZIP limits.
    bool add(const QString &name, const QByteArray &data, const QDateTime &modified);
    // Writes the central directory; the archive is complete after it.
    bool finish();
    const QString &error() const { return _error; }

    static quint32 crc32(const QByteArray &data);

private:
    struct Entry
    {
        QByteArray name;
        quint32 crc = 0;
        quint32 size = 0;
        quint32 offset = 0;
        quint16 time = 0;
        quint16 date = 0;
    };
    bool write(const QByteArray &bytes);

    QIODevice *_device;
    std::vector<Entry> _entries;
    quint64 _offset = 0;
    QString _error;
};
