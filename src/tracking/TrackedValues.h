#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace tracking {

// What the server back-end keeps for one learner and course: the values of the data elements,
// the dirty flag, and the course variables in two parts. `unsentVariables` are changes the
// server has not received ("cmi__vars__", emptied by a successful commit); `serverVariables`
// are the values the server is known to hold, kept so that a course started offline still
// reads its variables instead of the defaults.
struct TrackedValues
{
    // A data element's key in the store and its field in a send: each "." written "__".
    static QString fieldName(const QString &elementName);
    static inline const QString CHANGED = QStringLiteral("changed");
    static inline const QString SERVER_VARIABLES = QStringLiteral("server__cmi__vars__");
    static inline const QString SERVER_SCORE = QStringLiteral("server__cmi__core__score__raw");
    static inline const QString SERVER_STATUS = QStringLiteral("server__cmi__core__lesson_status");
    static inline const QString OWNER = QStringLiteral("owner");

    bool changed = false;
    std::optional<QString> lessonLocation;
    std::optional<QString> newLessonLocation;
    std::optional<QString> lessonStatus;
    qint32 score = 0;
    QVariantMap unsentVariables; // name to number (text for NaN and the infinities)
    QVariantMap serverVariables;
    // The score the server holds for the learner, when it has told or been sent one.
    std::optional<qint32> serverScore;
    // The lesson status the server holds, when a fetch has named one or a commit delivered one;
    // `lessonStatus` is only the status still to be sent.
    std::optional<QString> serverLessonStatus;
    // The learner the server named for these values (its "cmi.core.student_id"); empty until a
    // fetch has named one.
    QString owner;

    // NaN when the variable has no value; an unsent value wins over the server's.
    double variable(const QString &name) const;
    // Both parts together, unsent values winning, as numbers.
    QVariantMap variables() const;
    // Keeps value as an unsent change.
    void setUnsentVariable(const QString &name, double value);
    // Stores a number so that the JSON store keeps it exactly (NaN and the infinities as text).
    static QVariant storedNumber(double value);
    // A score as stored or sent, its fraction dropped; absent for what is not a number in range.
    static std::optional<qint32> wholeScore(const QVariant &value);

    // Whether anything is left that a send would carry besides the two locations.
    bool hasUnsentExtras() const;

    static TrackedValues fromMap(const QVariantMap &map);
    QVariantMap toMap() const;

    bool operator==(const TrackedValues &other) const = default;
};

} // namespace tracking
