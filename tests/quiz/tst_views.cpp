#include "fixture.h"

#include "platform/Clock.h"
#include "platform/RuntimeFacts.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "quiz/Quiz.h"
#include "quiz/QuizCheckBox.h"
#include "quiz/QuizIntro.h"
#include "quiz/QuizQuestion.h"
#include "quiz/QuizQuestionData.h"
#include "quiz/QuizReport.h"
#include "quiz/QuizSettingsData.h"
#include "quiz/Quizometer.h"

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using platform::Clock;
using platform::TextField;
using quiz::QuizCheckBox;
using quiz::QuizQuestion;
using quiz::QuizQuestionData;
using quiz::QuizSettingsData;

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

void typeInto(TextField *field, const QString &text)
{
    field->takeFocus();
    typeKeys(field->window(), text);
}

} // namespace

class TestViews : public QObject
{
    Q_OBJECT

    std::unique_ptr<QuizFixture> _fixture;
    std::unique_ptr<Xml> _doc;

    // A question view on the stage with the given question and settings.
    std::unique_ptr<QuizQuestion> question(const QByteArray &xml, const QStringList &settings = {})
    {
        _doc = std::make_unique<Xml>("<root>" + xml + quizxml::settings(settings) + "</root>");
        auto view = std::unique_ptr<QuizQuestion>(QuizQuestion::create());
        if (!view)
            return view;
        view->setPosition(QPointF(50, 80));
        view->setData(std::make_shared<QuizQuestionData>(_doc->root().child("Question")));
        view->setSettings(std::make_shared<QuizSettingsData>(_doc->root().child("settings")));
        _fixture->stage()->addChild(view.get());
        return view;
    }

    std::unique_ptr<quiz::Quiz> quizView()
    {
        std::unique_ptr<quiz::Quiz> view(quiz::Quiz::create());
        if (view)
            _fixture->stage()->addChild(view.get());
        return view;
    }

private Q_SLOTS:
    void init() { _fixture = std::make_unique<QuizFixture>(); }
    void cleanup()
    {
        _fixture.reset();
        _doc.reset();
        platform::RuntimeFacts::clearOverride();
    }

    void checkBoxStates()
    {
        std::unique_ptr<QuizCheckBox> box(QuizCheckBox::create());
        QVERIFY(box);
        _fixture->stage()->addChild(box.get());
        box->setTitle(QStringLiteral("Keep the exit clear"));
        QCOMPARE(box->currentFrame(), 1);
        QVERIFY(!box->titleIsBold());
        QVERIFY(!box->titleField()->htmlText().contains(QLatin1String("<b>")));
        // One line of title stands centred on the button.
        const QuizCheckBox *b = box.get();
        QCOMPARE(b->titleField()->y() + b->titleField()->height() / 2,
                 b->button()->y() + b->button()->height() / 2);
        QCOMPARE(box->frameLabels().size(), 4);

        box->showChosen();
        QVERIFY(box->titleIsBold());
        QCOMPARE(box->titleField()->htmlText(), QStringLiteral("<b>Keep the exit clear</b>"));
        box->showWrong();
        QVERIFY(!box->titleIsBold());
        box->showCorrect();
        QVERIFY(box->titleIsBold());
        QCOMPARE(box->title(), QStringLiteral("Keep the exit clear"));
    }

    void checkBoxIsChosenOnce()
    {
        std::unique_ptr<QuizCheckBox> box(QuizCheckBox::create());
        QVERIFY(box);
        box->setPosition(QPointF(100, 100));
        _fixture->stage()->addChild(box.get());
        box->setTitle(QStringLiteral("Answer"));
        int calls = 0;
        box->addClickListener([&calls] { ++calls; });
        click(box->button());
        QVERIFY(box->selected());
        QCOMPARE(box->currentFrame(), box->chosenFrame());
        QCOMPARE(calls, 1);
        click(box->button());
        QCOMPARE(calls, 1);
    }

    void phoneBoxIsLargerAndChosenOnPress()
    {
        std::unique_ptr<QuizCheckBox> desktop(QuizCheckBox::create());
        platform::RuntimeFacts::override({QStringLiteral("Linux"), QStringLiteral("Android"), {}});
        std::unique_ptr<QuizCheckBox> phone(QuizCheckBox::create());
        QVERIFY(desktop && phone);
        QVERIFY(phone->button()->height() > desktop->button()->height());
        phone->setPosition(QPointF(100, 100));
        _fixture->stage()->addChild(phone.get());
        const QPointF at = phone->button()->mapToScene(QPointF(5, 5));
        QTest::mousePress(_fixture->window(), Qt::LeftButton, {}, at.toPoint());
        QVERIFY(phone->selected());
        QTest::mouseRelease(_fixture->window(), Qt::LeftButton, {}, at.toPoint());
    }

