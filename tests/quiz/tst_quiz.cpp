#include "fixture.h"

#include "platform/Clock.h"
#include "platform/ContentLoader.h"
#include "platform/CourseFiles.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "quiz/Quiz.h"
#include "quiz/QuizCheckBox.h"
#include "quiz/QuizIndicator.h"
#include "quiz/QuizIntro.h"
#include "quiz/QuizQuestion.h"
#include "quiz/QuizReport.h"
#include "quiz/QuizSettingsData.h"
#include "quiz/QuizShuffle.h"
#include "quiz/Quizometer.h"

#include <QImage>
#include <QTest>

using platform::Clock;
using platform::TextField;
using quiz::Quiz;
using quiz::QuizDefinition;
using quiz::QuizQuestion;

namespace {

void typeKeys(QWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

void click(QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, {}, centre.toPoint());
}

const QStringList REPORT_TEXTS {"Ratio=Your score:",     "No_Issues=Perfect",
                                "Few_Issues=Well done",  "Some_Issues=Some gaps",
                                "Many_Issues=Many gaps", "Most_Issues=Press Continue",
                                "Retake_Test=Try again"};

// The interaction record without its two times.
QString fieldsOf(const QString &record)
{
    QStringList fields = record.split(u';');
    // ";a;b;...": the first entry is empty.
    return fields.mid(2, 7).join(u';');
}

} // namespace

class TestQuiz : public QObject
{
    Q_OBJECT

    std::unique_ptr<QuizFixture> _fixture;
    std::unique_ptr<Xml> _settings;

    RecordingBackend *backend() const { return _fixture->backend(); }

    // A quiz on the stage, given its settings and then its questions.
    std::unique_ptr<Quiz> start(const QList<QByteArray> &questions, const QStringList &settings,
                                bool withSettings = true)
    {
        std::unique_ptr<Quiz> quiz(Quiz::create());
        if (!quiz)
            return quiz;
        _fixture->stage()->addChild(quiz.get());
        _settings = std::make_unique<Xml>(quizxml::settings(settings));
        quiz->setSettings(withSettings ? _settings->root() : pugi::xml_node());
        quiz->setSource(QVariant::fromValue(QuizDefinition::parse(quizxml::quizes(questions))));
        return quiz;
    }

    // Chooses a correct (or a wrong) answer of the current question, then moves on.
    static void answer(Quiz *quiz, bool right, bool moveOn = true)
    {
        QuizQuestion *question = quiz->currentQuestion();
        QVERIFY(question);
        const auto boxes = question->checkBoxes();
        for (quiz::QuizCheckBox *box : boxes) {
            if (box->correct() == right) {
                click(box->button());
                break;
            }
        }
        QVERIFY(question->data()->completed);
        if (moveOn) {
            QVERIFY(quiz->next()->isVisible());
            click(quiz->next());
        }
    }

    static QList<QByteArray> questions(int count, const QString &answers = "CWW")
    {
        QList<QByteArray> list;
        for (int i = 1; i <= count; ++i)
            list << quizxml::question(QStringLiteral("Q%1").arg(i), answers);
        return list;
    }

private Q_SLOTS:
    void init() { _fixture = std::make_unique<QuizFixture>(); }
    void cleanup()
    {
        _fixture.reset();
        _settings.reset();
        quiz::QuizShuffle::setRandomSource({});
    }

    void reportAfterTheLastQuestion_data()
    {
        QTest::addColumn<QString>("answers"); // R: right, W: wrong, in asking order
        QTest::addColumn<int>("passMark");
        QTest::addColumn<int>("ratio");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("color");
        QTest::addColumn<bool>("passed");
        QTest::newRow("3 of 4 at pass mark 75") << "RRRW" << 75 << 75 << "Well done"
                                                << "" << true;
        QTest::newRow("3 of 4 at pass mark 80: retake only") << "RRRW" << 80 << 75 << "Well done"
                                                             << "" << false;
        QTest::newRow("1 of 3") << "RWW" << 0 << 33 << "Some gaps"
                                << "" << true;
        QTest::newRow("2 of 3") << "RRW" << 0 << 67 << "Well done"
                                << "" << true;
        QTest::newRow("none") << "WWW" << 0 << 0 << "Many gaps"
                              << "#333333" << true;
        QTest::newRow("all") << "RR" << 100 << 100 << "Perfect"
                             << "#0099ff" << true;
    }

