#pragma once

#include <QString>
#include <QUrl>

namespace shell {

// The server addresses of the app, built from the project URL. The session id travels in the
// query parameter PHPSESSID, percent-encoded, so that one holding "&" or "#" cannot change the
// address it is put in.
namespace Addresses {

inline constexpr auto SESSION_NAME = "PHPSESSID";
inline constexpr auto API_PATH = "/api/index.php";

// baseUrl, "/", path; then, when sessionId is not empty, "&" when the text so far holds a "?"
// (else "?"), "PHPSESSID=" and the encoded session id.
QString projectUrl(const QString &path, const QString &baseUrl, const QString &sessionId = {});
// The project's API address: projectUrl followed by "/api/index.php".
QString apiUrl(const QString &projectUrl);
QString loginUrl(const QString &projectUrl);
QString coursesUrl(const QString &projectUrl, const QString &sessionId);
QString scormUrl(const QString &projectUrl, const QString &courseId, const QString &sessionId);
QString changePasswordUrl(const QString &projectUrl, const QString &sessionId);
QString forgotPasswordUrl(const QString &projectUrl);
// The hosting server's web player of course X; it carries no session.
QString webAccessUrl(const QString &projectUrl, const QString &courseId);

// Whether a password may be sent to this address: https, or http to this machine (loopback).
bool isSafeForPasswords(const QUrl &url);

} // namespace Addresses

} // namespace shell
