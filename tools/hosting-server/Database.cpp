#include "Database.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace hosting {

namespace {

const char *const SCHEMA[] = {
    "PRAGMA foreign_keys = ON",
    "CREATE TABLE IF NOT EXISTS projects (path TEXT PRIMARY KEY)",
    "CREATE TABLE IF NOT EXISTS courses (project TEXT NOT NULL REFERENCES projects(path),"
    " id TEXT NOT NULL, name TEXT NOT NULL, position INTEGER NOT NULL,"
    " PRIMARY KEY (project, id))",
    "CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY,"
    " project TEXT NOT NULL REFERENCES projects(path), name TEXT NOT NULL, email TEXT NOT NULL,"
    " salt BLOB NOT NULL, hash BLOB NOT NULL, iterations INTEGER NOT NULL,"
    " must_change INTEGER NOT NULL DEFAULT 0, UNIQUE (project, name))",
    "CREATE TABLE IF NOT EXISTS sessions (sid TEXT PRIMARY KEY,"
    " user_id INTEGER NOT NULL REFERENCES users(id), last_used INTEGER NOT NULL,"
    " created INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS elements (user_id INTEGER NOT NULL REFERENCES users(id),"
    " project TEXT NOT NULL, course TEXT NOT NULL, name TEXT NOT NULL, value TEXT NOT NULL,"
    " PRIMARY KEY (user_id, project, course, name))",
};

qint64 nowSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

// Sessions are kept by a hash of their id: a copy of the file opens no learner's session.
QString sessionKey(const QString &sid)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(sid.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

Database::Database()
    : _connection(QStringLiteral("hosting-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{ }

Database::~Database()
{
    {
        QSqlDatabase db = QSqlDatabase::database(_connection, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(_connection);
}

QSqlDatabase Database::database() const
{
    return QSqlDatabase::database(_connection, false);
}

bool Database::open(const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), _connection);
    db.setDatabaseName(path);
    if (!db.open()) {
        _error = db.lastError().text();
        return false;
    }
    for (const char *statement : SCHEMA) {
        if (!exec(QString::fromLatin1(statement)))
            return false;
    }
    // Files made before sessions had a birth time: they count from their last use.
    QSqlQuery columns(QStringLiteral("PRAGMA table_info(sessions)"), database());
    bool hasCreated = false;
    while (columns.next())
        hasCreated = hasCreated || columns.value(1).toString() == u"created";
    if (!hasCreated
        && !exec(
            QStringLiteral("ALTER TABLE sessions ADD COLUMN created INTEGER NOT NULL DEFAULT 0")))
        return false;
    return exec(QStringLiteral("UPDATE sessions SET created = last_used WHERE created = 0"));
}

bool Database::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(database());
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        _error = query.lastError().text();
        return false;
    }
    return true;
}

bool Database::hasProject(const QString &project) const
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT 1 FROM projects WHERE path = ?"));
    query.addBindValue(project);
    return query.exec() && query.next();
}

bool Database::addProject(const QString &project)
{
    return exec(QStringLiteral("INSERT OR IGNORE INTO projects (path) VALUES (?)"), {project});
}

bool Database::addCourse(const QString &project, const Course &course, int position)
{
    return exec(
        QStringLiteral("INSERT INTO courses (project, id, name, position) VALUES (?, ?, ?, ?)"
                       " ON CONFLICT (project, id) DO UPDATE SET name = excluded.name,"
                       " position = excluded.position"),
        {project, course.id, course.name, position});
}

bool Database::addUser(const QString &project, const QString &name, const QString &email,
                       const PasswordHash &password, bool mustChangePassword)
{
    return exec(QStringLiteral("INSERT OR IGNORE INTO users"
                               " (project, name, email, salt, hash, iterations, must_change)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {project, name, email, password.salt, password.hash, password.iterations,
                 mustChangePassword ? 1 : 0});
}

QList<Database::Candidate> Database::loginCandidates(const QString &project,
                                                     const QString &login) const
{
    QList<Candidate> candidates;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT id, name, salt, hash, iterations, must_change FROM users"
                                 " WHERE project = ? AND (lower(name) = ? OR lower(email) = ?)"));
    const QString folded = login.trimmed().toLower();
    query.addBindValue(project);
    query.addBindValue(folded);
    query.addBindValue(folded);
    if (!query.exec())
        return candidates;
    while (query.next())
        candidates.append(
            {User {query.value(0).toLongLong(), query.value(1).toString(), query.value(5).toBool()},
             PasswordHash {query.value(2).toByteArray(), query.value(3).toByteArray(),
                           query.value(4).toInt()}});
    return candidates;
}

bool Database::checkPassword(qint64 userId, const QString &password) const
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT salt, hash, iterations FROM users WHERE id = ?"));
    query.addBindValue(userId);
    if (!query.exec() || !query.next())
        return false;
    const PasswordHash stored {query.value(0).toByteArray(), query.value(1).toByteArray(),
                               query.value(2).toInt()};
    return stored.matches(password);
}

