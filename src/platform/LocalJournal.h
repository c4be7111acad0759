#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace platform {

// An append-only file of records in the data folder, beside the stores: one JSON object a line.
// An append is in the system's hands when it returns, so the program's end or crash loses
// nothing; sync() puts every append made before it on the disk with one data sync, so neither
// does a power loss. rewrite() replaces the file whole and atomically, every step checked: when
// it fails (a full disk) the file stays as it was. A torn last line (a power loss in the middle
// of an append) is left out when the file is read.
//
// An append or a sync that fails leaves the file in doubt (a full disk may take part of a line,
// and the next line would join it). From then on appends are refused until a rewrite succeeds:
// the caller keeps its records and rewrites the file with them (needsRewrite()).
class LocalJournal
{
public:
    // The journal of that name: letters, digits, "-" and "_" (anything else becomes "_").
    explicit LocalJournal(const QString &name);
    ~LocalJournal();

    QString filePath() const;
    bool exists() const;
    // The records of the file, in order; lines that are not a JSON object are left out.
    QList<QVariantMap> read();

    // False when the record may not be in the file: the write failed, or the file waits for a
    // rewrite after an earlier failure.
    bool append(const QVariantMap &record);
    bool sync();
    bool hasUnsynced() const { return _unsynced; }
    // An append or a sync failed (or the file ends in a torn line): only a rewrite puts the
    // file right.
    bool needsRewrite() const { return _broken; }
    // Replaces the file with these records, on disk when it returns.
    bool rewrite(const QList<QVariantMap> &records);
    // Bytes in the file.
    qint64 size() const { return _size; }

    // Why the last operation failed.
    const QString &lastError() const { return _lastError; }

    LocalJournal(const LocalJournal &) = delete;
    LocalJournal &operator=(const LocalJournal &) = delete;

private:
    bool openForAppend();

    QString _name;
    QFile _file;
    bool _unsynced = false;
    bool _broken = false;
    qint64 _size = 0;
    QString _lastError;
};

} // namespace platform
