#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace platform {

// An append-only file of records in the data folder, beside the stores: one JSON object a line.
// An append is in the system's hands when it returns, so the program's end or crash loses
// nothing; sync() puts every append made before it on the disk with one data sync, so neither
// does a power loss. rewrite() replaces the file whole and atomically. A torn last line (a power
// loss in the middle of an append) is left out when the file is read.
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

    bool append(const QVariantMap &record);
    bool sync();
    bool hasUnsynced() const { return _unsynced; }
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
    qint64 _size = 0;
    QString _lastError;
};

// Puts a folder's entries (a file made, renamed or removed in it) on the disk.
void syncFolder(const QString &folder);

} // namespace platform