std::optional<qint64> Database::userId(const QString &project, const QString &name) const
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT id FROM users WHERE project = ? AND name = ?"));
    query.addBindValue(project);
    query.addBindValue(name);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

bool Database::setPassword(qint64 userId, const PasswordHash &password)
{
    return exec(
        QStringLiteral("UPDATE users SET salt = ?, hash = ?, iterations = ?, must_change = 0"
                       " WHERE id = ?"),
        {password.salt, password.hash, password.iterations, userId});
}

std::optional<QString> Database::createSession(qint64 userId)
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    const QString sid = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(words), sizeof(words)).toHex());
    const qint64 now = nowSeconds();
    if (!exec(QStringLiteral(
                  "INSERT INTO sessions (sid, user_id, last_used, created) VALUES (?, ?, ?, ?)"),
              {sessionKey(sid), userId, now, now}))
        return std::nullopt;
    return sid;
}

std::optional<Database::User> Database::sessionUser(const QString &project, const QString &sid,
                                                    qint64 idleSeconds, qint64 lifetimeSeconds)
{
    if (sid.isEmpty())
        return std::nullopt;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT users.id, users.name, users.must_change,"
                                 " sessions.last_used, sessions.created FROM sessions"
                                 " JOIN users ON users.id = sessions.user_id"
                                 " WHERE sessions.sid = ? AND users.project = ?"));
    const QString key = sessionKey(sid);
    query.addBindValue(key);
    query.addBindValue(project);
    if (!query.exec() || !query.next())
        return std::nullopt;
    const qint64 now = nowSeconds();
    if (now - query.value(3).toLongLong() >= idleSeconds
        || now - query.value(4).toLongLong() >= lifetimeSeconds) {
        exec(QStringLiteral("DELETE FROM sessions WHERE sid = ?"), {key});
        return std::nullopt;
    }
    const User user {query.value(0).toLongLong(), query.value(1).toString(),
                     query.value(2).toBool()};
    exec(QStringLiteral("UPDATE sessions SET last_used = ? WHERE sid = ?"), {now, key});
    return user;
}

int Database::purgeSessions(qint64 idleSeconds, qint64 lifetimeSeconds)
{
    const qint64 now = nowSeconds();
    QSqlQuery query(database());
    query.prepare(QStringLiteral("DELETE FROM sessions WHERE last_used <= ? OR created <= ?"));
    query.addBindValue(now - idleSeconds);
    query.addBindValue(now - lifetimeSeconds);
    if (!query.exec()) {
        _error = query.lastError().text();
        return -1;
    }
    return query.numRowsAffected();
}

bool Database::endOtherSessions(qint64 userId, const QString &keepSid)
{
    return exec(QStringLiteral("DELETE FROM sessions WHERE user_id = ? AND sid != ?"),
                {userId, sessionKey(keepSid)});
}

QList<Database::Course> Database::courses(const QString &project) const
{
    QList<Course> list;
    QSqlQuery query(database());
    query.prepare(
        QStringLiteral("SELECT id, name FROM courses WHERE project = ? ORDER BY position, id"));
    query.addBindValue(project);
    if (query.exec()) {
        while (query.next())
            list.append({query.value(0).toString(), query.value(1).toString()});
    }
    return list;
}

bool Database::hasCourse(const QString &project, const QString &courseId) const
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT 1 FROM courses WHERE project = ? AND id = ?"));
    query.addBindValue(project);
    query.addBindValue(courseId);
    return query.exec() && query.next();
}

Database::Elements Database::elements(qint64 userId, const QString &project,
                                      const QString &courseId) const
{
    Elements result;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT name, value FROM elements"
                                 " WHERE user_id = ? AND project = ? AND course = ?"));
    query.addBindValue(userId);
    query.addBindValue(project);
    query.addBindValue(courseId);
    if (query.exec()) {
        while (query.next())
            result.insert(query.value(0).toString(), query.value(1).toString());
    }
    return result;
}

bool Database::storeElements(qint64 userId, const QString &project, const QString &courseId,
                             const Elements &elements)
{
    QSqlDatabase db = database();
    if (!db.transaction()) {
        _error = db.lastError().text();
        return false;
    }
    for (auto it = elements.cbegin(); it != elements.cend(); ++it) {
        const bool ok = it.value().isEmpty()
            ? exec(QStringLiteral("DELETE FROM elements WHERE user_id = ? AND project = ?"
                                  " AND course = ? AND name = ?"),
                   {userId, project, courseId, it.key()})
            : exec(QStringLiteral("INSERT INTO elements (user_id, project, course, name, value)"
                                  " VALUES (?, ?, ?, ?, ?) ON CONFLICT (user_id, project, course,"
                                  " name) DO UPDATE SET value = excluded.value"),
                   {userId, project, courseId, it.key(), it.value()});
        if (!ok) {
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        _error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

} // namespace hosting