    void checkBoxLayout_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("phone");
        QTest::newRow("one column") << 1 << false;
        QTest::newRow("three columns") << 3 << false;
        QTest::newRow("two columns, four answers") << 2 << false;
        QTest::newRow("phone, one column") << 1 << true;
    }

    void checkBoxLayout()
    {
        QFETCH(int, columns);
        QFETCH(bool, phone);
        if (phone)
            platform::RuntimeFacts::override(
                {QStringLiteral("Linux"), QStringLiteral("Android"), {}});
        const QString answers = columns == 2 ? "CWWW" : "CWW";
        auto view = question(quizxml::question("Q", answers),
                             {QStringLiteral("Columns=%1").arg(columns)});
        QVERIFY(view);
        const auto boxes = view->checkBoxes();
        QCOMPARE(boxes.size(), answers.size());
        const qreal gap = QuizQuestion::GAP;
        const TextField *title = view->titleField();
        const TextField *text = view->questionField();
        for (int n = 0; n < boxes.size(); ++n) {
            const QuizCheckBox *box = boxes.at(n);
            QCOMPARE(box->objectName(), QStringLiteral("checkbox_%1").arg(n + 1));
            QCOMPARE(box->title(), QStringLiteral("Answer %1").arg(n + 1));
            const qreal labelWidth
                = (title->width() - (box->titleField()->x() + gap) * columns) / columns;
            QCOMPARE(box->titleField()->width(), labelWidth);
            const int row = n / columns, column = n % columns;
            if (column == 0)
                QCOMPARE(box->x(), title->x());
            else
                QCOMPARE(box->x(), boxes.at(n - 1)->x() + boxes.at(n - 1)->width() + gap);
            if (n == 0) {
                QCOMPARE(box->y(), text->y() + text->height() + gap);
            } else if (column == 0) {
                const QuizCheckBox *above = boxes.at(n - columns);
                const qreal distance = box->y() - above->y();
                QCOMPARE(distance, std::max(above->height() + 5, phone ? 48.55 : 0.0));
            } else {
                QCOMPARE(box->y(), boxes.at(n - 1)->y());
            }
            Q_UNUSED(row)
        }
        // Every row lies within the question's width.
        QVERIFY(boxes.last()->x() + boxes.last()->width() <= title->x() + title->width());
    }

    void twoCorrectAnswers_data()
    {
        QTest::addColumn<QList<int>>("choices");
        QTest::addColumn<bool>("correct");
        QTest::newRow("both correct") << QList<int> {0, 1} << true;
        QTest::newRow("one right, one wrong") << QList<int> {0, 2} << false;
    }

    void twoCorrectAnswers()
    {
        QFETCH(QList<int>, choices);
        QFETCH(bool, correct);
        auto view = question(quizxml::question("Q", "CCW"));
        QVERIFY(view);
        int completed = 0;
        view->addEventListener(QLatin1String(QuizQuestion::COMPLETE),
                               [&completed](platform::Event &) { ++completed; });
        const auto boxes = view->checkBoxes();
        click(boxes.at(choices.at(0)));
        QCOMPARE(completed, 0);
        QVERIFY(!view->data()->completed);
        click(boxes.at(choices.at(0))->button());
        click(boxes.at(choices.at(1))->button());
        QCOMPARE(completed, 1);
        QVERIFY(view->data()->completed);
        QCOMPARE(view->data()->correct, correct);
        QCOMPARE(view->lastChecked(), choices.at(1));
        // Answers are shown: both correct boxes as correct, a wrong choice as wrong.
        QCOMPARE(boxes.at(0)->currentFrame(), boxes.at(0)->correctFrame());
        QCOMPARE(boxes.at(1)->currentFrame(), boxes.at(1)->correctFrame());
        QCOMPARE(boxes.at(2)->currentFrame(), correct ? 1 : boxes.at(2)->wrongFrame());
        // Locked: the last box takes no choice.
        click(boxes.at(correct ? 2 : 1)->button());
        QCOMPARE(completed, 1);
        QCOMPARE(view->chosen().count(true), 2);
    }

    void withoutShowAnswersNoBoxIsMarked()
    {
        auto view = question(quizxml::question("Q", "CWW"), {"Show_Answers=0"});
        QVERIFY(view);
        const auto boxes = view->checkBoxes();
        click(boxes.at(1)->button());
        QVERIFY(view->data()->completed);
        QCOMPARE(boxes.at(0)->currentFrame(), 1);
        QCOMPARE(boxes.at(1)->currentFrame(), boxes.at(1)->chosenFrame());
        QCOMPARE(boxes.at(2)->currentFrame(), 1);
    }

    void freeTextCompletesOnTheFirstCharacter()
    {
        auto view = question(
            quizxml::question("T", "", "exam", "qType=\"TEXT\"").replace("qType=\"MC\" ", ""));
        QVERIFY(view);
        QVERIFY(view->checkBoxes().isEmpty());
        QVERIFY(view->commentField()->isVisible());
        QVERIFY(view->commentCaption() && view->commentCaption()->isVisible());
        // Without answers the comment area follows the question text.
        QCOMPARE(view->commentCaption()->y(),
                 view->questionField()->y() + view->questionField()->height()
                     + QuizQuestion::COMMENT_GAP);
        // Shown: the keyboard goes to the comment field once the view stands on the stage, and
        // leaves with the view: the window keeps no focus item that has gone.
        QCoreApplication::processEvents();
        QQuickItem *editor = view->commentField()->findChild<QQuickItem *>();
        QVERIFY(editor && editor->hasActiveFocus() && editor->hasFocus());
        view->setParentItem(nullptr);
        QVERIFY(!_fixture->window()->activeFocusItem()
                || _fixture->window()->activeFocusItem()->window());
        _fixture->stage()->addChild(view.get());
        view->commentField()->takeFocus();
        int completed = 0;
        view->addEventListener(QLatin1String(QuizQuestion::COMPLETE),
                               [&completed](platform::Event &) { ++completed; });
        QTest::keyClick(_fixture->window(), Qt::Key_O);
        QCOMPARE(completed, 1);
        QVERIFY(view->data()->completed);
        QVERIFY(!view->data()->correct);
        typeInto(view->commentField(), QStringLiteral("k"));
        QCOMPARE(completed, 1);
        QCOMPARE(view->data()->comment, QStringLiteral("ok"));
    }

    void commentFieldOnlyWithACommentBox_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<bool>("visible");
        QTest::newRow("no comment box") << "" << false;
        QTest::newRow("comment box") << "CommentBox=\"1\"" << true;
    }

    void commentFieldOnlyWithACommentBox()
    {
        QFETCH(QString, attributes);
        QFETCH(bool, visible);
        auto view = question(quizxml::question("Q", "CWW", "exam", attributes));
        QVERIFY(view);
        QCOMPARE(view->commentField()->isVisible(), visible);
        QCOMPARE(view->commentCaption()->isVisible(), visible);
        QCOMPARE(view->getStaticFieldByText(QLatin1String(QuizQuestion::COMMENT_CAPTION)),
                 view->commentCaption());
        // The comment area stands right below the answers, box and field with it.
        const QuizCheckBox *last = view->checkBoxes().last();
        QCOMPARE(view->commentCaption()->y(),
                 last->y() + last->height() + QuizQuestion::COMMENT_GAP);
        QCOMPARE(view->commentBox()->isVisible(), visible);
        QVERIFY(view->commentBox()->y() > view->commentCaption()->y());
        QVERIFY(view->commentField()->y() > view->commentBox()->y());
        QVERIFY(view->commentField()->y() + view->commentField()->height()
                <= view->commentBox()->y() + view->commentBox()->height());
        if (!visible) {
            // What reaches the hidden field is no comment.
            view->commentField()->setText(QStringLiteral("hidden"));
            Q_EMIT view->commentField()->changed();
            QVERIFY(view->data()->comment.isEmpty());
            return;
        }
        // A comment does not complete a choice question.
        typeInto(view->commentField(), QStringLiteral("note"));
        QCOMPARE(view->data()->comment, QStringLiteral("note"));
        QVERIFY(!view->data()->completed);
    }

    // On a phone four answers and a comment box fill the question's area: the box gives up
    // height instead of running past it.
    void commentAreaFitsBelowFourPhoneAnswers()
    {
        platform::RuntimeFacts::override({QStringLiteral("Linux"), QStringLiteral("Android"), {}});
        auto view = question(quizxml::question("Q", "CWWW", "exam", "CommentBox=\"1\""));
        QVERIFY(view);
        const platform::View *box = view->commentBox();
        const TextField *field = view->commentField();
        QVERIFY(box->y() + box->height() <= view->height());
        QVERIFY(field->height() >= QuizQuestion::MIN_COMMENT_HEIGHT);
        QVERIFY(field->y() + field->height() <= box->y() + box->height());
        const QuizCheckBox *last = view->checkBoxes().last();
        QVERIFY(view->commentCaption()->y() >= last->y() + last->height());
    }

    void fontSizeOverridesTheTexts_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<qreal>("titleSize");
        QTest::addColumn<qreal>("commentSize");
        QTest::newRow("default 14") << QStringList {} << 14.0 << 12.0;
        QTest::newRow("FontSize 20") << QStringList {"FontSize=20"} << 20.0 << 18.0;
        QTest::newRow("FontSize empty keeps the layout's")
            << QStringList {"FontSize="} << 0.0 << 0.0;
    }

    void fontSizeOverridesTheTexts()
    {
        QFETCH(QStringList, settings);
        QFETCH(qreal, titleSize);
        QFETCH(qreal, commentSize);
        auto view = question(quizxml::question("Q", "CW", "exam", "CommentBox=\"1\""), settings);
        QVERIFY(view);
        const auto sizeOf = [](const TextField *field) {
            return field->textFormat().size.value_or(0);
        };
        QCOMPARE(sizeOf(view->titleField()), titleSize);
        QCOMPARE(sizeOf(view->questionField()), titleSize);
        QCOMPARE(sizeOf(view->commentField()), commentSize);
        QCOMPARE(sizeOf(view->checkBoxes().first()->titleField()), titleSize);
        if (titleSize > 0) {
            // The size wins over the sizes the text itself names.
            view->titleField()->setHtmlText(QStringLiteral("<font size=\"40\">Big</font>"));
            QTextCursor cursor(view->titleField()->document());
            cursor.setPosition(1);
            QCOMPARE(cursor.charFormat().intProperty(QTextFormat::FontPixelSize), int(titleSize));
        }
    }

    void quizometerReachesHalfAfterOneSecond()
    {
        auto view = quizView();
        QVERIFY(view && view->quizometer());
        quiz::Quizometer *meter = view->quizometer();
        meter->setProgress(2, 4);
        Clock::instance().advance(500);
        QCOMPARE(meter->barScale(), 0.0);
        Clock::instance().advance(250);
        QVERIFY(meter->barScale() > 0 && meter->barScale() < 0.5);
        Clock::instance().advance(250);
        QCOMPARE(meter->barScale(), 0.5);
        QQuickItem *bar = meter->bar();
        const QQuickItem *track = meter->find(QStringLiteral("track"));
        const QRectF shown = bar->mapRectToItem(meter, QRectF(0, 0, bar->width(), bar->height()));
        QCOMPARE(shown.width(), track->width() / 2);
        // No questions: an empty bar, not a division by zero.
        meter->setProgress(0, 0);
        Clock::instance().advance(1000);
        QCOMPARE(meter->barScale(), 0.0);
    }

    void introTurnsIntoPlace()
    {
        auto view = quizView();
        QVERIFY(view && view->intro());
        quiz::QuizIntro *intro = view->intro();
        int completed = 0;
        intro->addEventListener(QLatin1String(quiz::QuizIntro::COMPLETE),
                                [&completed](platform::Event &) { ++completed; });
        intro->start(true);
        QVERIFY(intro->isVisible());
        QCOMPARE(intro->rotation(), -90.0);
        QCOMPARE(intro->opacity(), 0.0);
        QCOMPARE(intro->scale(), 0.0);
        Clock::instance().advance(999);
        QCOMPARE(completed, 0);
        Clock::instance().advance(1);
        QCOMPARE(completed, 1);
        QCOMPARE(intro->rotation(), 0.0);
        QCOMPARE(intro->opacity(), 1.0);
        QCOMPARE(intro->scale(), 1.0);
    }

    void reportTakesTheSettingsTexts()
    {
        auto view = quizView();
        QVERIFY(view && view->report());
        const Xml doc(quizxml::settings({"Retake_Test=Try again", "Ratio=Your score:",
                                         "No_Issues=Perfect", "Most_Issues=Press Continue"}));
        quiz::QuizReport *report = view->report();
        report->setSettings(std::make_shared<QuizSettingsData>(doc.root()));
        QCOMPARE(report->retakeField()->text(), QStringLiteral("Try again"));
        QCOMPARE(report->ratioField()->text(), QStringLiteral("Your score:"));
        QCOMPARE(report->issueField()->text(), QStringLiteral("Perfect"));
        QCOMPARE(report->actionField()->text(), QStringLiteral("Press Continue"));
        QVERIFY(!report->yes()->isVisible());
    }
};

int runViewTests(int argc, char **argv)
{
    TestViews test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_views.moc"
