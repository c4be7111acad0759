#include "platform/LocalStore.h"
#include "platform/FileWrite.h"
#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QStandardPaths>

#include <sys/stat.h>

#include <memory>

namespace platform {

namespace {

QString &dataDirectorySlot()
{
    static QString directory;
    return directory;
}

QHash<QString, std::shared_ptr<LocalStore>> &openStores()
{
    static QHash<QString, std::shared_ptr<LocalStore>> stores;
    return stores;
}

// Store names may come from outside (a course id): only safe characters reach the file name.
QString fileNameFor(const QString &name)
{
    QString safe;
    for (const QChar c : name) {
        if ((c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' || c == u'_')
            safe += c;
        else
            safe += QStringLiteral("%%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    if (safe.isEmpty())
        safe = QStringLiteral("%");
    return safe + QStringLiteral(".json");
}

} // namespace

LocalStore &LocalStore::open(const QString &name)
{
    auto &stores = openStores();
    auto it = stores.find(name);
    if (it == stores.end()) {
        std::shared_ptr<LocalStore> store(new LocalStore(name));
        store->read();
        it = stores.insert(name, store);
    }
    return **it;
}

void LocalStore::setDataDirectory(const QString &directory)
{
    dataDirectorySlot() = directory;
}

QString LocalStore::dataDirectory()
{
    const QString &directory = dataDirectorySlot();
    if (!directory.isEmpty())
        return directory;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void LocalStore::keepDataDirectory()
{
    dataDirectorySlot() = dataDirectory();
}

void LocalStore::closeAll()
{
    openStores().clear();
}

bool LocalStore::claimDataDirectory(QString *error)
{
    static std::unique_ptr<QLockFile> claim;
    const QString directory = dataDirectory();
    const QString path = QDir(directory).filePath(QStringLiteral("stores.lock"));
    if (claim && claim->fileName() == path)
        return true;
    if (!QDir().mkpath(directory)) {
        *error = QStringLiteral("cannot create the data folder ") + directory;
        return false;
    }
    auto lock = std::make_unique<QLockFile>(path);
    // Held for the whole run: only a holder that no longer runs makes it stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        claim = std::move(lock);
        return true;
    }
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock->error() == QLockFile::LockFailedError && lock->getLockInfo(&pid, &host, &application))
        *error = QStringLiteral("the data folder %1 is in use by %2 (process %3): close it, or "
                                "give this one another data folder")
                     .arg(directory,
                          application.isEmpty() ? QStringLiteral("another program") : application)
                     .arg(pid);
    else
        *error = QStringLiteral("the data folder %1 cannot be locked").arg(directory);
    return false;
}

LocalStore::LocalStore(const QString &name)
    : _name(name)
{ }

QString LocalStore::filePath() const
{
    return QDir(dataDirectory()).filePath(fileNameFor(_name));
}

void LocalStore::read()
{
    const QString path = filePath();
    const QFileInfo info(path);
    if (!info.exists())
        return;
    // A FIFO or device in its place would make the read wait for ever: it is no store. The
    // next flush puts the store file there.
    if (!info.isFile()) {
        logDebug(lcPlatform(), QStringLiteral("LocalStore"), QStringLiteral("read"),
                 path + QStringLiteral(": not a regular file; the store opens empty"));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        logDebug(lcPlatform(), QStringLiteral("LocalStore"), QStringLiteral("read"),
                 path + QStringLiteral(": ") + file.errorString());
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        _data = document.object().toVariantMap();
        return;
    }
    // Keep the unreadable file for whoever wants to look at it, and start afresh. Earlier ones
    // stay too: each gets the next free number.
    QString aside = path + QStringLiteral(".corrupt");
    const auto taken = [](const QString &name) {
        struct stat info;
        return ::lstat(QFile::encodeName(name).constData(), &info) == 0;
    };
    for (int number = 2; taken(aside); ++number)
        aside = path + QStringLiteral(".corrupt.%1").arg(number);
    QFile unreadable(path);
    const bool moved = unreadable.rename(aside);
    const QString reason = error.error == QJsonParseError::NoError
        ? QStringLiteral("not a JSON object")
        : error.errorString();
    const QString outcome = moved
        ? QStringLiteral("moved aside to %1").arg(aside)
        : QStringLiteral("could not be moved aside to %1 (%2); the next save replaces it")
              .arg(aside, unreadable.errorString());
    qCWarning(lcPlatform).noquote()
        << "LocalStore: store" << _name << "is unreadable (" << reason << "); it" << outcome;
    logDebug(lcPlatform(), QStringLiteral("LocalStore"), QStringLiteral("read"),
             QStringLiteral("unreadable store ") + outcome);
}

bool LocalStore::flush()
{
    _lastError.clear();
    const QString directory = dataDirectory();
    if (!QDir().mkpath(directory)) {
        _lastError = QStringLiteral("cannot create ") + directory;
    } else {
        const QByteArray bytes
            = QJsonDocument(QJsonObject::fromVariantMap(_data)).toJson(QJsonDocument::Compact);
        if (writeFileWhole(filePath(), bytes, &_lastError))
            syncFolder(directory);
    }
    const bool written = _lastError.isEmpty();
    // Said once when writing starts to fail, not on every later flush; each caller logs its own.
    if (!written && !_failing)
        qCWarning(lcPlatform).noquote()
            << "LocalStore: store" << _name
            << "could not be written, the file on disk is kept:" << _lastError;
    _failing = !written;
    return written;
}

} // namespace platform
