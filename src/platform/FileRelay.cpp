/*
 * Hands fetches of course files to an installed relay and reuses what it has already brought. A
 * process-wide registry, guarded by one mutex, holds the relay, the course folder and an index of
 * local copies. pathOf() turns a URL into a path relative to that folder; fetch() answers from a
 * copy or queues the transfer to the relay's context. A finished transfer adds its file to the
 * index, and install() empties it.
 */
#include "platform/FileRelay.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QTemporaryDir>

namespace platform {

namespace {

// The installed relay, and the run's copies of the files it brought.
struct Registry
{
    QMutex lock;
    // Held weakly: registering a relay does not keep it alive, and once it is gone isInstalled()
    // turns false.
    std::weak_ptr<FileRelay> relay;
    QObject *context = nullptr;
    QUrl folder;
    quint64 generation = 0;
    std::unique_ptr<QTemporaryDir> copies;
    QHash<QString, QString> copied; // course path -> the copy's file
    quint64 nextCopy = 0;
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

void FileRelay::install(const std::shared_ptr<FileRelay> &relay, const QUrl &folder)
{
    Registry &r = registry();
    QMutexLocker lock(&r.lock);
    r.relay = relay;
    r.context = relay ? relay->relayContext() : nullptr;
    r.folder = folder;
    // Transfers begun before this carry the old number, so their files are not entered among the
    // new copies.
    ++r.generation;
    r.copied.clear();
    r.copies.reset();
    r.nextCopy = 0;
}

bool FileRelay::isInstalled()
{
    Registry &r = registry();
    QMutexLocker lock(&r.lock);
    return !r.relay.expired();
}

bool FileRelay::isBusy()
{
    Registry &r = registry();
    std::shared_ptr<FileRelay> relay;
    {
        QMutexLocker lock(&r.lock);
        // The strong reference keeps the relay alive while isRelaying() runs outside the lock.
        relay = r.relay.lock();
    }
    return relay && relay->isRelaying();
}

std::optional<QString> FileRelay::pathOf(const QUrl &url)
{
    Registry &r = registry();
    QUrl folder;
    {
        QMutexLocker lock(&r.lock);
        if (r.relay.expired())
            return std::nullopt;
        folder = r.folder;
    }
    if (!url.isValid() || url.hasQuery()
        || url.scheme().compare(folder.scheme(), Qt::CaseInsensitive) != 0
        || url.host().compare(folder.host(), Qt::CaseInsensitive) != 0
        || url.port() != folder.port())
        return std::nullopt;
    const QString inside = folder.path(QUrl::FullyDecoded);
    const QString path = url.path(QUrl::FullyDecoded);
    // For a folder path of /course/, the path /course/xml/data.xml gives xml/data.xml and the
    // folder itself gives nothing. Without the folder's closing slash the rest would begin with a
    // slash, and the empty first part would be refused below.
    if (!path.startsWith(inside) || path.size() == inside.size())
        return std::nullopt;
    const QString relative = path.mid(inside.size());
    const QStringList parts = relative.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        // Paths are compared decoded, so percent-encoded dots are caught here as well.
        if (part.isEmpty() || part == u"." || part == u"..")
            return std::nullopt;
    }
    return relative;
}

std::shared_ptr<RelayTransfer> FileRelay::fetch(const QString &path, qint64 maximumSize,
                                                bool keepsData)
{
    Registry &r = registry();
    QMutexLocker lock(&r.lock);
    const auto relay = r.relay.lock();
    if (!relay || !r.context) {
        auto transfer = std::make_shared<RelayTransfer>(path, maximumSize, keepsData);
        // The caller gets a transfer that has already failed rather than a null pointer.
        transfer->fail(QStringLiteral("no relay for course files"));
        return transfer;
    }
    if (const auto copy = r.copied.constFind(path); copy != r.copied.constEnd())
        return RelayTransfer::fromCopy(path, *copy, maximumSize, keepsData);

    auto transfer = std::make_shared<RelayTransfer>(path, maximumSize, keepsData);
    if (!r.copies)
        r.copies = std::make_unique<QTemporaryDir>(QDir::tempPath()
                                                   + QStringLiteral("/lectern-course-XXXXXX"));
    // Without a usable temporary folder the transfer still goes to the relay; it just leaves no
    // copy to reuse.
    if (r.copies->isValid()) {
        const QString file = r.copies->filePath(QString::number(++r.nextCopy));
        transfer->setCopyFile(file);
        const quint64 generation = r.generation;
        // Runs where the transfer ends, in the relay's thread.
        QObject::connect(transfer.get(), &RelayTransfer::changed,
                         [transfer = transfer.get(), path, generation] {
                             // The connection holds a raw pointer: a shared one would have the
                             // transfer keep itself alive.
                             if (transfer->state() != RelayTransfer::State::Done
                                 || transfer->filePath().isEmpty())
                                 return;
                             Registry &r = registry();
                             QMutexLocker lock(&r.lock);
                             if (r.generation == generation)
                                 r.copied.insert(path, transfer->filePath());
                         });
    }
    // The hand-over fails the transfer should the relay go before it runs, so that nobody waits
    // for ever.
    struct Handover
    {
        std::shared_ptr<RelayTransfer> transfer;
        bool done = false;
        ~Handover()
        {
            if (!done)
                transfer->fail(QStringLiteral("no relay for course files"));
        }
    };
    // Shared because the queued call may be copied: the destructor runs once, when the last copy
    // goes, whether the call ran, returned early or was dropped with its context.
    auto handover = std::make_shared<Handover>();
    handover->transfer = transfer;
    QMetaObject::invokeMethod(
        r.context,
        [weak = std::weak_ptr<FileRelay>(relay), handover] {
            const auto relay = weak.lock();
            if (!relay || handover->transfer->isCancelled())
                return;
            handover->done = true;
            relay->relay(handover->transfer);
        },
        Qt::QueuedConnection);
    return transfer;
}

} // namespace platform
