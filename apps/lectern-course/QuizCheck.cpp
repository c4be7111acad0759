#include "QuizCheck.h"

#include "platform/TextLimits.h"
#include "quiz/QuizDefinition.h"
#include "quiz/QuizQuestionData.h"
#include "quiz/QuizResult.h"
#include "quiz/QuizSettingsData.h"

#include <QDir>
#include <QFile>

namespace {

using quiz::QuizDefinition;
using quiz::QuizQuestionData;
using quiz::QuizSettingsData;

const QString QUIZ_FILE = QLatin1String(QuizDefinition::FILE_NAME);

class QuizChecker
{
public:
    QuizChecker(const QString &folder, pugi::xml_node screen, const QString &screenId,
                const std::function<int(pugi::xml_node)> &lineOf)
        : _folder(folder)
        , _screen(screen)
        , _screenId(screenId)
        , _lineOf(lineOf)
    { }

    QList<Finding> run()
    {
        const pugi::xml_node settingsElement = QuizSettingsData::findIn(_screen);
        const pugi::xml_node at = _screen.child("Template");
        if (!settingsElement) {
            report(at,
                   QStringLiteral("quiz screen %1 has no settings inside Quizes: it asks no "
                                  "question and the course moves past it")
                       .arg(_screenId));
        }
        const QuizSettingsData settings(settingsElement);
        for (const QuizSettingsData::Correction &correction : settings.corrections)
            report(settingsElement.child(correction.key), correction.message);
        QuizDefinition definition;
        bool inFile = false;
        if (settings.loadsQuizAtScreenLevel) {
            definition = QuizDefinition(QuizDefinition::findIn(_screen), nullptr);
            if (definition.isNull())
                report(at,
                       QStringLiteral("quiz screen %1 reads its questions from the screen, "
                                      "which has none")
                           .arg(_screenId));
        } else {
            inFile = true;
            definition = readQuizFile(at);
        }
        if (definition.isNull() || !settingsElement)
            return _findings;
        checkQuestions(definition, settings, inFile);
        return _findings;
    }

private:
    void report(pugi::xml_node at, const QString &message, const QString &file = {}, int line = 0)
    {
        _findings.append({file.isEmpty() ? _lineOf(at) : line, 0, message, file});
    }

    QuizDefinition readQuizFile(pugi::xml_node at)
    {
        QFile file(QDir(_folder).filePath(QUIZ_FILE));
        if (!file.exists()) {
            report(at,
                   QStringLiteral("quiz screen %1 reads %2, which is missing")
                       .arg(_screenId, QUIZ_FILE));
            return {};
        }
        if (!file.open(QIODevice::ReadOnly)) {
            report(at,
                   QStringLiteral("quiz screen %1 reads %2, which cannot be read: %3")
                       .arg(_screenId, QUIZ_FILE, file.errorString()));
            return {};
        }
        QString error;
        const QuizDefinition definition = QuizDefinition::parse(file.readAll(), &error);
        if (definition.isNull())
            report(at,
                   QStringLiteral("%1 is not a quiz definition: %2, so quiz screen %3 stays "
                                  "empty")
                       .arg(QUIZ_FILE, error, _screenId));
        return definition;
    }

    void checkQuestions(const QuizDefinition &definition, const QuizSettingsData &settings,
                        bool inFile)
    {
        const auto where = [&](pugi::xml_node node, const QString &message) {
            if (inFile)
                report({}, message, QUIZ_FILE, definition.lineOf(node));
            else
                report(node, message);
        };
        int freeText = 0;
        int matching = 0;
        for (const pugi::xml_node &element :
             QuizQuestionData::countedQuestions(definition.root())) {
            const QuizQuestionData question(element);
            if (question.type != settings.typeString)
                continue;
            ++matching;
            if (const QString note = question.answersLeftOut(); !note.isEmpty())
                where(element, note);
            const auto checkLength = [&](const QString &what, const QString &text) {
                if (text.size() > platform::TextLimits::MAX_LENGTH)
                    where(element,
                          QStringLiteral("%1 of question %2 has %3 characters: the first %4 are "
                                         "shown")
                              .arg(what, question.id)
                              .arg(text.size())
                              .arg(platform::TextLimits::MAX_LENGTH));
            };
            checkLength(QStringLiteral("the title"), question.title);
            checkLength(QStringLiteral("the text"), question.text);
            for (const quiz::QuizAnswerData &answer : question.answers) {
                checkLength(QStringLiteral("answer %1").arg(answer.id), answer.text);
                checkLength(QStringLiteral("the feedback of answer %1").arg(answer.id),
                            answer.feedback);
            }
            if (question.isFreeText()) {
                ++freeText;
                continue;
            }
            const bool anyCorrect = std::any_of(question.answers.cbegin(), question.answers.cend(),
                                                [](const auto &answer) { return answer.correct; });
            if (question.answers.isEmpty()) {
                where(element,
                      QStringLiteral("question %1 has no answers and is not free text: "
                                     "only its comment box, if any, lets the learner on")
                          .arg(question.id));
            } else if (!anyCorrect) {
                where(element,
                      QStringLiteral("question %1 has no answer marked correct: it "
                                     "completes on the first choice, as incorrect")
                          .arg(question.id));
            }
        }
        if (matching == 0) {
            report(_screen.child("Template"),
                   QStringLiteral("quiz screen %1 has no question of its quiz type \"%2\"")
                       .arg(_screenId, settings.typeString));
            return;
        }
        // With every question asked, free-text ones (never correct) cap the ratio.
        const bool everyOneAsked
            = settings.numberQuestionsUsed <= 0 || settings.numberQuestionsUsed >= matching;
        if (everyOneAsked && freeText > 0 && settings.showResults) {
            const int best = quiz::QuizResult::ratio(matching - freeText, matching);
            if (best < settings.passMark) {
                report(settings.rawData.child("PassMark"),
                       QStringLiteral("PassMark %1 cannot be reached: free-text questions never "
                                      "count as correct, so at most %2% is scored")
                           .arg(settings.passMark)
                           .arg(best));
            }
        }
    }

    QString _folder;
    pugi::xml_node _screen;
    QString _screenId;
    std::function<int(pugi::xml_node)> _lineOf;
    QList<Finding> _findings;
};

} // namespace

QList<Finding> checkQuiz(const QString &folder, pugi::xml_node screen, const QString &screenId,
                         const std::function<int(pugi::xml_node)> &lineOf)
{
    return QuizChecker(folder, screen, screenId, lineOf).run();
}