    void reportAfterTheLastQuestion()
    {
        QFETCH(QString, answers);
        QFETCH(int, passMark);
        QFETCH(int, ratio);
        QFETCH(QString, result);
        QFETCH(QString, color);
        QFETCH(bool, passed);
        auto quiz = start(
            questions(int(answers.size())),
            REPORT_TEXTS
                + QStringList {"Show_Results=1", QStringLiteral("PassMark=%1").arg(passMark)});
        QVERIFY(quiz);
        bool completed = false;
        quiz->addEventListener(QLatin1String(Quiz::COMPLETE),
                               [&completed](platform::Event &) { completed = true; });
        for (const QChar a : answers)
            answer(quiz.get(), a == u'R');
        QVERIFY(quiz->isFinished());
        QVERIFY(!completed);
        QCOMPARE(quiz->ratio(), ratio);
        quiz::QuizReport *report = quiz->report();
        QVERIFY(report->isVisible());
        QCOMPARE(report->ratioField()->text(), QStringLiteral("Your score: %1%").arg(ratio));
        QCOMPARE(report->issueField()->text(), result);
        QCOMPARE(report->issueField()->textFormat().bold, std::optional<bool>(true));
        const auto shownColor = report->issueField()->textFormat().color;
        QCOMPARE(shownColor ? shownColor->name() : QString(), color);
        QCOMPARE(report->no()->isVisible(), passed);
        QCOMPARE(report->retake()->isVisible(), !passed);
        QCOMPARE(report->retakeField()->isVisible(), !passed);
        QCOMPARE(report->passIcon()->isVisible(), passed);
        QCOMPARE(report->retakeIcon()->isVisible(), !passed);
        QVERIFY(!report->printSert()->isVisible());
        QCOMPARE(backend()->scores, QList<qint32> {ratio});
        QCOMPARE(quiz->correctCount(), int(answers.count(u'R')));
        QCOMPARE(quiz->incorrectCount(), int(answers.count(u'W')));
        QCOMPARE(quiz->correctIndicator()->countText(), QString::number(answers.count(u'R')));
        // Every question was reported once, as it was left.
        QCOMPARE(backend()->interactions.size(), answers.size());
        for (qsizetype i = 0; i < answers.size(); ++i) {
            const bool right = answers.at(i) == u'R';
            QCOMPARE(fieldsOf(backend()->interactions.at(i)),
                     QStringLiteral("Q%1;null;true-false;%2;t;%3;%4")
                         .arg(i + 1)
                         .arg(right ? "f" : "t", right ? "correct" : "wrong", right ? "10" : "0"));
        }
        if (passed) {
            click(report->no());
            QVERIFY(completed);
        }
    }

    void withoutResultsTheQuizEndsAtTheLastQuestion()
    {
        auto quiz = start(questions(2), REPORT_TEXTS);
        QVERIFY(quiz);
        int completed = 0;
        quiz->addEventListener(QLatin1String(Quiz::COMPLETE),
                               [&completed](platform::Event &) { ++completed; });
        answer(quiz.get(), true);
        QCOMPARE(completed, 0);
        answer(quiz.get(), false);
        QCOMPARE(completed, 1);
        QVERIFY(!quiz->report()->isVisible());
        QVERIFY(backend()->scores.isEmpty());
        QCOMPARE(backend()->interactions.size(), 2);
        // Moving on again neither reports nor completes twice.
        quiz->setQuestionIndex(quiz->questionIndex() + 1);
        QCOMPARE(completed, 1);
        QCOMPARE(backend()->interactions.size(), 2);
    }

    void aSubsetOfTheQuestions_data()
    {
        QTest::addColumn<bool>("random");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("in document order") << false << QStringList {"Q1", "Q2", "Q3", "Q4", "Q5"};
        // Picks of 0.99 then 0: the last of 20, then the first of the others, and so on.
        QTest::newRow("random") << true << QStringList {"Q20", "Q1", "Q19", "Q2", "Q18"};
    }

