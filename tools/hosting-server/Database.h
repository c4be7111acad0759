#pragma once

#include "PasswordHash.h"

#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace hosting {

// The server's SQLite file: projects, their courses and learners, sessions, and each learner's
// tracked elements per course. Every write is one transaction, committed before the answer
// goes out, so a server killed right after answering has kept what it said it kept.
class Database
{
public:
    struct User
    {
        qint64 id = 0;
        QString name;
        bool mustChangePassword = false;
    };
    struct Course
    {
        QString id;
        QString name;
    };
    // Element name ("cmi.core.lesson_location") to its stored text.
    using Elements = QMap<QString, QString>;

    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens (creating when missing) the file and its tables; false with error() on failure.
    bool open(const QString &path);
    QString error() const { return _error; }

    bool hasProject(const QString &project) const;
    bool addProject(const QString &project);
    bool addCourse(const QString &project, const Course &course, int position);
    // Adds the learner unless the project has one of that name; an existing one is kept as it is.
    bool addUser(const QString &project, const QString &name, const QString &email,
                 const PasswordHash &password, bool mustChangePassword);

    // The learners whose name or e-mail (either case) is login, with their password hashes:
    // the password is checked apart (off the event loop's thread).
    struct Candidate
    {
        User user;
        PasswordHash password;
    };
    QList<Candidate> loginCandidates(const QString &project, const QString &login) const;
    bool setPassword(qint64 userId, const PasswordHash &password);
    // The learner of that name in the project, if any.
    std::optional<qint64> userId(const QString &project, const QString &name) const;
    bool checkPassword(qint64 userId, const QString &password) const;

    // A new session for the learner; its id is random and long enough not to be guessed.
    std::optional<QString> createSession(qint64 userId);
    // The learner of a live session of the project: used within idleSeconds, and made within
    // lifetimeSeconds. An expired one is deleted.
    std::optional<User> sessionUser(const QString &project, const QString &sid, qint64 idleSeconds,
                                    qint64 lifetimeSeconds);
    // Deletes every expired session; the number deleted, or -1 on failure.
    int purgeSessions(qint64 idleSeconds, qint64 lifetimeSeconds);
    // Ends the learner's sessions but keepSid (after a password change).
    bool endOtherSessions(qint64 userId, const QString &keepSid);

    QList<Course> courses(const QString &project) const;
    bool hasCourse(const QString &project, const QString &courseId) const;

    Elements elements(qint64 userId, const QString &project, const QString &courseId) const;
    // Writes the elements in one transaction (an empty value deletes the element).
    bool storeElements(qint64 userId, const QString &project, const QString &courseId,
                       const Elements &elements);

private:
    bool exec(const QString &sql, const QVariantList &values = {});
    QSqlDatabase database() const;

    QString _connection;
    QString _error;
};

} // namespace hosting
