#include "tracking/TrackedValues.h"
#include "tracking/SCORMBase.h"
#include "tracking/conversions.h"

#include <cmath>
#include <limits>

namespace tracking {

namespace {

std::optional<QString> textAt(const QVariantMap &map, const QString &key)
{
    const auto it = map.constFind(key);
    if (it == map.constEnd() || !it->isValid() || it->isNull())
        return std::nullopt;
    return it->toString();
}

void putText(QVariantMap &map, const QString &key, const std::optional<QString> &value)
{
    if (value)
        map.insert(key, *value);
}

} // namespace

QString TrackedValues::fieldName(const QString &elementName)
{
    QString name = elementName;
    return name.replace(QLatin1Char('.'), QStringLiteral("__"));
}

double TrackedValues::variable(const QString &name) const
{
    if (const auto it = unsentVariables.constFind(name); it != unsentVariables.constEnd())
        return toNumber(*it);
    if (const auto it = serverVariables.constFind(name); it != serverVariables.constEnd())
        return toNumber(*it);
    return std::numeric_limits<double>::quiet_NaN();
}

QVariantMap TrackedValues::variables() const
{
    QVariantMap all;
    for (auto it = serverVariables.cbegin(); it != serverVariables.cend(); ++it)
        all.insert(it.key(), toNumber(it.value()));
    for (auto it = unsentVariables.cbegin(); it != unsentVariables.cend(); ++it)
        all.insert(it.key(), toNumber(it.value()));
    return all;
}

void TrackedValues::setUnsentVariable(const QString &name, double value)
{
    unsentVariables.insert(name, storedNumber(value));
}

QVariant TrackedValues::storedNumber(double value)
{
    return std::isfinite(value) ? QVariant(value) : QVariant(formatNumber(value));
}

std::optional<qint32> TrackedValues::wholeScore(const QVariant &value)
{
    const double score = toNumber(value);
    if (!std::isfinite(score) || std::fabs(score) > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(score);
}

bool TrackedValues::hasUnsentExtras() const
{
    return (lessonStatus && !lessonStatus->isEmpty()) || score != 0 || !unsentVariables.isEmpty();
}

TrackedValues TrackedValues::fromMap(const QVariantMap &map)
{
    TrackedValues values;
    values.changed = map.value(CHANGED).toBool();
    values.lessonLocation = textAt(map, fieldName(SCORMBase::LESSON_LOCATION));
    values.newLessonLocation = textAt(map, fieldName(SCORMBase::LESSON_LOCATION_NEW));
    values.lessonStatus = textAt(map, fieldName(SCORMBase::LESSON_STATUS));
    // A hand-edited score that is not a whole number reads 0, as an absent one does.
    values.score = wholeScore(map.value(fieldName(SCORMBase::SCORE))).value_or(0);
    values.unsentVariables = map.value(fieldName(SCORMBase::VARS_NS)).toMap();
    values.serverVariables = map.value(SERVER_VARIABLES).toMap();
    if (map.contains(SERVER_SCORE))
        values.serverScore = wholeScore(map.value(SERVER_SCORE));
    values.serverLessonStatus = textAt(map, SERVER_STATUS);
    values.owner = map.value(OWNER).toString();
    return values;
}

QVariantMap TrackedValues::toMap() const
{
    QVariantMap map;
    map.insert(CHANGED, changed);
    putText(map, fieldName(SCORMBase::LESSON_LOCATION), lessonLocation);
    putText(map, fieldName(SCORMBase::LESSON_LOCATION_NEW), newLessonLocation);
    putText(map, fieldName(SCORMBase::LESSON_STATUS), lessonStatus);
    map.insert(fieldName(SCORMBase::SCORE), score);
    if (!unsentVariables.isEmpty())
        map.insert(fieldName(SCORMBase::VARS_NS), unsentVariables);
    if (!serverVariables.isEmpty())
        map.insert(SERVER_VARIABLES, serverVariables);
    if (serverScore)
        map.insert(SERVER_SCORE, *serverScore);
    putText(map, SERVER_STATUS, serverLessonStatus);
    if (!owner.isEmpty())
        map.insert(OWNER, owner);
    return map;
}

} // namespace tracking
