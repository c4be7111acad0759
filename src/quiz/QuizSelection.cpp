#include "quiz/QuizSelection.h"

#include "course/values.h"
#include "quiz/QuizDefinition.h"
#include "quiz/QuizSettingsData.h"

namespace quiz {

QuestionRecords QuizSelection::matching(const QuizDefinition &definition, const QString &typeString)
{
    QuestionRecords records;
    if (typeString.isEmpty())
        return records;
    const QByteArray type = typeString.toUtf8();
    for (const pugi::xml_node &element : QuizQuestionData::countedQuestions(definition.root())) {
        // Compared before reading: a definition of many questions of the other type costs little.
        if (course::values::view(element.attribute("QuestionType")) == type.constData())
            records.append(std::make_shared<QuizQuestionData>(element));
    }
    return records;
}

QuestionRecords QuizSelection::askingOrder(QuestionRecords questions,
                                           const QuizSettingsData &settings,
                                           const QuizShuffle::Random &random)
{
    if (settings.random)
        questions = QuizShuffle::shuffle(std::move(questions), random);
    if (settings.numberQuestionsUsed > 0 && settings.numberQuestionsUsed < questions.size())
        questions.resize(settings.numberQuestionsUsed);
    return questions;
}

} // namespace quiz
