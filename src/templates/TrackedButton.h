#pragma once

#include <QDateTime>
#include <QStringList>

namespace templates {

// The instance name of a tracked button of a content movie, which says what the button reports
// to the tracking facade: label_id_response_field_result_weighting. The parts are split at every
// "_": the label to jump to, the interaction id, the response ("text" for a fill-in answer), the
// name of an input field or a literal value, the result and the weighting. Parts beyond the
// sixth are ignored; missing ones read "undefined".
class TrackedButton
{
public:
    static constexpr auto UNDEFINED = "undefined";

    explicit TrackedButton(const QString &name);

    QString part(int index) const;
    QString label() const { return part(0); }
    QString id() const { return part(1); }
    QString response() const { return part(2); }
    // An input field's name, or the value itself when the movie has no such field.
    QString field() const { return part(3); }
    QString result() const { return part(4); }
    QString weighting() const { return part(5); }
    // "fill-in" for the response "text", otherwise "true-false".
    QString interactionType() const;

    // The nine fields of the interaction record: report time, id, "null", type, response,
    // answer (field 6), result, weighting and the time on task since begin. A ";" in any of
    // them becomes a comma, so that the record keeps its nine fields.
    QStringList record(const QString &answer, const QDateTime &now, const QDateTime &begin) const;

    // What an input field's answer is prefixed with: "[HH:MM DD/MM/YYYY]" in local time.
    static QString stamp(const QDateTime &time);

private:
    QStringList _parts;
};

} // namespace templates
