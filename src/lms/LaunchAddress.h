#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace lms {

// What the launcher page hands the room when the learner opens the course from the LMS:
//   lectern-room:open?page=ws://127.0.0.1:PORT&token=T&origin=https://lms.example.com
//                     &learner=ID&course=ADDRESS
// `page` is where the room listens for the page (loopback only), `token` the one-time key the
// page proves itself with, `origin` the page's origin, `learner` the LMS's id of the learner,
// `course` the address of the package's course folder (which names the course on the LMS).
struct LaunchAddress
{
    static inline const QString SCHEME = QStringLiteral("lectern-room");

    QUrl page;
    QString token;
    QString origin;
    QString learner;
    QUrl course;

    // The launch address read, or nullopt with *error set. The page must be a ws: address on
    // 127.0.0.1 (or [::1]) with a port, the token at least 16 characters, the origin an http(s)
    // origin, the course (when given) an http(s) address.
    static std::optional<LaunchAddress> parse(const QString &address, QString *error);
    // Checks a set of values given one by one (the room's --page options).
    bool check(QString *error) const;
    QString toString() const;
};

} // namespace lms
