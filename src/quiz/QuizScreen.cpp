#include "quiz/QuizScreen.h"

#include "course/ScreensList.h"
#include "platform/Log.h"
#include "quiz/Log.h"
#include "quiz/Quiz.h"
#include "quiz/QuizDefinition.h"
#include "quiz/QuizKeeper.h"
#include "quiz/QuizSettingsData.h"
#include "room/RoomContext.h"
#include "room/ScreenNavigator.h"
#include "tracking/SCORM.h"

namespace quiz {

QuizScreen::QuizScreen(QQuickItem *parent)
    : Screen(parent)
{ }

QuizScreen::~QuizScreen()
{
    releaseQuiz();
}

void QuizScreen::onSetData()
{
    releaseQuiz();
    // Without a navigator (a template on its own) there is no run to keep the quiz for.
    if (room::ScreenNavigator *navigator = sn()) {
        _quiz = QuizKeeper::of(navigator)->quizFor(data().internal_object());
    } else {
        _quiz = Quiz::create();
        if (_quiz)
            _quiz->setParent(this);
    }
    if (!_quiz)
        return;
    _quiz->setScreen(this);
    _quiz->setObjectName(QStringLiteral("quiz"));
    _quiz->setParentItem(this);
    _quiz->setY(QUIZ_Y);
    _completeListener = _quiz->addEventListener(QLatin1String(Quiz::COMPLETE),
                                                [this](platform::Event &) { onQuizComplete(); });
}

void QuizScreen::releaseQuiz()
{
    if (!_quiz)
        return;
    _quiz->removeEventListener(_completeListener);
    _completeListener = 0;
    _quiz->setScreen(nullptr);
    // The next quiz screen takes it over; until then it hangs off this one, off the stage.
    _quiz = nullptr;
}

void QuizScreen::onRemoved()
{
    releaseQuiz();
}

void QuizScreen::onInit()
{
    room::ScreenNavigator *navigator = sn();
    if (navigator)
        navigator->setCanGoForward(false);
    slideRoomAnim();
    if (!_quiz)
        return;
    if (_quiz->settingsData()) {
        // Set up before: the quiz shows as the learner left it, and may be left again. One
        // that ended without a report offers the room's next button instead.
        _quiz->reopen();
        const bool reportShown = _quiz->report() && _quiz->report()->isVisible();
        if (navigator && _quiz->isFinished() && !reportShown)
            navigator->setCanGoForward(true);
        return;
    }
    _quiz->setSettings(QuizSettingsData::findIn(data()));
    if (_quiz->settingsData()->loadsQuizAtScreenLevel) {
        // The questions are part of the course definition, which the room keeps alive.
        room::RoomContext *context = room();
        _quiz->setQuizData(
            QuizDefinition(QuizDefinition::findIn(data()), context ? context->xmlData() : nullptr));
    } else {
        _quiz->setSource(QString::fromLatin1(QuizDefinition::FILE_NAME));
    }
}

void QuizScreen::onQuizComplete()
{
    if (_quiz && _quiz->settingsData() && !_quiz->settingsData()->loadsQuizAtScreenLevel) {
        platform::logDebug(lcQuiz(), QStringLiteral("QuizScreen"), QStringLiteral("complete"),
                           QStringLiteral("commit"));
        tracking::SCORM::commit();
    }
    room::ScreenNavigator *navigator = sn();
    if (!navigator)
        return;
    const int next = navigator->screenIndex() + 1;
    const course::ScreensList *list = navigator->screensList();
    if (!list || next >= list->length()) {
        platform::logDebug(lcQuiz(), QStringLiteral("QuizScreen"), QStringLiteral("complete"),
                           QStringLiteral("the quiz is the course's last screen"));
        return;
    }
    navigator->setScreenIndex(next);
}

void QuizScreen::onDescribe(QVariantMap &description) const
{
    if (_quiz)
        description.insert(QStringLiteral("quiz"), _quiz->describe());
}

} // namespace quiz
