#include "fixture.h"

#include "quiz/ChoiceEvaluation.h"
#include "quiz/QuizDefinition.h"
#include "quiz/QuizInteraction.h"
#include "quiz/QuizQuestionData.h"
#include "quiz/QuizResult.h"
#include "quiz/QuizSelection.h"
#include "quiz/QuizSettingsData.h"
#include "quiz/QuizShuffle.h"
#include "tracking/SCORM.h"

#include <QTest>

using quiz::ChoiceEvaluation;
using quiz::QuizDefinition;
using quiz::QuizInteraction;
using quiz::QuizQuestionData;
using quiz::QuizResult;
using quiz::QuizSelection;
using quiz::QuizSettingsData;
using quiz::QuizShuffle;
using Mark = ChoiceEvaluation::Mark;

namespace {

// A random source that plays back the given numbers.
QuizShuffle::Random script(QList<double> numbers)
{
    auto queue = std::make_shared<QList<double>>(std::move(numbers));
    return [queue] {
        return queue->isEmpty() ? 0.0 : queue->takeFirst();
    };
}

QuizDefinition definitionOf(const QList<QByteArray> &questions)
{
    return QuizDefinition::parse(quizxml::quizes(questions));
}

QStringList idsOf(const quiz::QuestionRecords &records)
{
    QStringList ids;
    for (const auto &record : records)
        ids << record->id;
    return ids;
}

QList<QByteArray> numberedQuestions(int count)
{
    QList<QByteArray> questions;
    for (int i = 1; i <= count; ++i)
        questions << quizxml::question(QString::number(i), "CW");
    return questions;
}

} // namespace

class TestLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QuizShuffle::setRandomSource({}); }

    void shufflePick_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<int>("expected");
        QTest::newRow("0 of 5") << 0.0 << 5 << 0;
        QTest::newRow("just under a half step") << 0.124 << 5 << 0;
        QTest::newRow("half step rounds up") << 0.125 << 5 << 1;
        QTest::newRow("near 1 of 5") << 0.99 << 5 << 4;
        QTest::newRow("half of 2 rounds up") << 0.5 << 2 << 1;
        QTest::newRow("under half of 2") << 0.49 << 2 << 0;
        QTest::newRow("one remaining") << 0.9 << 1 << 0;
        QTest::newRow("source out of range") << 7.0 << 3 << 2;
    }

    void shufflePick()
    {
        QFETCH(double, r);
        QFETCH(int, remaining);
        QFETCH(int, expected);
        QCOMPARE(QuizShuffle::pick(r, remaining), expected);
    }

    void shuffleTakesTheScriptedPicks()
    {
        const QStringList shuffled
            = QuizShuffle::shuffle(QStringList {"a", "b", "c", "d"}, script({0.5, 0.0, 0.99, 0.3}));
        QCOMPARE(shuffled, (QStringList {"c", "a", "d", "b"}));
    }

    void shuffleFavoursInnerPicksTwice()
    {
        // Evenly spread numbers: the first and last of three are picked half as often as the
        // middle.
        int counts[3] = {};
        for (int k = 0; k < 1000; ++k)
            ++counts[QuizShuffle::pick((k + 0.5) / 1000, 3)];
        QCOMPARE(counts[0], 250);
        QCOMPARE(counts[1], 500);
        QCOMPARE(counts[2], 250);
    }

    void onlyTheQuizTypeIsAsked()
    {
        const QuizDefinition definition
            = definitionOf({quizxml::question("1", "CW"), quizxml::question("2", "CW", "task"),
                            quizxml::question("3", "CW"), quizxml::question("4", "CW", "task")});
        QCOMPARE(idsOf(QuizSelection::matching(definition, "exam")), (QStringList {"1", "3"}));
        QCOMPARE(idsOf(QuizSelection::matching(definition, "task")), (QStringList {"2", "4"}));
        QVERIFY(QuizSelection::matching(definition, QString()).isEmpty());
    }

    void askingOrder_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QList<double>>("randoms");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all, in document order")
            << QStringList {} << QList<double> {} << QStringList {"1", "2", "3", "4", "5", "6"};
        QTest::newRow("five of them, in order")
            << QStringList {"number_questions_used=5"} << QList<double> {}
            << QStringList {"1", "2", "3", "4", "5"};
        QTest::newRow("five of them, shuffled first")
            << QStringList {"number_questions_used=5", "Random=1"}
            << QList<double> {0.99, 0.0, 0.5, 0.25, 0.0, 0.0}
            << QStringList {"6", "1", "4", "3", "2"};
        QTest::newRow("more than there are")
            << QStringList {"number_questions_used=9"} << QList<double> {}
            << QStringList {"1", "2", "3", "4", "5", "6"};
        QTest::newRow("Random true is not random")
            << QStringList {"Random=true", "number_questions_used=2"} << QList<double> {0.99, 0.99}
            << QStringList {"1", "2"};
    }

    void askingOrder()
    {
        QFETCH(QStringList, settings);
        QFETCH(QList<double>, randoms);
        QFETCH(QStringList, expected);
        const QuizDefinition definition = definitionOf(numberedQuestions(6));
        const Xml doc(quizxml::settings(settings));
        const QuizSettingsData data(doc.root());
        const auto asked = QuizSelection::askingOrder(
            QuizSelection::matching(definition, data.typeString), data, script(randoms));
        QCOMPARE(idsOf(asked), expected);
    }

    void evaluation_data()
    {
        QTest::addColumn<QList<bool>>("correct");
        QTest::addColumn<QList<int>>("choices");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("isCorrect");
        QTest::addColumn<QList<int>>("marks"); // with answers shown
        const int P = int(Mark::Plain), H = int(Mark::Chosen), C = int(Mark::Correct),
                  W = int(Mark::Wrong);
        QTest::newRow("one correct, chosen") << QList<bool> {true, false, false} << QList<int> {0}
                                             << true << true << QList<int> {C, P, P};
        QTest::newRow("one correct, a wrong one chosen")
            << QList<bool> {true, false, false} << QList<int> {1} << true << false
            << QList<int> {C, W, P};
        QTest::newRow("two correct, open after one")
            << QList<bool> {true, true, false} << QList<int> {0} << false << false
            << QList<int> {H, P, P};
        QTest::newRow("two correct, both chosen")
            << QList<bool> {true, true, false} << QList<int> {1, 0} << true << true
            << QList<int> {C, C, P};
        QTest::newRow("two correct, one right and one wrong")
            << QList<bool> {true, true, false} << QList<int> {0, 2} << true << false
            << QList<int> {C, C, W};
        QTest::newRow("a box chosen twice counts once")
            << QList<bool> {true, true, false} << QList<int> {0, 0} << false << false
            << QList<int> {H, P, P};
        QTest::newRow("no choice after completion")
            << QList<bool> {true, false} << QList<int> {1, 0} << true << false << QList<int> {C, W};
        QTest::newRow("none marked correct completes on the first choice")
            << QList<bool> {false, false} << QList<int> {1} << true << false << QList<int> {P, W};
        QTest::newRow("no such answer")
            << QList<bool> {true} << QList<int> {3, -1} << false << false << QList<int> {P};
    }

    void evaluation()
    {
        QFETCH(QList<bool>, correct);
        QFETCH(QList<int>, choices);
        QFETCH(bool, complete);
        QFETCH(bool, isCorrect);
        QFETCH(QList<int>, marks);
        ChoiceEvaluation evaluation(correct);
        for (int choice : std::as_const(choices))
            evaluation.choose(choice);
        QCOMPARE(evaluation.isComplete(), complete);
        QCOMPARE(evaluation.isCorrect(), isCorrect);
        for (int i = 0; i < marks.size(); ++i) {
            QCOMPARE(int(evaluation.mark(i, true)), marks.at(i));
            // Without answers shown, only the learner's own choices show.
            QCOMPARE(evaluation.mark(i, false),
                     evaluation.isChosen(i) ? Mark::Chosen : Mark::Plain);
            QCOMPARE(evaluation.isLocked(i), complete || evaluation.isChosen(i));
        }
    }

    void interactionRecords_data()
    {
        QTest::addColumn<QByteArray>("question");
        QTest::addColumn<QList<bool>>("chosen");
        QTest::addColumn<bool>("correct");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QStringList>(
            "expected"); // fields 2..8 of each record, "|" between records
        QTest::newRow("choice, correct")
            << quizxml::question("Q1", "CWW") << QList<bool> {true, false, false} << true << ""
            << QStringList {"Q1;null;true-false;f;t;correct;10"};
        QTest::newRow("choice, wrong")
            << quizxml::question("Q1", "CWW") << QList<bool> {false, true, false} << false << ""
            << QStringList {"Q1;null;true-false;t;t;wrong;0"};
        QTest::newRow("choice left unanswered")
            << quizxml::question("Q1", "CW", "exam", "CommentBox=\"1\"")
            << QList<bool> {false, false} << false << ""
            << QStringList {"Q1;null;true-false;t;t;wrong;"};
        QTest::newRow("choice with a comment: a second record")
            << quizxml::question("Q1", "CW", "exam", "CommentBox=\"1\"")
            << QList<bool> {true, false} << true << "Good one"
            << QStringList {"Q1;null;true-false;f;t;correct;10",
                            "Q1;null;fill-in;text;Good one;neutral;10"};
        QTest::newRow("a separator in the comment travels as a comma")
            << quizxml::question("Q1", "CW", "exam", "CommentBox=\"1\"")
            << QList<bool> {false, false} << false << "a;b"
            << QStringList {"Q1;null;true-false;t;t;wrong;", "Q1;null;fill-in;text;a,b;neutral;"};
        QTest::newRow("a separator in the question's ID travels as a comma")
            << quizxml::question("Q;7", "CW", "exam", "CommentBox=\"1\"")
            << QList<bool> {true, false} << true << "ok"
            << QStringList {"Q,7;null;true-false;f;t;correct;10",
                            "Q,7;null;fill-in;text;ok;neutral;10"};
        QTest::newRow("last chosen in answer order gives the score")
            << QByteArray("<Question QuestionID=\"Q2\" qType=\"MC\"><Text>t</Text>"
                          "<Answer Correct=\"1\" Score=\"3\" Order=\"1\"><Text>a</Text></Answer>"
                          "<Answer Correct=\"1\" Score=\"7.5\" Order=\"2\"><Text>b</Text></Answer>"
                          "</Question>")
            << QList<bool> {true, true} << true << ""
            << QStringList {"Q2;null;true-false;f;t;correct;7.5"};
        QTest::newRow("free text with a comment")
            << quizxml::question("T1", "", "exam", "qType=\"TEXT\"").replace("qType=\"MC\" ", "")
            << QList<bool> {} << false << "My answer"
            << QStringList {"T1;null;fill-in;text;My answer;neutral;"};
        QTest::newRow("free text without a comment is not reported")
            << quizxml::question("T1", "", "exam", "qType=\"TEXT\"").replace("qType=\"MC\" ", "")
            << QList<bool> {} << false << "" << QStringList {};
    }

    void interactionRecords()
    {
        QFETCH(QByteArray, question);
        QFETCH(QList<bool>, chosen);
        QFETCH(bool, correct);
        QFETCH(QString, comment);
        QFETCH(QStringList, expected);
        const Xml doc(question);
        QuizQuestionData data(doc.root());
        data.correct = correct;
        data.comment = comment;
        // 01:02:03.456 on 1 January 1970 (UTC here), and 25 hours since tracking began.
        const auto records = QuizInteraction::records(data, chosen, 3723456, 90000000);
        QCOMPARE(records.size(), expected.size());
        for (qsizetype i = 0; i < records.size(); ++i) {
            const QStringList &fields = records.at(i);
            QCOMPARE(fields.size(), 9);
            // As sent: nine fields, each after its ";".
            QCOMPARE(tracking::SCORM::interactionRecord(fields).count(u';'), 9);
            QCOMPARE(fields.first(), QStringLiteral("01:02:03.4"));
            QCOMPARE(fields.mid(1, 7).join(u';'), expected.at(i));
            QCOMPARE(fields.last(), QStringLiteral("01:00:00.0"));
        }
    }

    void ratio_data()
    {
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("expected");
        QTest::newRow("3 of 4") << 3 << 4 << 75;
        QTest::newRow("1 of 3") << 1 << 3 << 33;
        QTest::newRow("2 of 3") << 2 << 3 << 67;
        QTest::newRow("1 of 8 rounds half up") << 1 << 8 << 13;
        QTest::newRow("none") << 0 << 3 << 0;
        QTest::newRow("all") << 4 << 4 << 100;
        QTest::newRow("nothing asked") << 0 << 0 << 0;
    }

    void ratio()
    {
        QFETCH(int, correct);
        QFETCH(int, asked);
        QFETCH(int, expected);
        QCOMPARE(QuizResult::ratio(correct, asked), expected);
    }

    void resultText_data()
    {
        QTest::addColumn<int>("ratio");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("color");
        QTest::newRow("100") << 100 << "none"
                             << "#0099ff";
        QTest::newRow("75") << 75 << "few"
                            << "";
        QTest::newRow("61") << 61 << "few"
                            << "";
        QTest::newRow("60") << 60 << "some"
                            << "";
        QTest::newRow("31") << 31 << "some"
                            << "";
        QTest::newRow("30") << 30 << "many"
                            << "#333333";
        QTest::newRow("0") << 0 << "many"
                           << "#333333";
    }

    void resultText()
    {
        QFETCH(int, ratio);
        QFETCH(QString, text);
        QFETCH(QString, color);
        const Xml doc(quizxml::settings(
            {"No_Issues=none", "Few_Issues=few", "Some_Issues=some", "Many_Issues=many"}));
        const auto result = QuizResult::resultText(ratio, QuizSettingsData(doc.root()));
        QCOMPARE(result.html, text);
        QCOMPARE(result.color ? result.color->name() : QString(), color);
    }

    void passMark()
    {
        QVERIFY(QuizResult::passes(75, 75));
        QVERIFY(QuizResult::passes(75, 0));
        QVERIFY(!QuizResult::passes(75, 80));
    }
};

int runLogicTests(int argc, char **argv)
{
    TestLogic test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logic.moc"
