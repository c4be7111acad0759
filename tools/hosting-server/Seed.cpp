#include "Seed.h"
#include "Database.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace hosting {

namespace {

constexpr qint64 MAX_SEED_BYTES = 16 << 20;

// Project paths are plain folder names, one or more: they become addresses.
bool isProjectPath(const QString &path)
{
    static const QRegularExpression segment(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
    const QStringList segments = path.split(QLatin1Char('/'));
    for (const QString &part : segments) {
        if (!segment.match(part).hasMatch() || part == u"api")
            return false;
    }
    return !segments.isEmpty();
}

} // namespace

QString seed(Database &database, const QString &file, int hashIterations)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(file, input.errorString());
    if (input.size() > MAX_SEED_BYTES)
        return QStringLiteral("%1 is larger than 16 MiB").arg(file);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(input.read(MAX_SEED_BYTES), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return QStringLiteral("%1 (offset %2): %3")
            .arg(file)
            .arg(parseError.offset)
            .arg(parseError.errorString());
    const QJsonValue projects = document.object().value(QStringLiteral("projects"));
    if (!projects.isArray())
        return QStringLiteral("%1: expected {\"projects\": [...]}").arg(file);

    // Everything is checked first, so that a bad entry leaves the database as it was.
    for (const QJsonValue &project : projects.toArray()) {
        const QJsonObject entry = project.toObject();
        const QString path = entry.value(QStringLiteral("path")).toString();
        if (!isProjectPath(path))
            return QStringLiteral("%1: \"%2\" is no project path (folder names of letters, "
                                  "digits, '.', '_' and '-')")
                .arg(file, path);
        for (const QJsonValue &course : entry.value(QStringLiteral("courses")).toArray()) {
            if (course.toObject().value(QStringLiteral("id")).toString().isEmpty())
                return QStringLiteral("%1: a course of %2 has no id").arg(file, path);
        }
        for (const QJsonValue &user : entry.value(QStringLiteral("users")).toArray()) {
            const QJsonObject u = user.toObject();
            if (u.value(QStringLiteral("name")).toString().isEmpty()
                || !u.value(QStringLiteral("password")).isString())
                return QStringLiteral("%1: a learner of %2 lacks a name or a password")
                    .arg(file, path);
            // The rule the change-password page holds learners to holds for the seed too.
            if (u.value(QStringLiteral("password")).toString().size() < PasswordHash::MIN_LENGTH)
                return QStringLiteral("%1: the password of %2 in %3 is shorter than %4 characters")
                    .arg(file, u.value(QStringLiteral("name")).toString(), path)
                    .arg(PasswordHash::MIN_LENGTH);
        }
    }

    for (const QJsonValue &project : projects.toArray()) {
        const QJsonObject entry = project.toObject();
        const QString path = entry.value(QStringLiteral("path")).toString();
        if (!database.addProject(path))
            return database.error();
        int position = 0;
        for (const QJsonValue &course : entry.value(QStringLiteral("courses")).toArray()) {
            const QJsonObject c = course.toObject();
            const QString id = c.value(QStringLiteral("id")).toString();
            if (!database.addCourse(path, {id, c.value(QStringLiteral("name")).toString(id)},
                                    position++))
                return database.error();
        }
        for (const QJsonValue &user : entry.value(QStringLiteral("users")).toArray()) {
            const QJsonObject u = user.toObject();
            const QString name = u.value(QStringLiteral("name")).toString();
            if (!database.addUser(path, name, u.value(QStringLiteral("email")).toString(),
                                  PasswordHash::make(u.value(QStringLiteral("password")).toString(),
                                                     hashIterations),
                                  u.value(QStringLiteral("changePassword")).toBool()))
                return database.error();
        }
    }
    return {};
}

} // namespace hosting
