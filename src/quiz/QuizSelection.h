#pragma once

#include "quiz/QuizQuestionData.h"
#include "quiz/QuizShuffle.h"

#include <QList>

#include <memory>

namespace quiz {

class QuizDefinition;
class QuizSettingsData;

using QuestionRecords = QList<std::shared_ptr<QuizQuestionData>>;

// Which questions of a definition are asked, and in what order.
class QuizSelection
{
public:
    QuizSelection() = delete;

    // Records of the counted questions whose type is the quiz type, in document order.
    static QuestionRecords matching(const QuizDefinition &definition, const QString &typeString);
    // The questions to ask: shuffled when the settings say so, then only the first
    // `number_questions_used` of them when that is above 0.
    static QuestionRecords askingOrder(QuestionRecords questions, const QuizSettingsData &settings,
                                       const QuizShuffle::Random &random);
};

} // namespace quiz
