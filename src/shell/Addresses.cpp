/*
 * Joins address text by plain concatenation and decides which addresses may take a password. The
 * API addresses nest: apiUrl() makes the base that projectUrl() then extends with a path and
 * perhaps the session. No state is kept, and a "/" goes between base and path without a look at
 * either, so bases come without a trailing slash.
 */
#include "shell/Addresses.h"

#include <QHostAddress>

namespace shell::Addresses {

QString projectUrl(const QString &path, const QString &baseUrl, const QString &sessionId)
{
    QString address = baseUrl + u'/' + path;
    if (!sessionId.isEmpty()) {
        // The whole text is searched, so a "?" in the base counts too: path "a?x=1" gets
        // "&PHPSESSID=...", path "a" gets "?PHPSESSID=...".
        address += address.contains(u'?') ? u'&' : u'?';
        address += QLatin1String(SESSION_NAME) + u'='
            + QString::fromLatin1(QUrl::toPercentEncoding(sessionId));
    }
    return address;
}

QString apiUrl(const QString &projectUrl)
{
    return projectUrl + QLatin1String(API_PATH);
}

QString loginUrl(const QString &project)
{
    return projectUrl(QStringLiteral("auth"), apiUrl(project));
}

QString coursesUrl(const QString &project, const QString &sessionId)
{
    return projectUrl(QStringLiteral("mycourses"), apiUrl(project), sessionId);
}

QString scormUrl(const QString &project, const QString &courseId, const QString &sessionId)
{
    return projectUrl(QStringLiteral("scorm/") + courseId, apiUrl(project), sessionId);
}

QString changePasswordUrl(const QString &project, const QString &sessionId)
{
    return projectUrl(QStringLiteral("changepassword.php"), project, sessionId);
}

QString forgotPasswordUrl(const QString &project)
{
    return projectUrl(QStringLiteral("forgot.php"), project);
}

QString webAccessUrl(const QString &project, const QString &courseId)
{
    const QString id = QString::fromLatin1(QUrl::toPercentEncoding(courseId));
    return project + QStringLiteral("/scorm/play_scorm.php?a=") + id + QStringLiteral("&scoid=")
        + id;
}

bool isSafeForPasswords(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme != u"http")
        return false;
    const QString host = url.host();
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace shell::Addresses