    void aSubsetOfTheQuestions()
    {
        QFETCH(bool, random);
        QFETCH(QStringList, expected);
        auto flip = std::make_shared<bool>(false);
        quiz::QuizShuffle::setRandomSource([flip] {
            *flip = !*flip;
            return *flip ? 0.99 : 0.0;
        });
        QStringList settings {"number_questions_used=5", "Show_Results=1"};
        if (random)
            settings << "Random=1";
        auto quiz = start(questions(20), settings);
        QVERIFY(quiz);
        QCOMPARE(quiz->questionsData().size(), 20);
        QStringList asked;
        for (const auto &record : quiz->questions())
            asked << record->id;
        QCOMPARE(asked, expected);
        // The one shown first is the first of them, and the ratio counts only the five.
        QCOMPARE(quiz->currentQuestion()->data()->id, expected.first());
        for (int i = 0; i < 5; ++i)
            answer(quiz.get(), i < 4);
        QCOMPARE(quiz->ratio(), 80);
    }

    // A free-text answer cannot be marked by the player: it is recorded as neutral and counts on
    // neither side, so an otherwise all-correct learner gets 100 %.
    void freeTextIsNeutralAndReportedOnce()
    {
        const QByteArray text
            = quizxml::question("T1", "", "exam", "qType=\"TEXT\"").replace("qType=\"MC\" ", "");
        auto quiz = start({text, quizxml::question("Q2", "CW")}, {"Show_Results=1"});
        QVERIFY(quiz);
        QVERIFY(!quiz->next()->isVisible());
        TextField *comment = quiz->currentQuestion()->commentField();
        comment->takeFocus();
        typeKeys(_fixture->window(), QStringLiteral("Exits first"));
        QCOMPARE(quiz->incorrectCount(), 0);
        QCOMPARE(quiz->correctCount(), 0);
        QCOMPARE(quiz->incorrectIndicator()->countText(), QStringLiteral("0"));
        QVERIFY(quiz->next()->isVisible());
        click(quiz->next());
        answer(quiz.get(), true);
        QCOMPARE(backend()->interactions.size(), 2);
        QCOMPARE(fieldsOf(backend()->interactions.at(0)),
                 QStringLiteral("T1;null;fill-in;text;Exits first;neutral;"));
        QCOMPARE(quiz->correctCount(), 1);
        QCOMPARE(quiz->ratio(), 100);
    }

    void aCommentedChoiceLeftUnanswered()
    {
        auto quiz = start({quizxml::question("Q1", "CW", "exam", "CommentBox=\"1\""),
                           quizxml::question("Q2", "CW")},
                          {"Show_Results=1"});
        QVERIFY(quiz);
        // A comment box offers next at once and moves the bar, without counting.
        QVERIFY(quiz->next()->isVisible());
        Clock::instance().advance(1000);
        QCOMPARE(quiz->quizometer()->barScale(), 0.5);
        QuizQuestion *first = quiz->currentQuestion();
        first->commentField()->takeFocus();
        typeKeys(_fixture->window(), QStringLiteral("Unsure"));
        click(quiz->next());
        QCOMPARE(quiz->correctCount(), 0);
        QCOMPARE(quiz->incorrectCount(), 0);
        QCOMPARE(quiz->correctIndicator()->countText(), QStringLiteral("0"));
        QCOMPARE(quiz->incorrectIndicator()->countText(), QStringLiteral("0"));
        answer(quiz.get(), true);
        QCOMPARE(backend()->interactions.size(), 3);
        QCOMPARE(fieldsOf(backend()->interactions.at(0)),
                 QStringLiteral("Q1;null;true-false;t;t;wrong;"));
        QCOMPARE(fieldsOf(backend()->interactions.at(1)),
                 QStringLiteral("Q1;null;fill-in;text;Unsure;neutral;"));
        QCOMPARE(quiz->ratio(), 50);
    }

    void withoutSettingsNothingIsAsked()
    {
        bool completed = false;
        std::unique_ptr<Quiz> quiz(Quiz::create());
        QVERIFY(quiz);
        _fixture->stage()->addChild(quiz.get());
        quiz->addEventListener(QLatin1String(Quiz::COMPLETE),
                               [&completed](platform::Event &) { completed = true; });
        quiz->setSettings(pugi::xml_node());
        quiz->setSource(QVariant::fromValue(QuizDefinition::parse(quizxml::quizes(questions(3)))));
        QVERIFY(quiz->questions().isEmpty());
        QVERIFY(completed);
        QVERIFY(backend()->interactions.isEmpty());
        QVERIFY(backend()->scores.isEmpty());
    }

