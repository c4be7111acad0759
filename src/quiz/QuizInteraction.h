#pragma once

#include <QList>
#include <QStringList>

namespace quiz {

class QuizQuestionData;

// The interaction records a question is reported to tracking with when the learner leaves it,
// each the nine fields the tracking facade joins: exit time, question id, "null", type, two
// responses, result, score and the time since tracking began.
class QuizInteraction
{
public:
    QuizInteraction() = delete;

    static constexpr auto FILL_IN = "fill-in";
    static constexpr auto TRUE_FALSE = "true-false";

    // A choice question gives one "true-false" record, also when it was left unanswered (then
    // "wrong"), and a "fill-in" record of its comment after it when the learner wrote one. A
    // free-text question gives one "fill-in" record of its comment, or none without one.
    // chosen: which answers the learner chose, in answer order. nowMs: the time of day in
    // milliseconds since 1970; elapsedMs: milliseconds since tracking began.
    static QList<QStringList> records(const QuizQuestionData &question, const QList<bool> &chosen,
                                      qint64 nowMs, qint64 elapsedMs);

    // The score of the last chosen answer in answer order, as a number; empty when none.
    static QString score(const QuizQuestionData &question, const QList<bool> &chosen);
};

} // namespace quiz
