#include "quiz/QuizKeeper.h"
#include "quiz/Quiz.h"

namespace quiz {

namespace {
const QString KEEPER_NAME = QStringLiteral("quizKeeper");
}

QuizKeeper::QuizKeeper(QObject *owner)
    : QObject(owner)
{
    setObjectName(KEEPER_NAME);
}

QuizKeeper *QuizKeeper::of(QObject *owner)
{
    if (auto *keeper = owner->findChild<QuizKeeper *>(KEEPER_NAME, Qt::FindDirectChildrenOnly))
        return keeper;
    return new QuizKeeper(owner);
}

Quiz *QuizKeeper::quizFor(const void *screen)
{
    if (Quiz *quiz = _quizzes.value(screen))
        return quiz;
    Quiz *quiz = Quiz::create();
    if (!quiz)
        return nullptr;
    // Owned here, not by the screen's template, which goes when the learner leaves the screen.
    quiz->setParent(this);
    _quizzes.insert(screen, quiz);
    return quiz;
}

} // namespace quiz