    void taskQuestionsAreNeverAsked()
    {
        auto quiz = start({quizxml::question("Q1", "CW"), quizxml::question("T1", "CW", "task"),
                           quizxml::question("Q2", "CW"), quizxml::question("T2", "CW", "task")},
                          {"Show_Results=1", "QuizType=0"});
        QVERIFY(quiz);
        QCOMPARE(quiz->questions().size(), 2);
        answer(quiz.get(), true);
        answer(quiz.get(), true);
        QCOMPARE(quiz->ratio(), 100);
    }

    void screenLevelQuizReportsNoInteractions()
    {
        auto quiz = start(questions(2), {"Show_Results=1", "LoadsQuizatScreenLevel=1"});
        QVERIFY(quiz);
        answer(quiz.get(), true);
        answer(quiz.get(), false);
        QVERIFY(backend()->interactions.isEmpty());
        QCOMPARE(backend()->scores, QList<qint32> {50});
    }

    void retakeStartsOver()
    {
        auto quiz
            = start(questions(3), REPORT_TEXTS + QStringList {"Show_Results=1", "PassMark=80"});
        QVERIFY(quiz);
        answer(quiz.get(), true);
        answer(quiz.get(), false);
        answer(quiz.get(), false);
        QVERIFY(quiz->report()->retake()->isVisible());
        const int reported = int(backend()->interactions.size());
        click(quiz->report()->retake());
        QVERIFY(!quiz->report()->isVisible());
        QCOMPARE(quiz->questionIndex(), 0);
        QCOMPARE(quiz->currentQuestion()->data()->id, QStringLiteral("Q1"));
        QVERIFY(!quiz->currentQuestion()->data()->completed);
        QCOMPARE(quiz->correctCount(), 0);
        QCOMPARE(quiz->incorrectCount(), 0);
        QCOMPARE(quiz->correctIndicator()->countText(), QStringLiteral("0"));
        QCOMPARE(quiz->incorrectIndicator()->countText(), QStringLiteral("0"));
        QCOMPARE(quiz->report()->ratioField()->text(), QStringLiteral("Your score:"));
        Clock::instance().advance(1000);
        QCOMPARE(quiz->quizometer()->barScale(), 0.0);
        // Nothing was left, so nothing more was reported.
        QCOMPARE(backend()->interactions.size(), reported);
        for (int i = 0; i < 3; ++i)
            answer(quiz.get(), true);
        QCOMPARE(quiz->ratio(), 100);
        QVERIFY(quiz->report()->no()->isVisible());
        QCOMPARE(backend()->scores, (QList<qint32> {33, 100}));
    }

    void feedbackOfTheLastChosenAnswer()
    {
        const QString longFeedback = QStringLiteral("A longer reason. ").repeated(30);
        auto quiz = start({quizxml::question("Q1", "CW", "exam", {}, "The exit, because..."),
                           quizxml::question("Q2", "CW", "exam", "image=\"pic.png\"", longFeedback),
                           quizxml::question("Q3", "CW")},
                          {"ShowFeedback=1", "FontSize=16"});
        QVERIFY(quiz);
        QVERIFY(!quiz->feedback()->isVisible());
        answer(quiz.get(), false, false);
        QCOMPARE(quiz->feedbackText(), QStringLiteral("The exit, because..."));
        // The verdict is said in words over the feedback.
        QCOMPARE(quiz->verdictShown(), QStringLiteral("Incorrect"));
        QCOMPARE(quiz->feedbackField()->textFormat().size, std::optional<qreal>(16));
        // Without a picture the feedback takes the picture's place.
        QCOMPARE(quiz->feedback()->y(), quiz->image()->y());
        const qreal shortHeight = quiz->feedback()->height();
        click(quiz->next());
        QVERIFY(!quiz->feedback()->isVisible());
        // Beside a picture it stands below it; its panel grows with the text, down to the next
        // button at most.
        answer(quiz.get(), true, false);
        QVERIFY(quiz->feedback()->y() > quiz->image()->y() + quiz->image()->height() - 1);
        QVERIFY(quiz->feedback()->height() > shortHeight);
        QVERIFY(quiz->feedback()->y() + quiz->feedback()->height() <= quiz->next()->y());
        QVERIFY(quiz->feedbackField()->y() + quiz->feedbackField()->height()
                <= quiz->feedback()->height() + 0.5);
        QCOMPARE(quiz->verdictShown(), QStringLiteral("Correct"));
        click(quiz->next());
        // An answer without feedback text shows no text, only its verdict on a short panel.
        answer(quiz.get(), true, false);
        QVERIFY(quiz->feedbackText().isEmpty());
        QCOMPARE(quiz->verdictShown(), QStringLiteral("Correct"));
        QVERIFY(quiz->feedback()->height() < shortHeight);
    }

