#include "platform/TextPictures.h"
#include "platform/Log.h"
#include "platform/QmlEngines.h"
#include "platform/RefusedReply.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSet>
#include <QThread>
#include <QUrl>

#include <algorithm>

// Where files are opened (QAbstractFileEngineHandler) and whether an engine runs or makes
// anything at the moment.
#include <private/qabstractfileengine_p.h>
#include <private/qfsfileengine_p.h>
#include <private/qqmlengine_p.h>
#include <private/qv4engine_p.h>

namespace platform {

namespace {

// The course engines, on the application's thread.
QList<QPointer<QQmlEngine>> &courseEngines()
{
    static QList<QPointer<QQmlEngine>> engines;
    return engines;
}

// How many windows are bringing their scene graph up to date on this thread: rich text lays
// itself out again there, and reads its pictures.
thread_local int g_syncing = 0;

bool onApplicationThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// On the application's thread: whether a course engine has script code on its stack or is
// making objects (a movie, a Loader's or a Repeater's items, Qt.createQmlObject).
bool courseCodeRuns()
{
    for (const QPointer<QQmlEngine> &engine : std::as_const(courseEngines())) {
        if (!engine)
            continue;
        if (static_cast<QV4::EngineBase *>(engine->handle())->currentStackFrame)
            return true;
        if (QQmlEnginePrivate::get(engine.data())->inProgressCreations > 0)
            return true;
    }
    return false;
}

// Each refused address once, on the application's thread.
void report(const QUrl &url)
{
    static QMutex lock;
    static QSet<QString> said;
    {
        QMutexLocker locker(&lock);
        if (said.contains(url.toString()))
            return;
        said.insert(url.toString());
    }
    const QString line
        = QStringLiteral("refused %1: a picture in a text comes from the course folder only")
              .arg(RefusedReply::loggable(url));
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    QMetaObject::invokeMethod(
        application,
        [line] {
            logDebug(lcPlatform(), QStringLiteral("QmlEngines"), QStringLiteral("picture"), line);
        },
        Qt::QueuedConnection);
}

bool isPictureName(const QString &fileName)
{
    static const QSet<QString> suffixes {
        QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
        QStringLiteral("gif"),  QStringLiteral("bmp"),  QStringLiteral("webp"),
        QStringLiteral("svg"),  QStringLiteral("svgz"), QStringLiteral("ico"),
        QStringLiteral("tif"),  QStringLiteral("tiff"), QStringLiteral("ppm"),
        QStringLiteral("pgm"),  QStringLiteral("pbm"),  QStringLiteral("pnm"),
        QStringLiteral("xbm"),  QStringLiteral("xpm"),  QStringLiteral("tga"),
        QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("avif"),
        QStringLiteral("jxl"),  QStringLiteral("jp2"),  QStringLiteral("icns"),
        QStringLiteral("wbmp")};
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot >= 0 && fileName.indexOf(u'/', dot) < 0
        && suffixes.contains(fileName.mid(dot + 1).toLower());
}

// A file that does not open: what a refused picture file becomes.
class RefusedFile : public QFSFileEngine
{
public:
    using QFSFileEngine::QFSFileEngine;

    bool open(QIODevice::OpenMode mode, std::optional<QFile::Permissions> permissions) override
    {
        if (mode & QIODevice::WriteOnly)
            return QFSFileEngine::open(mode, permissions); // not a picture being read
        setError(QFile::OpenError, QStringLiteral("not allowed to course content"));
        return false;
    }
};

class PictureFiles : public QAbstractFileEngineHandler
{
public:
    QAbstractFileEngine *create(const QString &fileName) const override
    {
        // Asked for every file any code of the program names, on every thread: the cheap
        // questions first, and none while the check below names files itself.
        static thread_local bool asking = false;
        if (asking || fileName.isEmpty() || fileName.startsWith(u':') || !isPictureName(fileName)
            || (g_syncing == 0 && !(onApplicationThread() && courseCodeRuns())))
            return nullptr;
        asking = true;
        const QString path = QDir::isAbsolutePath(fileName)
            ? QDir::cleanPath(fileName)
            : QDir::cleanPath(QDir::currentPath() + u'/' + fileName);
        const QUrl url = QUrl::fromLocalFile(path);
        const bool allowed = QmlEngines::isAllowed(url);
        asking = false;
        if (allowed)
            return nullptr;
        report(url);
        return new RefusedFile(fileName);
    }
};

} // namespace

void TextPictures::watchWindows()
{
    static QList<QPointer<QQuickWindow>> watched;
    watched.removeAll(nullptr);
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        auto *quick = qobject_cast<QQuickWindow *>(window);
        if (!quick || watched.contains(quick))
            continue;
        watched.append(quick);
        // On the thread that syncs, which may be the render thread.
        QObject::connect(
            quick, &QQuickWindow::beforeSynchronizing, quick, [] { ++g_syncing; },
            Qt::DirectConnection);
        QObject::connect(
            quick, &QQuickWindow::afterSynchronizing, quick,
            [] { g_syncing = std::max(0, g_syncing - 1); }, Qt::DirectConnection);
    }
}

void TextPictures::install(QQmlEngine *courseEngine)
{
    if (!courseEngine)
        return;
    courseEngines().removeAll(nullptr);
    if (!courseEngines().contains(courseEngine))
        courseEngines().append(courseEngine);
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Lives as long as the program: Qt asks it for every file from now on.
    static PictureFiles files;
}

} // namespace platform
