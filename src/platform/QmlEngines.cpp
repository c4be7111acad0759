#include "platform/QmlEngines.h"
#include "platform/ContentLoader.h"
#include "platform/CourseFiles.h"
#include "platform/CourseReach.h"
#include "platform/Fonts.h"
#include "platform/Log.h"
#include "platform/RefusedReply.h"
#include "platform/RelayReply.h"
#include "platform/ScriptWatchdog.h"
#include "platform/TextPictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QTimer>

namespace platform {

namespace {

// The folders Qt's own QML modules are read from (set once, read from the loader thread).
QStringList &systemFolders()
{
    static QStringList folders;
    return folders;
}

QMutex &systemFoldersLock()
{
    static QMutex mutex;
    return mutex;
}

void rememberSystemFolders(const QStringList &paths)
{
    QMutexLocker lock(&systemFoldersLock());
    for (const QString &path : paths) {
        if (path.startsWith(QLatin1String("qrc:")) || path.startsWith(QLatin1Char(':')))
            continue;
        QString folder = QDir::cleanPath(QDir(path).absolutePath());
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        if (!systemFolders().contains(folder))
            systemFolders().append(folder);
    }
}

bool inSystemFolder(const QUrl &url)
{
    const QString path = QDir::cleanPath(url.toLocalFile());
    QMutexLocker lock(&systemFoldersLock());
    for (const QString &folder : std::as_const(systemFolders())) {
        if (path.startsWith(folder) || path + QLatin1Char('/') == folder)
            return true;
    }
    return false;
}

// Qt modules the engines replace with the player's own version (see modules/): QtQml imports
// QtQml.WorkerScript by itself, so the module must exist, but without its WorkerScript type.
// Only the unversioned folder is replaced; the versioned ones the loader tries first do not
// exist, and a replaced one would have to match the asked version exactly.
QUrl replacedModule(const QUrl &url)
{
    if (url.path().endsWith(QLatin1String("/QtQml/WorkerScript/qmldir")))
        return QUrl(QStringLiteral("qrc:/lectern/modules/QtQml/WorkerScript/qmldir"));
    return {};
}

class CourseUrlInterceptor : public QQmlAbstractUrlInterceptor
{
public:
    QUrl intercept(const QUrl &url, DataType type) override
    {
        if (type == QmldirFile) {
            if (const QUrl replaced = replacedModule(url); !replaced.isEmpty())
                return replaced;
        }
        if (QmlEngines::isAllowed(url))
            return url;
        logDebug(lcPlatform(), QStringLiteral("QmlEngines"), QStringLiteral("intercept"),
                 QStringLiteral("refused %1").arg(RefusedReply::loggable(url)));
        // An address that loads nothing: the content gets an error, not the file.
        return QUrl(QStringLiteral("refused:"));
    }
};

class CourseNetworkAccessManager : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                 QIODevice *data) override
    {
        const QUrl url = request.url();
        const CourseFiles files = CourseFiles::current();
        const bool web
            = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
        const QUrl root = files.root();
        const bool sameHost = web && root.scheme() == url.scheme()
            && root.host().compare(url.host(), Qt::CaseInsensitive) == 0
            && root.port() == url.port();
        if (sameHost || (url.isLocalFile() && files.contains(url))) {
            if (QNetworkReply *relayed = RelayReply::forRequest(op, request, this))
                return relayed;
            return QNetworkAccessManager::createRequest(op, request, data);
        }
        logDebug(lcPlatform(), QStringLiteral("QmlEngines"), QStringLiteral("network"),
                 QStringLiteral("refused %1").arg(RefusedReply::loggable(url)));
        return new RefusedReply(request, QNetworkReply::ContentAccessDenied,
                                QStringLiteral("not allowed to course content"), this);
    }
};

class CourseNetworkFactory : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override
    {
        auto *manager = new CourseNetworkAccessManager(parent);
        manager->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
        return manager;
    }
};

} // namespace

bool QmlEngines::isAllowed(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("qrc"))
        return true;
    if (url.isLocalFile() && inSystemFolder(url))
        return true;
    return CourseFiles::current().contains(url);
}

void QmlEngines::addImportPaths(QQmlEngine *engine)
{
    engine->addImportPath(QLatin1String(IMPORT_PATH));
}

void QmlEngines::configure(QQmlEngine *engine)
{
    Fonts::install();
    addImportPaths(engine);
    rememberSystemFolders(engine->importPathList());
    rememberSystemFolders({QLibraryInfo::path(QLibraryInfo::QmlImportsPath)});

    auto *interceptor = new CourseUrlInterceptor;
    auto *factory = new CourseNetworkFactory;
    engine->addUrlInterceptor(interceptor);
    engine->setNetworkAccessManagerFactory(factory);
    QObject::connect(engine, &QObject::destroyed, [interceptor, factory] {
        delete interceptor;
        delete factory;
    });
}

void QmlEngines::turnOffDiskCache()
{
    // Compiling the player's layouts again at each start costs no time that shows.
    qputenv("QML_DISABLE_DISK_CACHE", "1");
}

std::unique_ptr<QQmlEngine> QmlEngines::create(QObject *parent)
{
    auto engine = std::make_unique<QQmlEngine>(parent);
    configure(engine.get());
    return engine;
}

namespace {
QPointer<QQmlEngine> g_shared;
QPointer<QQmlEngine> g_course;

// The engines go while the application can still stop their loader threads; left to the
// application's own teardown, the picture loader thread never hears that it should end.
void dropSharedEngine()
{
    delete g_shared.data();
}
void dropCourseEngine()
{
    delete g_course.data();
}
} // namespace

QQmlEngine *QmlEngines::shared()
{
    if (!g_shared) {
        g_shared = new QQmlEngine(QCoreApplication::instance());
        configure(g_shared);
        qAddPostRoutine(dropSharedEngine);
    }
    return g_shared;
}

QQmlEngine *QmlEngines::course()
{
    if (!g_course) {
        g_course = new QQmlEngine(QCoreApplication::instance());
        configureCourse(g_course);
        qAddPostRoutine(dropCourseEngine);
    }
    return g_course;
}

void QmlEngines::configureCourse(QQmlEngine *engine)
{
    configure(engine);
    CourseReach::install(engine, {&QmlEngines::shared, &ContentLoader::abandonMovies});
    TextPictures::install(engine);
    ScriptWatchdog::guardEventLoop(engine, [](QJSEngine *stalled, const QString &why) {
        const QString reason = QStringLiteral("a handler or binding: %1").arg(why);
        logDebug(lcPlatform(), QStringLiteral("QmlEngines"), QStringLiteral("watchdog"), reason);
        ContentLoader::abandonMovies(stalled, reason);
        // What the given-up movies kept goes once they are deleted.
        QTimer::singleShot(0, stalled, [stalled] { stalled->collectGarbage(); });
    });
}

bool QmlEngines::isCourseEngine(const QJSEngine *engine)
{
    return CourseReach::isCourseEngine(engine);
}

} // namespace platform
