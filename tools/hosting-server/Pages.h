#pragma once

#include <QByteArray>
#include <QString>

namespace hosting {

// The server's few browser pages: plain HTML, every text put in escaped.
namespace Pages {

QByteArray login(const QString &project);
QByteArray home();
QByteArray forgot(const QString &message = {});
// The form posts back to action (which carries the session).
QByteArray changePassword(const QString &action, const QString &message = {});
QByteArray passwordChanged();
// The web player's page of a course (an empty name: no such course).
QByteArray webPlayer(const QString &courseName);

} // namespace Pages

} // namespace hosting
