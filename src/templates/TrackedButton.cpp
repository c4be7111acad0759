#include "templates/TrackedButton.h"

#include "tracking/SCORM.h"

namespace templates {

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
            id(),
            QStringLiteral("null"),
            interactionType(),
            response(),
            answer,
            result(),
            weighting(),
            SCORM::getFormattedTime(onTask, true)};
}

QString TrackedButton::stamp(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("'['HH:mm dd/MM/yyyy']'"));
}

} // namespace templates
