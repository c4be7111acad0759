#include "media/LoaderManager.h"
#include "media/Log.h"
#include "media/SecureLoader.h"

#include "common/utils/SystemInfo.h"
#include "platform/Clock.h"
#include "platform/ContentLoader.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>

namespace media {

using platform::ContentLoader;

namespace {

const QString CLASS = QStringLiteral("LoaderManager");

// The kept loaders. Their QObject parent is the holder, so that they outlive whoever shows them;
// the holder goes with the application.
struct Cache
{
    QObject *holder()
    {
        if (!_holder)
            _holder = new QObject(QCoreApplication::instance());
        return _holder;
    }
    QHash<QString, QPointer<ContentLoader>> loaders;

private:
    QPointer<QObject> _holder;
};

Cache &cache()
{
    static Cache instance;
    return instance;
}

bool keptOnThisDevice(const QString &path)
{
    return common::SystemInfo::isIOS() && SecureLoader::staysLoadedOnIOS(path);
}

} // namespace

ContentLoader *LoaderManager::load(const QString &path, QObject *owner,
                                   CompleteCallback completeCallback, ErrorCallback ioErrorCallback,
                                   LoaderClass loaderClass)
{
    const QPointer<QObject> alive(owner);
    const bool guarded = owner != nullptr;
    const auto ownerAlive = [alive, guarded] {
        return !guarded || alive;
    };

    if (ContentLoader *kept = cached(path)) {
        platform::Clock::instance().singleShot(0, owner, [kept = QPointer(kept), completeCallback] {
            if (kept && completeCallback)
                completeCallback(kept);
        });
        return kept;
    }

    ContentLoader *loader = loaderClass ? loaderClass() : new ContentLoader;
    if (!loader) {
        platform::logDebug(lcMedia(), CLASS, QStringLiteral("load"),
                           QStringLiteral("no loader was made for ") + path);
        return nullptr;
    }
    loader->setParent(owner);
    // One outcome is taken; the two listeners go together.
    auto connections = std::make_shared<QList<QMetaObject::Connection>>();
    const auto stopListening = [connections] {
        for (const auto &connection : std::as_const(*connections))
            QObject::disconnect(connection);
    };
    *connections << QObject::connect(loader, &ContentLoader::completed, loader,
                                     [loader, path, completeCallback, stopListening, ownerAlive] {
                                         stopListening();
                                         if (keptOnThisDevice(path)) {
                                             cache().loaders.insert(path, loader);
                                             loader->setParent(cache().holder());
                                         }
                                         if (ownerAlive() && completeCallback)
                                             completeCallback(loader);
                                     });
    const bool secure = qobject_cast<SecureLoader *>(loader) != nullptr;
    *connections << QObject::connect(
        loader, &ContentLoader::failed, loader,
        [loader, secure, ioErrorCallback, stopListening, ownerAlive](const QString &failure) {
            // A SecureLoader's fetch failure is raised on the loader only, not on its content.
            if (secure && loader->failedFetching())
                return;
            stopListening();
            if (!ownerAlive())
                return;
            if (ioErrorCallback)
                ioErrorCallback(failure);
            else
                platform::logDebug(lcMedia(), CLASS, QStringLiteral("load"), failure);
        });
    loader->load(path);
    return loader;
}

ContentLoader *LoaderManager::cached(const QString &path)
{
    const auto found = cache().loaders.constFind(path);
    return found == cache().loaders.constEnd() ? nullptr : found->data();
}

void LoaderManager::reset()
{
    const auto loaders = cache().loaders;
    cache().loaders.clear();
    for (const QPointer<ContentLoader> &loader : loaders)
        delete loader.data();
}

} // namespace media
