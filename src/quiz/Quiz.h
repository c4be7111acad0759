#pragma once

#include "platform/ContentLoader.h"
#include "platform/TextField.h"
#include "platform/View.h"
#include "quiz/QuizDefinition.h"
#include "quiz/QuizIndicator.h"
#include "quiz/QuizIntro.h"
#include "quiz/QuizNarration.h"
#include "quiz/QuizReport.h"
#include "quiz/QuizResult.h"
#include "quiz/QuizSelection.h"
#include "quiz/Quizometer.h"

#include <QHash>
#include <QPointer>
#include <QVariant>

#include <memory>

namespace platform {
class HttpLoader;
}

namespace room {
class RoomContext;
class Screen;
} // namespace room

namespace quiz {

class QuizQuestion;
class QuizSettingsData;

// The quiz engine: it reads the settings and the questions, asks the matching questions one at a
// time, forward only, counts the correct and incorrect ones, shows each answer's feedback,
// reports every question left to tracking, and ends with the report, where the learner passes
// on or retakes the quiz, and may print a certificate. Raises "complete" when the learner leaves.
class Quiz : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr auto LAYOUT = "quiz/Quiz";
    static constexpr auto COMPLETE = "complete";
    static constexpr auto SOURCE_TYPE_ERROR = "Value must be of type String or XML.";
    static constexpr double PICTURE_FADE_SECONDS = 0.3;
    // `no` moves here when the print button stands beside it.
    static constexpr qreal NO_X_WITH_CERTIFICATE = 440;
    // Between the feedback panel and the next button below it.
    static constexpr qreal FEEDBACK_SPACING = 10;
    // Keyboard order on the quiz card: the answers (QuizCheckBox::FIRST_TAB_INDEX on), next at
    // NEXT_TAB_INDEX, then the report's buttons.
    static constexpr int NEXT_TAB_INDEX = 80;

    // What the feedback says of a completed question, in words.
    enum class Verdict { Correct, Incorrect, Recorded };
    static QString verdictText(Verdict verdict);
    // "Question n of m" for the question at index (from 0).
    static QString questionNumberText(int index, int count);

    explicit Quiz(QQuickItem *parent = nullptr);
    ~Quiz() override;

    static Quiz *create(QQuickItem *parent = nullptr);

    // The screen the quiz is shown on: its room gives the click sound, the narrator, the course
    // name and the message field. Without one the quiz goes on silently.
    void setScreen(room::Screen *screen);

    // The settings element of the quiz screen (null when it has none: then no question matches).
    void setSettings(pugi::xml_node settings);
    // A QuizDefinition, or a text that is the address of a quiz file to fetch. The current source
    // again is ignored; any other kind of value is refused (false) with SOURCE_TYPE_ERROR.
    bool setSource(const QVariant &value);
    void setQuizData(const QuizDefinition &definition);
    void setQuestionIndex(int index);
    void finish();
    // The learner leaves the quiz: raises "complete" (once per showing).
    void unload();
    // The quiz is shown again as the learner left it: leaving it raises "complete" again.
    void reopen();
    // Starts the quiz over: new settings from the same element, counters at 0, a new selection.
    void retake();
    void printCertificate();

    QString id() const { return _id; }
    QString type() const { return _type; }
    const QVariant &source() const { return _source; }
    const std::shared_ptr<QuizSettingsData> &settingsData() const { return _settingsData; }
    // The matching questions, and the ones asked, in asking order.
    const QuestionRecords &questionsData() const { return _questionsData; }
    const QuestionRecords &questions() const { return _questions; }
    int questionIndex() const { return _questionIndex; }
    int correctCount() const { return _correctCount; }
    int incorrectCount() const { return _incorrectCount; }
    // The final ratio; -1 until the quiz is finished.
    int ratio() const { return _ratio; }
    bool isFinished() const { return _finished; }
    // The view of the question shown; null when none is.
    QuizQuestion *currentQuestion() const;
    // The feedback shown after the current question; empty when the view is hidden.
    QString feedbackText() const;
    // "Correct", "Incorrect" or "Answer recorded" over the feedback; empty while it is hidden.
    QString verdictShown() const;
    // What the learner sees, for the drive mode: {question, questionID, index, count, correct,
    // incorrect, answers: [{text, chosen, state}], comment, next, bar, intro, feedback, verdict,
    // questionNumber, report:
    // {ratio, ratioText, result, resultBold, resultColor, retake, leave, print}, certificate};
    // null for what is not shown.
    QVariantMap describe() const;
    // Where the last certificate went (a PDF file); empty before one was made.
    QString certificatePath() const { return _certificatePath; }

    QuizIntro *intro() const { return _intro; }
    QuizReport *report() const { return _report; }
    platform::View *feedback() const { return _feedback; }
    platform::TextField *feedbackField() const { return _feedbackField; }
    platform::View *image() const { return _image; }
    platform::ContentLoader *imageLoader() const { return _imageLoader; }
    QuizIndicator *correctIndicator() const { return _correctIndicator; }
    QuizIndicator *incorrectIndicator() const { return _incorrectIndicator; }
    Quizometer *quizometer() const { return _quizometer; }
    platform::View *questionsHolder() const { return _questionsHolder; }
    platform::View *prev() const { return _prev; }
    platform::View *next() const { return _next; }

protected:
    void componentComplete() override;

private:
    void findParts();
    void wireButtons();
    void hideAllButIntro();
    void initQuiz();
    void begin();
    void buildQuestions();
    void setCounters(int correct, int incorrect);
    void onQuestionComplete();
    void reportQuestion(int index);
    void placeFeedback(bool withoutPicture);
    void showVerdict(Verdict verdict);
    void showQuestionNumber();
    void showPicture(const QString &path);
    void unloadPicture();
    void fitPicture();
    void emptyHolder();
    void fetchSource(const QString &address);
    QuizQuestion *viewFor(int index);
    bool isScreenLevel() const;
    void announceComplete();
    room::RoomContext *room() const;

    QPointer<room::Screen> _screen;
    QuizNarration _narration;
    QString _id;
    QString _type;
    QVariant _source;
    QuizDefinition _definition;
    std::shared_ptr<QuizSettingsData> _settingsData;
    QuestionRecords _questionsData;
    QuestionRecords _questions;
    // Views are made when their question is first shown; the asked ones stay until a retake.
    QHash<int, QPointer<QuizQuestion>> _views;
    int _questionIndex = -1;
    int _correctCount = 0;
    int _incorrectCount = 0;
    int _ratio = -1;
    bool _finished = false;
    bool _completed = false;
    bool _introPlayed = false;
    QString _certificatePath;
    qreal _feedbackY = 0;
    qreal _feedbackFieldHeight = 0;
    qreal _feedbackMargin = 0;

    platform::HttpLoader *_sourceLoader = nullptr;
    QPointer<QuizIntro> _intro;
    QPointer<QuizReport> _report;
    QPointer<platform::View> _feedback;
    QPointer<platform::TextField> _feedbackField;
    QPointer<platform::TextField> _verdictField;
    QPointer<platform::TextField> _questionNumber;
    QPointer<platform::View> _image;
    QPointer<platform::ContentLoader> _imageLoader;
    QPointer<QuizIndicator> _correctIndicator;
    QPointer<QuizIndicator> _incorrectIndicator;
    QPointer<Quizometer> _quizometer;
    QPointer<platform::View> _questionsHolder;
    QPointer<platform::View> _prev;
    QPointer<platform::View> _next;
};

} // namespace quiz
