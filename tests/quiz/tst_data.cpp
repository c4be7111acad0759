#include "fixture.h"

#include "platform/RuntimeFacts.h"
#include "quiz/QuizDefinition.h"
#include "quiz/QuizQuestionData.h"
#include "quiz/QuizSettingsData.h"

#include <QStringDecoder>
#include <QTest>

using quiz::QuizAnswerData;
using quiz::QuizDefinition;
using quiz::QuizQuestionData;
using quiz::QuizSettingsData;

namespace {

QVariant field(const QuizSettingsData &s, const QString &name)
{
    static const QHash<QString, std::function<QVariant(const QuizSettingsData &)>> fields {
        {"columns",
         [](const auto &d) {
             return d.columns;
         }},
        {"random",
         [](const auto &d) {
             return d.random;
         }},
        {"showIntro",
         [](const auto &d) {
             return d.showIntro;
         }},
        {"showResults",
         [](const auto &d) {
             return d.showResults;
         }},
        {"showCertificate",
         [](const auto &d) {
             return d.showCertificate;
         }},
        {"type",
         [](const auto &d) {
             return d.type;
         }},
        {"typeString",
         [](const auto &d) {
             return d.typeString;
         }},
        {"loadsQuizAtScreenLevel",
         [](const auto &d) {
             return d.loadsQuizAtScreenLevel;
         }},
        {"showFeedback",
         [](const auto &d) {
             return d.showFeedback;
         }},
        {"passMark",
         [](const auto &d) {
             return d.passMark;
         }},
        {"fontSize",
         [](const auto &d) {
             return d.fontSize;
         }},
        {"showAnswers",
         [](const auto &d) {
             return d.showAnswers;
         }},
        {"numberQuestionsUsed",
         [](const auto &d) {
             return d.numberQuestionsUsed;
         }},
        {"ratio",
         [](const auto &d) {
             return d.ratio;
         }},
        {"issuesLevel5",
         [](const auto &d) {
             return d.issuesLevel5;
         }},
    };
    return fields.value(name)(s);
}

// The document indices (from 1) of a question's answers in list order.
QString answerOrder(const QStringList &orders)
{
    QByteArray xml = "<Question QuestionType=\"exam\"><Answers>";
    for (int i = 0; i < orders.size(); ++i)
        xml += QStringLiteral("<Answer AnswerID=\"%1\" Order=\"%2\"><Text>a</Text></Answer>")
                   .arg(i + 1)
                   .arg(orders.at(i))
                   .toUtf8();
    const Xml doc(xml + "</Answers></Question>");
    const QuizQuestionData question(doc.root());
    QStringList ids;
    for (const QuizAnswerData &answer : question.answers)
        ids << answer.id;
    return ids.join(u',');
}

} // namespace

