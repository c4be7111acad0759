#pragma once

#include "quiz/Quiz.h"
#include "room/Screen.h"

#include <QPointer>

namespace quiz {

// Template 1: the quiz screen. The first time it is shown it gives its quiz the settings and the
// questions (from the screen, or from the course's quiz file); later showings, by this template
// or by the one made when the learner comes back to the screen, find the quiz as the learner
// left it (QuizKeeper). When the learner leaves the quiz, the course moves to the next screen.
class QuizScreen : public room::Screen
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr auto NAME = "QuizScreen";
    static constexpr auto LAYOUT = "quiz/QuizScreen";
    // The quiz stands between the room's top and bottom bars.
    static constexpr qreal QUIZ_Y = 56;

    explicit QuizScreen(QQuickItem *parent = nullptr);
    ~QuizScreen() override;

    Quiz *quiz() const { return _quiz; }

protected:
    // Takes the screen's quiz from the run's keeper (a new one the first time).
    void onSetData() override;
    void onInit() override;
    // Under "quiz", what the learner sees of the quiz.
    void onDescribe(QVariantMap &description) const override;
    // The quiz stays with the keeper for the next showing.
    void onRemoved() override;

private:
    void onQuizComplete();
    void releaseQuiz();

    QPointer<Quiz> _quiz;
    quint64 _completeListener = 0;
};

} // namespace quiz
