#include "templates/TrackedButton.h"

#include "tracking/SCORM.h"

namespace templates {

namespace {

// ";" separates the record's fields: one in a field would shift those after it, so it travels
// as a comma, as it does in the learner's own text.
QString fieldText(QString text)
{
    return text.replace(QLatin1Char(';'), QLatin1Char(','));
}

} // namespace

TrackedButton::TrackedButton(const QString &name)
    : _parts(name.split(QLatin1Char('_')))
{ }

QString TrackedButton::part(int index) const
{
    return index >= 0 && index < 6 && index < _parts.size() ? _parts.at(index)
                                                            : QLatin1String(UNDEFINED);
}

QString TrackedButton::interactionType() const
{
    return response() == u"text" ? QStringLiteral("fill-in") : QStringLiteral("true-false");
}

QStringList TrackedButton::record(const QString &answer, const QDateTime &now,
                                  const QDateTime &begin) const
{
    using tracking::SCORM;
    const qint64 onTask = begin.isValid() ? begin.msecsTo(now) : 0;
    return {SCORM::getFormattedTime(now.toMSecsSinceEpoch(), false),
            fieldText(id()),
            QStringLiteral("null"),
            interactionType(),
            fieldText(response()),
            fieldText(answer),
            fieldText(result()),
            fieldText(weighting()),
            SCORM::getFormattedTime(onTask, true)};
}

QString TrackedButton::stamp(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("'['HH:mm dd/MM/yyyy']'"));
}

} // namespace templates