class TestData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { platform::RuntimeFacts::clearOverride(); }

    void settingsReadings_data()
    {
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("Columns missing") << QStringList {} << "columns" << QVariant(1);
        QTest::newRow("Columns 0") << QStringList {"Columns=0"} << "columns" << QVariant(1);
        QTest::newRow("Columns -2") << QStringList {"Columns=-2"} << "columns" << QVariant(1);
        QTest::newRow("Columns 3") << QStringList {"Columns=3"} << "columns" << QVariant(3);
        QTest::newRow("Random true") << QStringList {"Random=true"} << "random" << QVariant(false);
        QTest::newRow("Random 1") << QStringList {"Random=1"} << "random" << QVariant(true);
        QTest::newRow("Random 2") << QStringList {"Random=2"} << "random" << QVariant(false);
        QTest::newRow("Show_Intro 1")
            << QStringList {"Show_Intro=1"} << "showIntro" << QVariant(true);
        QTest::newRow("Show_Results 1")
            << QStringList {"Show_Results=1"} << "showResults" << QVariant(true);
        QTest::newRow("Show_Sertificate 1")
            << QStringList {"Show_Sertificate=1"} << "showCertificate" << QVariant(true);
        QTest::newRow("Show_Certificate is not the name")
            << QStringList {"Show_Certificate=1"} << "showCertificate" << QVariant(false);
        QTest::newRow("LoadsQuizatScreenLevel 1") << QStringList {"LoadsQuizatScreenLevel=1"}
                                                  << "loadsQuizAtScreenLevel" << QVariant(true);
        QTest::newRow("ShowFeedback 1")
            << QStringList {"ShowFeedback=1"} << "showFeedback" << QVariant(true);
        QTest::newRow("QuizType missing") << QStringList {} << "typeString" << QVariant("exam");
        QTest::newRow("QuizType 0")
            << QStringList {"QuizType=0"} << "typeString" << QVariant("exam");
        QTest::newRow("QuizType 2")
            << QStringList {"QuizType=2"} << "typeString" << QVariant("task");
        QTest::newRow("QuizType 2 number") << QStringList {"QuizType=2"} << "type" << QVariant(2);
        QTest::newRow("PassMark fraction")
            << QStringList {"PassMark=75.9"} << "passMark" << QVariant(75);
        QTest::newRow("PassMark missing") << QStringList {} << "passMark" << QVariant(0);
        QTest::newRow("FontSize missing") << QStringList {} << "fontSize" << QVariant(14);
        QTest::newRow("FontSize empty") << QStringList {"FontSize="} << "fontSize" << QVariant(0);
        QTest::newRow("FontSize 20") << QStringList {"FontSize=20"} << "fontSize" << QVariant(20);
        QTest::newRow("Show_Answers missing") << QStringList {} << "showAnswers" << QVariant(true);
        QTest::newRow("Show_Answers 0")
            << QStringList {"Show_Answers=0"} << "showAnswers" << QVariant(false);
        QTest::newRow("Show_Answers empty")
            << QStringList {"Show_Answers="} << "showAnswers" << QVariant(false);
        QTest::newRow("Show_Answers 1")
            << QStringList {"Show_Answers=1"} << "showAnswers" << QVariant(true);
        QTest::newRow("number_questions_used missing")
            << QStringList {} << "numberQuestionsUsed" << QVariant(0);
        QTest::newRow("number_questions_used 5")
            << QStringList {"number_questions_used=5"} << "numberQuestionsUsed" << QVariant(5);
        QTest::newRow("Ratio HTML") << QStringList {"Ratio=&lt;b&gt;Score:&lt;/b&gt;"} << "ratio"
                                    << QVariant("<b>Score:</b>");
        QTest::newRow("Most_Issues") << QStringList {"Most_Issues=Press Continue"} << "issuesLevel5"
                                     << QVariant("Press Continue");
    }

    void settingsReadings()
    {
        QFETCH(QStringList, children);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        const Xml doc(quizxml::settings(children));
        const QuizSettingsData settings(doc.root());
        QCOMPARE(::field(settings, field), expected);
        QCOMPARE(settings.rawData, doc.root());
    }

    void fontSizeDefaultsLargerOnPhones_data()
    {
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<int>("expected");
        QTest::newRow("desktop") << "Linux" << QStringList {} << 14;
        QTest::newRow("Android") << "Android Linux" << QStringList {} << 18;
        QTest::newRow("iOS") << "Apple iOS" << QStringList {} << 18;
        QTest::newRow("iOS, empty FontSize") << "Apple iOS" << QStringList {"FontSize="} << 0;
    }

    void fontSizeDefaultsLargerOnPhones()
    {
        QFETCH(QString, manufacturer);
        QFETCH(QStringList, children);
        QFETCH(int, expected);
        platform::RuntimeFacts::override({QStringLiteral("Linux"), manufacturer, {}});
        const Xml doc(quizxml::settings(children));
        QCOMPARE(QuizSettingsData(doc.root()).fontSize, expected);
        if (children.isEmpty())
            QCOMPARE(QuizSettingsData().fontSize, expected);
    }

    void noSettingsElementHasNoQuizType()
    {
        const QuizSettingsData settings;
        QVERIFY(settings.typeString.isEmpty());
        QVERIFY(!settings.rawData);
        QVERIFY(settings.showAnswers);
    }

    void settingsAreFoundInsideQuizes_data()
    {
        QTest::addColumn<QByteArray>("screen");
        QTest::addColumn<QString>("expectedPassMark");
        QTest::newRow("direct") << QByteArray(
            "<screen><Quizes><settings><PassMark>10</PassMark></settings></Quizes></screen>")
                                << "10";
        QTest::newRow("deep, after one outside Quizes")
            << QByteArray("<screen><settings><PassMark>1</PassMark></settings><a><Quizes><b>"
                          "<settings><PassMark>20</PassMark></settings></b></Quizes></a></screen>")
            << "20";
        QTest::newRow("first of two")
            << QByteArray("<screen><Quizes><settings><PassMark>30</PassMark></settings></Quizes>"
                          "<Quizes><settings><PassMark>40</PassMark></settings></Quizes></screen>")
            << "30";
        QTest::newRow("none") << QByteArray("<screen><settings/></screen>") << "";
    }

    void settingsAreFoundInsideQuizes()
    {
        QFETCH(QByteArray, screen);
        QFETCH(QString, expectedPassMark);
        const Xml doc(screen);
        const pugi::xml_node settings = QuizSettingsData::findIn(doc.root());
        QCOMPARE(QString::fromUtf8(settings.child_value("PassMark")), expectedPassMark);
        QCOMPARE(bool(settings), !expectedPassMark.isEmpty());
    }

    void answersFollowTheirOrder_data()
    {
        QTest::addColumn<QStringList>("orders");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1 2 3") << QStringList {"1", "2", "3"} << "1,2,3";
        QTest::newRow("2 1 3") << QStringList {"2", "1", "3"} << "2,1,3";
        QTest::newRow("3 2 1: past the end appends") << QStringList {"3", "2", "1"} << "3,1,2";
        QTest::newRow("0 on an empty list appends, then before the last")
            << QStringList {"0", "0"} << "2,1";
        QTest::newRow("0 inserts before the last") << QStringList {"1", "2", "0"} << "1,3,2";
        QTest::newRow("far negative goes first") << QStringList {"1", "2", "-7"} << "3,1,2";
        QTest::newRow("duplicates") << QStringList {"1", "1", "1"} << "3,2,1";
        QTest::newRow("gap") << QStringList {"1", "5", "2"} << "1,3,2";
        QTest::newRow("missing reads 0") << QStringList {"1", "", "2"} << "2,3,1";
    }

    void answersFollowTheirOrder()
    {
        QFETCH(QStringList, orders);
        QFETCH(QString, expected);
        QCOMPARE(answerOrder(orders), expected);
    }

    void countedElements()
    {
        // Questions in any Quiz, in document order; text-only ones and text-only answers ignored;
        // answers anywhere below their question.
        const Xml doc("<Quizes><Quiz><Question>only text</Question>"
                      "<Question QuestionID=\"a\"><Text>A</Text><Answers><Answer>x</Answer>"
                      "<group><Answer AnswerID=\"a1\"><Text>1</Text></Answer></group></Answers>"
                      "</Question></Quiz>"
                      "<Quiz><Question QuestionID=\"b\"><Text>B</Text></Question></Quiz></Quizes>");
        const auto questions = QuizQuestionData::countedQuestions(doc.root());
        QCOMPARE(questions.size(), 2);
        const QuizQuestionData a(questions.at(0));
        QCOMPARE(a.id, QStringLiteral("a"));
        QCOMPARE(a.answers.size(), 1);
        QCOMPARE(a.answers.at(0).id, QStringLiteral("a1"));
        QCOMPARE(QuizQuestionData(questions.at(1)).id, QStringLiteral("b"));
    }

    void questionAndAnswerFields()
    {
        const Xml doc(
            "<Question QuestionID=\"Q7\" QuestionType=\"task\" Title=\"&lt;b&gt;T&lt;/b&gt;\" "
            "CommentBox=\"1\" qType=\"TEXT\" image=\"images/q.png\">"
            "<Text><![CDATA[<p>Why?</p>]]></Text><Narrator start=\"0\" stop=\"2\">n.mp3</Narrator>"
            "<Answers><Answer AnswerID=\"A1\" Correct=\"1\" Score=\"2.5\" Order=\"1\" "
            "TaskSeverity=\"3\" ActionByID=\"4\"><Text>Yes</Text><TaskName>tn</TaskName>"
            "<TaskDescription>td</TaskDescription><Feedback>Right</Feedback>"
            "<Narrator stop=\"1\">f.mp3</Narrator></Answer>"
            "<Answer AnswerID=\"A2\" Correct=\"true\" Score=\"\" "
            "Order=\"2\"><Text>No</Text></Answer>"
            "</Answers></Question>");
        const QuizQuestionData q(doc.root());
        QCOMPARE(q.id, QStringLiteral("Q7"));
        QCOMPARE(q.type, QStringLiteral("task"));
        QVERIFY(q.isFreeText());
        QCOMPARE(q.title, QStringLiteral("<b>T</b>"));
        QCOMPARE(q.image, QStringLiteral("images/q.png"));
        QVERIFY(q.hasCommentBox);
        QCOMPARE(q.text, QStringLiteral("<p>Why?</p>"));
        QCOMPARE(QString::fromUtf8(q.narrator.child_value()), QStringLiteral("n.mp3"));
        QVERIFY(q.comment.isEmpty());
        QVERIFY(!q.completed && !q.correct);
        QCOMPARE(q.answers.size(), 2);
        const QuizAnswerData &yes = q.answers.at(0);
        QVERIFY(yes.correct);
        QCOMPARE(yes.score, 2.5);
        QCOMPARE(yes.order, 1);
        QCOMPARE(yes.taskSeverity, 3);
        QCOMPARE(yes.actionByID, 4);
        QCOMPARE(yes.text, QStringLiteral("Yes"));
        QCOMPARE(yes.taskName, QStringLiteral("tn"));
        QCOMPARE(yes.taskDescription, QStringLiteral("td"));
        QCOMPARE(yes.feedback, QStringLiteral("Right"));
        QCOMPARE(QString::fromUtf8(yes.narrator.child_value()), QStringLiteral("f.mp3"));
        const QuizAnswerData &no = q.answers.at(1);
        QVERIFY(!no.correct); // only "1" is correct
        QCOMPARE(no.score, 0.0);
        QVERIFY(!no.narrator);
        // Only "1" turns the comment box on.
        const Xml other("<Question CommentBox=\"true\" qType=\"MC\"><Text>x</Text></Question>");
        const QuizQuestionData choice(other.root());
        QVERIFY(!choice.hasCommentBox);
        QVERIFY(!choice.isFreeText());
    }

    void definitionFiles()
    {
        QString error;
        QVERIFY(QuizDefinition::parse("<Quizes><Quiz", &error).isNull());
        QVERIFY2(error.contains(QLatin1String("line 1")), qPrintable(error));

        // A file saved as UTF-16 reads like any other.
        const QString text
            = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                             "<Quizes><Quiz identifier=\"ÄB01\" Type=\"exam\"/></Quizes>");
        QByteArray utf16("\xFF\xFE");
        utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        const QuizDefinition definition = QuizDefinition::parse(utf16, &error);
        QVERIFY2(!definition.isNull(), qPrintable(error));
        QCOMPARE(QString::fromUtf8(definition.quizElement().attribute("identifier").value()),
                 QStringLiteral("ÄB01"));
    }
};

int runDataTests(int argc, char **argv)
{
    TestData test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_data.moc"
