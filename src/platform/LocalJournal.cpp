#include "platform/LocalJournal.h"
#include "platform/FileWrite.h"
#include "platform/LocalStore.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

QByteArray line(const QVariantMap &record)
{
    return QJsonDocument(QJsonObject::fromVariantMap(record)).toJson(QJsonDocument::Compact) + '\n';
}

bool dataSync(int fd)
{
#if defined(Q_OS_DARWIN)
    return ::fsync(fd) == 0;
#else
    return ::fdatasync(fd) == 0;
#endif
}

} // namespace

LocalJournal::LocalJournal(const QString &name)
{
    for (const QChar c : name)
        _name += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' || c == u'_' ? c : u'_';
    if (_name.isEmpty())
        _name = QStringLiteral("_");
}

LocalJournal::~LocalJournal()
{
    sync();
}

QString LocalJournal::filePath() const
{
    return QDir(LocalStore::dataDirectory()).filePath(_name + QStringLiteral(".journal"));
}

bool LocalJournal::exists() const
{
    return QFileInfo(filePath()).isFile();
}

QList<QVariantMap> LocalJournal::read()
{
    QList<QVariantMap> records;
    QFile file(filePath());
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return records;
    const QByteArray bytes = file.readAll();
    _size = bytes.size();
    // A torn last line: the next append would join it.
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        _broken = true;
    for (const QByteArray &text : bytes.split('\n')) {
        const QJsonDocument document = QJsonDocument::fromJson(text);
        if (document.isObject())
            records << document.object().toVariantMap();
    }
    return records;
}

bool LocalJournal::openForAppend()
{
    if (_file.isOpen())
        return true;
    const QString folder = LocalStore::dataDirectory();
    if (!QDir().mkpath(folder)) {
        _lastError = QStringLiteral("cannot create ") + folder;
        return false;
    }
    const bool made = !exists();
    _file.setFileName(filePath());
    if (!_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        _lastError = _file.errorString();
        return false;
    }
    _size = _file.size();
    if (made)
        syncFolder(folder);
    return true;
}

bool LocalJournal::append(const QVariantMap &record)
{
    _lastError.clear();
    if (_broken) {
        _lastError
            = QStringLiteral("%1 waits to be written again after a failed write").arg(filePath());
        return false;
    }
    if (!openForAppend())
        return false;
    const QByteArray bytes = line(record);
    const qint64 written = _file.write(bytes);
    if (written > 0) {
        _size += written;
        _unsynced = true;
    }
    if (written != bytes.size()) {
        _lastError = written < 0 ? _file.errorString()
                                 : QStringLiteral("%1: %2 of %3 bytes written (is the disk full?)")
                                       .arg(filePath())
                                       .arg(written)
                                       .arg(bytes.size());
        _broken = true;
        return false;
    }
    return true;
}

bool LocalJournal::sync()
{
    if (!_unsynced)
        return true;
    _unsynced = false;
    if (!dataSync(int(_file.handle()))) {
        _lastError = QStringLiteral("cannot sync %1: %2")
                         .arg(filePath(), QString::fromLocal8Bit(std::strerror(errno)));
        // What the system held of the appends may never reach the disk.
        _broken = true;
        return false;
    }
    return true;
}

bool LocalJournal::rewrite(const QList<QVariantMap> &records)
{
    _lastError.clear();
    const QString folder = LocalStore::dataDirectory();
    if (!QDir().mkpath(folder)) {
        _lastError = QStringLiteral("cannot create ") + folder;
        return false;
    }
    QByteArray bytes;
    for (const QVariantMap &record : records)
        bytes += line(record);
    // On failure the file stays as it was, appends and all (so does _broken).
    if (!writeFileWhole(filePath(), bytes, &_lastError)) {
        _lastError = filePath() + QStringLiteral(": ") + _lastError;
        return false;
    }
    syncFolder(folder);
    // The handle still names the old file: the next append opens the new one.
    _file.close();
    _unsynced = false;
    _broken = false;
    _size = bytes.size();
    return true;
}

} // namespace platform