    void nextOnlyOnceAQuestionIsDone()
    {
        auto quiz = start(questions(2, "CCW"), {});
        QVERIFY(quiz);
        QVERIFY(!quiz->next()->isVisible());
        QVERIFY(!quiz->prev()->isVisible());
        QVERIFY(!quiz->report()->isVisible());
        QVERIFY(!quiz->intro()->isVisible());
        QVERIFY(quiz->correctIndicator()->isVisible());
        const auto boxes = quiz->currentQuestion()->checkBoxes();
        click(boxes.at(0)->button());
        QVERIFY(!quiz->next()->isVisible());
        click(boxes.at(1)->button());
        QVERIFY(quiz->next()->isVisible());
        Clock::instance().advance(1000);
        QCOMPARE(quiz->quizometer()->barScale(), 0.5);
    }

    void withoutShowAnswersTheCountersHide()
    {
        auto quiz = start(questions(1), {"Show_Answers=0"});
        QVERIFY(quiz);
        QVERIFY(!quiz->correctIndicator()->isVisible());
        QVERIFY(!quiz->incorrectIndicator()->isVisible());
        QVERIFY(quiz->questionsHolder()->isVisible());
    }

    void introBeforeTheFirstQuestion()
    {
        auto quiz = start(questions(1), {"Show_Intro=1"});
        QVERIFY(quiz);
        QVERIFY(quiz->intro()->isVisible());
        QCOMPARE(quiz->questionIndex(), -1);
        QVERIFY(!quiz->questionsHolder()->isVisible());
        Clock::instance().advance(1000);
        QVERIFY(!quiz->intro()->isVisible());
        QCOMPARE(quiz->questionIndex(), 0);
    }

    void certificateOnAPass()
    {
        auto quiz = start(questions(1), {"Show_Results=1", "Show_Sertificate=1"});
        QVERIFY(quiz);
        const qreal authored = quiz->report()->no()->x();
        answer(quiz.get(), true);
        QVERIFY(quiz->report()->printSert()->isVisible());
        QCOMPARE(quiz->report()->no()->x(), Quiz::NO_X_WITH_CERTIFICATE);
        QVERIFY(authored != Quiz::NO_X_WITH_CERTIFICATE);
    }

