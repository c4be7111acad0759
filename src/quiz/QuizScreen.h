#pragma once

#include "quiz/Quiz.h"
#include "room/Screen.h"

#include <QPointer>

namespace quiz {

// Template 1: the quiz screen. The first time it is shown it gives its quiz the settings and the
// questions (from the screen, or from the course's quiz file); later showings find the quiz as
// the learner left it. When the learner leaves the quiz, the course moves to the next screen.
class QuizScreen : public room::Screen
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr auto NAME = "QuizScreen";
    static constexpr auto LAYOUT = "quiz/QuizScreen";

    explicit QuizScreen(QQuickItem *parent = nullptr);
    ~QuizScreen() override;

    void init() override;
    // The template's name, and under "quiz" what the learner sees of the quiz.
    QVariantMap describe() const override;

    Quiz *quiz() const { return _quiz; }
    bool isSetUp() const { return _setUp; }

protected:
    void componentComplete() override;

private:
    void onQuizComplete();

    QPointer<Quiz> _quiz;
    bool _setUp = false;
};

} // namespace quiz
