#include "platform/CourseFiles.h"
#include "platform/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace platform {

namespace {

QMutex &currentLock()
{
    static QMutex mutex;
    return mutex;
}

CourseFiles &currentFiles()
{
    static CourseFiles files;
    return files;
}

QUrl folderUrl(const QString &location)
{
    if (location.isEmpty())
        return {};
    QUrl url(location);
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")
        && scheme != QLatin1String("file") && scheme != QLatin1String("qrc"))
        url = QUrl::fromLocalFile(QDir(location).absolutePath());
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        url.setPath(path + QLatin1Char('/'));
    return url;
}

// The decoded path with "." and ".." worked out, as the file system or server will see it.
QString cleanPath(const QUrl &url)
{
    return QDir::cleanPath(url.path(QUrl::FullyDecoded));
}

bool hasScheme(const QString &path)
{
    const qsizetype colon = path.indexOf(QLatin1Char(':'));
    if (colon < 2)
        return false; // "C:" stays a path, "" has no scheme
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = path.at(i);
        if (!c.isLetterOrNumber() && c != QLatin1Char('+') && c != QLatin1Char('-')
            && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

// Where a local path really leads once links are followed: the canonical path of the file, or
// of its nearest existing folder with the rest appended; empty for a link that leads nowhere.
QString resolvedLocalPath(const QString &path)
{
    QString rest;
    QFileInfo info(path);
    while (!info.exists()) {
        if (info.isSymLink())
            return {};
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath())
            return path;
        rest.prepend(QLatin1Char('/') + info.fileName());
        info.setFile(parent);
    }
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QString() : canonical + rest;
}

bool isInsideFolder(const QString &path, QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return path.startsWith(folder) || path + QLatin1Char('/') == folder;
}

// A FIFO, socket or device: opening one may wait for ever, so it is never a course file.
bool isSpecialFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

void refuse(const QString &path, const QString &why)
{
    logDebug(lcPlatform(), QStringLiteral("CourseFiles"), QStringLiteral("resolve"),
             QStringLiteral("refused %1: %2").arg(path, why));
}

} // namespace

CourseFiles::CourseFiles(const QString &baseFolder, const QString &absoluteCoursePath)
    : _base(folderUrl(baseFolder))
    , _absoluteCoursePath(absoluteCoursePath)
{ }

CourseFiles CourseFiles::current()
{
    QMutexLocker lock(&currentLock());
    return currentFiles();
}

void CourseFiles::setCurrent(const CourseFiles &files)
{
    QMutexLocker lock(&currentLock());
    currentFiles() = files;
}

void CourseFiles::setAbsoluteCoursePath(const QString &path)
{
    _absoluteCoursePath = path;
}

QUrl CourseFiles::root() const
{
    QString prefix = _absoluteCoursePath;
    prefix.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (prefix.isEmpty())
        return _base;
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    if (hasScheme(prefix))
        return folderUrl(prefix);
    if (prefix.startsWith(QLatin1Char('/')) && (_base.isEmpty() || _base.isLocalFile()))
        return QUrl::fromLocalFile(prefix);
    if (_base.isEmpty())
        return {};
    return _base.resolved(QUrl(prefix));
}

bool CourseFiles::isRemote() const
{
    const QString scheme = root().scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool CourseFiles::contains(const QUrl &url) const
{
    const QUrl folder = root();
    if (folder.isEmpty() || !url.isValid())
        return false;
    if (url.scheme().compare(folder.scheme(), Qt::CaseInsensitive) != 0
        || url.host().compare(folder.host(), Qt::CaseInsensitive) != 0
        || url.port() != folder.port())
        return false;
    const QString path = cleanPath(url);
    if (!isInsideFolder(path, cleanPath(folder)))
        return false;
    if (!url.isLocalFile())
        return true;
    // The written path stays inside; so must the one the links inside the folder lead to.
    const QString real = resolvedLocalPath(path);
    const QString realFolder = resolvedLocalPath(cleanPath(folder));
    return !real.isEmpty() && !realFolder.isEmpty() && isInsideFolder(real, realFolder)
        && !isSpecialFile(path);
}

bool CourseFiles::isMovieName(const QString &path)
{
    return path.endsWith(QLatin1String(".swf"), Qt::CaseInsensitive);
}

QString CourseFiles::movieFileName(const QString &path)
{
    return isMovieName(path) ? path.chopped(4) + QStringLiteral(".qml") : path;
}

std::optional<QUrl> CourseFiles::resolve(const QString &given) const
{
    const QUrl folder = root();
    if (folder.isEmpty()) {
        refuse(given, QStringLiteral("no course folder is set"));
        return std::nullopt;
    }
    QString path = given.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));

    QUrl url;
    if (hasScheme(path)) {
        url = QUrl(path);
        url.setPath(movieFileName(url.path(QUrl::FullyDecoded)), QUrl::DecodedMode);
    } else if (path.startsWith(QLatin1Char('/')) && folder.isLocalFile()) {
        url = QUrl::fromLocalFile(movieFileName(path));
    } else {
        // A course path is a file name: "#", "?" and "%" are part of it, nothing is decoded.
        QUrl relative;
        relative.setPath(movieFileName(path), QUrl::DecodedMode);
        url = folder.resolved(relative);
    }

    if (url.isValid() && url.isLocalFile() && isSpecialFile(url.toLocalFile())) {
        refuse(given, QStringLiteral("not a regular file"));
        return std::nullopt;
    }
    if (!url.isValid() || !contains(url)) {
        refuse(given, QStringLiteral("outside the course folder"));
        return std::nullopt;
    }
    // The address the file system or the server sees, with dot segments worked out.
    if (url.isLocalFile())
        url = QUrl::fromLocalFile(QDir::cleanPath(url.toLocalFile()));
    return url;
}

} // namespace platform