    void questionPictures()
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(_fixture->courseDir() + QStringLiteral("/q.png")));
        QVERIFY(picture.scaled(800, 300).save(_fixture->courseDir() + QStringLiteral("/big.png")));
        auto quiz = start({quizxml::question("Q1", "CW", "exam", "image=\"q.png\""),
                           quizxml::question("Q2", "CW", "exam", "image=\"missing.png\""),
                           quizxml::question("Q3", "CW", "exam", "image=\"big.png\""),
                           quizxml::question("Q4", "CW")},
                          {});
        QVERIFY(quiz);
        platform::ContentLoader *loader = quiz->imageLoader();
        QVERIFY(QuizFixture::processUntil(
            [loader] { return loader->status() == platform::ContentLoader::Status::Ready; }));
        QCOMPARE(loader->opacity(), 0.0);
        Clock::instance().advance(300);
        QCOMPARE(loader->opacity(), 1.0);
        // A small picture keeps its size, centred in the picture area.
        QCOMPARE(loader->scale(), 1.0);
        QCOMPARE(loader->x(), (quiz->image()->width() - 40) / 2);
        answer(quiz.get(), true);
        QVERIFY(QuizFixture::processUntil(
            [loader] { return loader->status() == platform::ContentLoader::Status::Failed; }));
        QVERIFY(QuizFixture::log().filter(QStringLiteral("Image not found")).size() == 1);
        QVERIFY(quiz->currentQuestion());
        answer(quiz.get(), true);
        // A large one is shrunk to fit.
        QVERIFY(QuizFixture::processUntil(
            [loader] { return loader->status() == platform::ContentLoader::Status::Ready; }));
        const QSizeF area = quiz->image()->size();
        QCOMPARE(loader->scale(), std::min(area.width() / 800, area.height() / 300));
        QVERIFY(loader->content()->width() * loader->scale() <= area.width());
        answer(quiz.get(), true);
        QVERIFY(!loader->content());
    }

    void sourcesOfTheDefinition()
    {
        std::unique_ptr<Quiz> quiz(Quiz::create());
        QVERIFY(quiz);
        _fixture->stage()->addChild(quiz.get());
        _settings = std::make_unique<Xml>(quizxml::settings({}));
        quiz->setSettings(_settings->root());

        // Neither XML nor an address.
        QVERIFY(!quiz->setSource(QVariant(42)));
        QVERIFY(QuizFixture::log().last().endsWith(QLatin1String(Quiz::SOURCE_TYPE_ERROR)));

        // A missing file leaves the quiz empty, with a line in the log.
        QVERIFY(quiz->setSource(QStringLiteral("quizXML.xml")));
        QVERIFY(QuizFixture::processUntil([] {
            return !QuizFixture::log().filter(QStringLiteral("cannot be fetched")).isEmpty();
        }));
        QVERIFY(quiz->questions().isEmpty());

        // A file that is not XML, the same.
        _fixture->writeFile("broken.xml", "<Quizes><Quiz>");
        QVERIFY(quiz->setSource(QStringLiteral("broken.xml")));
        QVERIFY(QuizFixture::processUntil(
            [] { return !QuizFixture::log().filter(QStringLiteral("cannot be read")).isEmpty(); }));
        QVERIFY(quiz->questions().isEmpty());

        // An address is fetched; the same address again is ignored, though the file changed:
        // a fetch would have read three questions and started again.
        _fixture->writeFile("quiz.xml", quizxml::quizes(questions(2)));
        QVERIFY(quiz->setSource(QStringLiteral("quiz.xml")));
        QVERIFY(QuizFixture::processUntil([&] { return quiz->questions().size() == 2; }));
        QCOMPARE(quiz->id(), QStringLiteral("QZ01"));
        QCOMPARE(quiz->type(), QStringLiteral("exam"));
        answer(quiz.get(), true);
        _fixture->writeFile("quiz.xml", quizxml::quizes(questions(3)));
        QVERIFY(quiz->setSource(QStringLiteral("quiz.xml")));
        QVERIFY(!QuizFixture::processUntil([&] { return quiz->questions().size() != 2; }));
        QCOMPARE(quiz->questionIndex(), 1);
    }

    // A quiz file beside the course folder, there to be read, is refused all the same.
    void anAddressOutsideTheCourseIsRefused()
    {
        _fixture->writeFile("course/quiz.xml", quizxml::quizes(questions(2)));
        _fixture->writeFile("outside.xml", quizxml::quizes(questions(3)));
        platform::CourseFiles::setCurrent(
            platform::CourseFiles(_fixture->courseDir() + QStringLiteral("/course")));
        std::unique_ptr<Quiz> quiz(Quiz::create());
        QVERIFY(quiz);
        _fixture->stage()->addChild(quiz.get());
        _settings = std::make_unique<Xml>(quizxml::settings({}));
        quiz->setSettings(_settings->root());
        QVERIFY(quiz->setSource(QStringLiteral("quiz.xml")));
        QVERIFY(QuizFixture::processUntil([&] { return quiz->questions().size() == 2; }));

        QuizFixture::log().clear();
        QVERIFY(quiz->setSource(QStringLiteral("../outside.xml")));
        QVERIFY(!QuizFixture::processUntil([&] { return quiz->questions().size() != 2; }));
        QVERIFY2(!QuizFixture::log().filter(QStringLiteral("outside the course")).isEmpty(),
                 qPrintable(QuizFixture::log().join('\n')));
    }
};

int runQuizTests(int argc, char **argv)
{
    TestQuiz test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quiz.moc"
