#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

namespace quiz {

class Quiz;

// The quizzes of one run of the room, one per quiz screen: the navigator makes a new template
// each time a screen is entered, and a quiz screen entered again takes its quiz from here, with
// its questions, answers, counters and report as the learner left them. The keeper is a child
// of the navigator, so the quizzes go with the room.
class QuizKeeper : public QObject
{
    Q_OBJECT
public:
    // The keeper of owner's run, made on first use.
    static QuizKeeper *of(QObject *owner);

    // The quiz of the screen element (by its identity in the course document); made the first
    // time. Null when the quiz's layout cannot be made.
    Quiz *quizFor(const void *screen);

private:
    explicit QuizKeeper(QObject *owner);

    QHash<const void *, QPointer<Quiz>> _quizzes;
};

} // namespace quiz
