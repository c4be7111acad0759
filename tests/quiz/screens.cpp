// Renders the quiz as a learner sees it, to PNG files in a folder, with the certificate as a PDF:
// quiz-screens <output folder>
#include "fixture.h"

#include "ScreenPictures.h"

#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/RuntimeFacts.h"
#include "platform/ShapeView.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "quiz/PdfCertificatePrinter.h"
#include "quiz/Quiz.h"
#include "quiz/QuizCertificate.h"
#include "quiz/QuizCheckBox.h"
#include "quiz/QuizQuestion.h"

#include <QDir>
#include <QGuiApplication>
#include <QTest>

#include <cstdio>

using platform::Clock;

namespace {

QString g_out;

void save(QuizFixture &fixture, const QString &name)
{
    Clock::instance().advance(1200);
    testsupport::writeScreenPicture(fixture.stage(), g_out, name);
}

// The room's bars around the screen area, so the quiz is seen where it stands.
void roomAround(QuizFixture &fixture)
{
    auto *page = new platform::RectangleShape(fixture.stage());
    page->setSize(QSizeF(1070, 650));
    page->setFillColor(QColor("#eef1f6"));
    auto *bar = new platform::RectangleShape(fixture.stage());
    bar->setSize(QSizeF(1070, 56));
    bar->setFillColor(QColor("#1d2b45"));
    auto *bottom = new platform::RectangleShape(fixture.stage());
    bottom->setPosition(QPointF(0, 600));
    bottom->setSize(QSizeF(1070, 50));
    bottom->setFillColor(QColor("#ffffff"));
}

const QByteArray SETTINGS = quizxml::settings(
    {"Ratio=&lt;b&gt;Your score:&lt;/b&gt;", "No_Issues=Excellent: you know the essentials.",
     "Few_Issues=Well done: you know most of the essentials.",
     "Some_Issues=You know some of the essentials; have another look at the course.",
     "Many_Issues=Several essentials were missed; go through the course again.",
     "Most_Issues=Press Continue to finish the course.",
     "Retake_Test=The pass mark is 60%. Take the quiz again to pass.", "Show_Results=1",
     "ShowFeedback=1", "PassMark=60", "Show_Sertificate=1"});

QByteArray questions()
{
    return "<Quizes><Quiz identifier=\"WS01\" Type=\"exam\">"
           "<Question QuestionID=\"Q1\" QuestionType=\"exam\" Title=\"Fire safety\" qType=\"MC\">"
           "<Text>You hear the fire alarm. What do you do first?</Text><Answers>"
           "<Answer AnswerID=\"A1\" Correct=\"0\" Score=\"0\" Order=\"1\"><Text>Finish the task "
           "you are on</Text><Feedback>&lt;b&gt;Stop work and leave&lt;/b&gt; by the nearest exit. "
           "Do not use the lifts. Press Next to go on.</Feedback></Answer>"
           "<Answer AnswerID=\"A2\" Correct=\"1\" Score=\"10\" Order=\"2\"><Text>Stop work and "
           "leave by the nearest exit</Text><Feedback>&lt;b&gt;Stop work and leave&lt;/b&gt; by "
           "the nearest exit. Do not use the lifts. Press Next to go on.</Feedback></Answer>"
           "<Answer AnswerID=\"A3\" Correct=\"0\" Score=\"0\" Order=\"3\"><Text>Take the lift to "
           "the ground floor</Text><Feedback>&lt;b&gt;Stop work and leave&lt;/b&gt; by the "
           "nearest exit. Do not use the lifts. Press Next to go on.</Feedback></Answer>"
           "</Answers></Question>"
           "<Question QuestionID=\"Q2\" QuestionType=\"exam\" Title=\"Protective equipment\" "
           "qType=\"MC\" CommentBox=\"1\"><Text>Which two items protect you when you cut "
           "metal?</Text><Answers>"
           "<Answer Correct=\"1\" Score=\"5\" Order=\"1\"><Text>Safety glasses</Text></Answer>"
           "<Answer Correct=\"0\" Score=\"0\" Order=\"2\"><Text>A high-visibility "
           "vest</Text></Answer>"
           "<Answer Correct=\"1\" Score=\"5\" Order=\"3\"><Text>Cut-resistant "
           "gloves</Text></Answer>"
           "<Answer Correct=\"0\" Score=\"0\" Order=\"4\"><Text>Ear defenders</Text></Answer>"
           "</Answers></Question>"
           "<Question QuestionID=\"Q3\" QuestionType=\"exam\" Title=\"Reporting\" qType=\"TEXT\">"
           "<Text>Describe a near miss you have seen, and what was done about it.</Text>"
           "</Question></Quiz></Quizes>";
}

std::unique_ptr<quiz::Quiz> makeQuiz(QuizFixture &fixture, Xml &settings)
{
    std::unique_ptr<quiz::Quiz> quiz(quiz::Quiz::create());
    quiz->setY(56);
    fixture.stage()->addChild(quiz.get());
    quiz->setSettings(settings.root());
    quiz->setSource(QVariant::fromValue(quiz::QuizDefinition::parse(questions())));
    return quiz;
}

void choose(quiz::Quiz *quiz, int n)
{
    quiz::QuizCheckBox *box = quiz->currentQuestion()->checkBoxes().at(n);
    const QPointF at = box->button()->mapToScene(QPointF(10, 10));
    QTest::mouseClick(quiz->window(), Qt::LeftButton, {}, at.toPoint());
}

void next(quiz::Quiz *quiz)
{
    quiz->setQuestionIndex(quiz->questionIndex() + 1);
}

void walk(const QString &prefix)
{
    QuizFixture fixture;
    roomAround(fixture);
    Xml settings(SETTINGS);
    auto quiz = makeQuiz(fixture, settings);
    save(fixture, prefix + "question");
    choose(quiz.get(), 0);
    save(fixture, prefix + "feedback");
    next(quiz.get());
    choose(quiz.get(), 0);
    save(fixture, prefix + "two-answers-open");
    choose(quiz.get(), 2);
    save(fixture, prefix + "two-answers-done");
    next(quiz.get());
    quiz->currentQuestion()->commentField()->setText(QStringLiteral("A pallet left in the aisle"));
    Q_EMIT quiz->currentQuestion()->commentField()->changed();
    save(fixture, prefix + "free-text");
    next(quiz.get());
    save(fixture, prefix + "report-retake");
    quiz->retake();
    choose(quiz.get(), 1);
    next(quiz.get());
    choose(quiz.get(), 0);
    choose(quiz.get(), 2);
    next(quiz.get());
    quiz->currentQuestion()->commentField()->setText(QStringLiteral("x"));
    Q_EMIT quiz->currentQuestion()->commentField()->changed();
    next(quiz.get());
    save(fixture, prefix + "report-pass");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    Clock::useVirtualTime();
    platform::Fonts::install();
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(g_out);
    walk("quiz-");
    platform::RuntimeFacts::override({QStringLiteral("Linux"), QStringLiteral("Android"), {}});
    walk("quiz-phone-");
    platform::RuntimeFacts::clearOverride();
    {
        QuizFixture fixture;
        quiz::PdfCertificatePrinter::setOutputFolder(g_out);
        platform::View host;
        fixture.stage()->addChild(&host);
        bool done = false;
        quiz::QuizCertificate::print(&host,
                                     {QStringLiteral("Workplace Safety Essentials"), 83,
                                      QStringLiteral("Sam Learner"), QDate(2025, 3, 17)},
                                     [&done](const QString &path) {
                                         std::printf("%s\n", qPrintable(path));
                                         done = true;
                                     });
        QuizFixture::processUntil([&] { return done; });
        host.setParentItem(nullptr);
    }
    return 0;
}
