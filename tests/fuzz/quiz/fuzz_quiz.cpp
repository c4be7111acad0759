// Feeds arbitrary bytes to the quiz definition reader, as a quiz file and as a quiz screen that
// holds its settings and questions, and runs what the quiz does with them: selection, asking
// order, every answer chosen, the interaction records, the result, and the course makers' check.
#include "QuizCheck.h"

#include "quiz/ChoiceEvaluation.h"
#include "quiz/QuizDefinition.h"
#include "quiz/QuizInteraction.h"
#include "quiz/QuizQuestionData.h"
#include "quiz/QuizResult.h"
#include "quiz/QuizSelection.h"
#include "quiz/QuizSettingsData.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Chooses the answers of a question from the last one back, as a learner might.
int answer(const quiz::QuizQuestionData &question, bool showAnswers)
{
    QList<bool> correct;
    for (const quiz::QuizAnswerData &answer : question.answers)
        correct.append(answer.correct);
    quiz::ChoiceEvaluation evaluation(correct);
    QList<bool> chosen(correct.size(), false);
    for (int index = int(correct.size()) - 1; index >= 0 && !evaluation.isComplete(); --index) {
        require(evaluation.choose(index));
        require(!evaluation.choose(index));
        chosen[index] = true;
        (void)evaluation.mark(index, showAnswers);
    }
    require(evaluation.chosenCount() <= evaluation.answerCount());
    require(evaluation.correctCount() <= evaluation.totalCorrect());
    require(!evaluation.choose(-1) && !evaluation.choose(evaluation.answerCount()));
    (void)quiz::QuizInteraction::records(question, chosen, 0, 0);
    (void)quiz::QuizInteraction::score(question, chosen);
    return evaluation.isCorrect() ? 1 : 0;
}

// firstLine: 1 for a definition read from bytes, whose elements all have a line; else 0.
void ask(const quiz::QuizDefinition &definition, const quiz::QuizSettingsData &settings,
         int firstLine)
{
    for (const pugi::xml_node &element :
         quiz::QuizQuestionData::countedQuestions(definition.root())) {
        require(definition.lineOf(element) >= firstLine);
        for (const pugi::xml_node &answer : quiz::QuizQuestionData::countedAnswers(element))
            require(definition.lineOf(answer) >= firstLine);
    }
    const QString types[] = {
        settings.typeString,
        QString::fromUtf8(definition.quizElement().attribute("Type").value()),
    };
    for (const QString &type : types) {
        const quiz::QuestionRecords matching = quiz::QuizSelection::matching(definition, type);
        double r = 0;
        const quiz::QuestionRecords asked
            = quiz::QuizSelection::askingOrder(matching, settings, [&r] {
                  r = r < 0.9 ? r + 0.37 : 0;
                  return r;
              });
        require(asked.size() <= matching.size());
        int correct = 0;
        for (const auto &question : asked) {
            require(question != nullptr);
            correct += answer(*question, settings.showAnswers);
        }
        const int ratio = quiz::QuizResult::ratio(correct, int(asked.size()));
        require(ratio >= 0 && ratio <= 100);
        (void)quiz::QuizResult::resultText(ratio, settings);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const quiz::QuizDefinition file = quiz::QuizDefinition::parse(bytes, &error);
    if (file.isNull()) {
        require(!error.isEmpty());
        return 0;
    }
    // The document's root stands for the quiz screen's element.
    const pugi::xml_node screen = file.root();
    const quiz::QuizSettingsData settings(quiz::QuizSettingsData::findIn(screen.parent()));
    ask(file, settings, 1);
    const quiz::QuizDefinition inScreen(quiz::QuizDefinition::findIn(screen), nullptr);
    if (!inScreen.isNull())
        ask(inScreen, settings, 0);
    (void)checkQuiz(QStringLiteral("/nonexistent-course-folder"), screen, QStringLiteral("1"),
                    [&file](pugi::xml_node node) { return file.lineOf(node); });
    return 0;
}
