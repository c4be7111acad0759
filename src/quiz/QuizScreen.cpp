#include "quiz/QuizScreen.h"

#include "course/ScreensList.h"
#include "platform/Log.h"
#include "quiz/Log.h"
#include "quiz/Quiz.h"
#include "quiz/QuizDefinition.h"
#include "quiz/QuizSettingsData.h"
#include "room/Room.h"
#include "room/ScreenNavigator.h"
#include "tracking/SCORM.h"

namespace quiz {

QuizScreen::QuizScreen(QQuickItem *parent)
    : Screen(parent)
{ }

QuizScreen::~QuizScreen() = default;

void QuizScreen::componentComplete()
{
    Screen::componentComplete();
    _quiz = find<Quiz>(QStringLiteral("quiz"));
}

void QuizScreen::init()
{
    Screen::init();
    if (room::ScreenNavigator *navigator = sn())
        navigator->setCanGoForward(false);
    slideRoomAnim();
    if (_setUp || !_quiz)
        return;
    _setUp = true;
    _quiz->addEventListener(QLatin1String(Quiz::COMPLETE),
                            [this](platform::Event &) { onQuizComplete(); });
    _quiz->setSettings(QuizSettingsData::findIn(data()));
    if (_quiz->settingsData()->loadsQuizAtScreenLevel) {
        // The questions are part of the course definition, which the room keeps alive.
        _quiz->setQuizData(QuizDefinition(QuizDefinition::findIn(data()), room::Room::xmlData));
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

QVariantMap QuizScreen::describe() const
{
    QVariantMap description = Screen::describe();
    if (_quiz)
        description.insert(QStringLiteral("quiz"), _quiz->describe());
    return description;
}

} // namespace quiz
