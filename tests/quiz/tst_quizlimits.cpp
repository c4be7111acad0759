#include "RoomDrive.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// Drive walks of quizzes a careless or hostile course maker would send: settings out of range,
// a question of ten thousand answers, a quiz file too large to read. The room program, headless
// on virtual time; answer 1 of every question in the fixtures is the right one.
class TestQuizLimits : public QObject
{
    Q_OBJECT

    static QString fixture(const char *name)
    {
        return QStringLiteral(LECTERN_FIXTURES_DIR "/") + QLatin1String(name);
    }

    static RoomDrive drive(const QString &course, const QString &screen, const QString &script)
    {
        return RoomDrive::run(QStringLiteral(ROOM_BINARY),
                              {"--course", course, "--reload-to", screen},
                              QStringLiteral("wait 1500\n") + script + QStringLiteral("quit\n"));
    }

    static QString answering(const QList<int> &answers)
    {
        QString script;
        for (int n : answers)
            script += QStringLiteral("click quiz/checkbox_%1\nclick quiz/next\n").arg(n);
        return script;
    }

    static QJsonObject quizOf(const QJsonObject &state) { return state.value("quiz").toObject(); }

    // A course of one quiz screen whose questions come from quizXML.xml, written by `write`.
    static bool writeQuizCourse(const QString &folder, const std::function<bool(QFile &)> &write)
    {
        const QDir dir(folder);
        QFile document(dir.filePath("xml/information.xml"));
        const QByteArray xml
            = "<screens><background><menu><item item_url=\"1\" item_label=\"Quiz\"/></menu>"
              "</background><screen><screen_id>1</screen_id><Template>1</Template><Quizes>"
              "<settings><Show_Results>1</Show_Results></settings></Quizes></screen></screens>";
        QFile questions(dir.filePath("quizXML.xml"));
        return dir.mkpath("xml") && document.open(QIODevice::WriteOnly)
            && document.write(xml) == xml.size() && questions.open(QIODevice::WriteOnly)
            && write(questions);
    }

private Q_SLOTS:
    // The intro of a retake plays over an empty progress bar, as on the first start, not beside
    // the last attempt's full one.
    void aRetakeWithTheIntroStartsFromAnEmptyBar()
    {
        const RoomDrive run = drive(fixture("broken-quiz-settings"), "1",
                                    "wait 1500\n" + answering({1, 1, 1, 2})
                                        + "wait 1000\nstate\nclick quiz/report/retake\n"
                                          "wait 300\nstate\nwait 2500\nstate\n");
        QCOMPARE(run.states.size(), 3);
        QCOMPARE(quizOf(run.states[0]).value("bar").toDouble(), 1.0);
        const QJsonObject intro = quizOf(run.states[1]);
        QVERIFY(intro.value("intro").toBool());
        QCOMPARE(intro.value("bar").toDouble(), 0.0);
        QCOMPARE(intro.value("correct").toInt(), 0);
        const QJsonObject again = quizOf(run.states[2]);
        QVERIFY(!again.value("intro").toBool());
        QCOMPARE(again.value("index").toInt(), 0);
        QCOMPARE(again.value("bar").toDouble(), 0.0);
    }

    void aFontSizeOutOfRangeIsBrought_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("commentSize");
        QTest::addColumn<QString>("line");
        QTest::newRow("far too large")
            << "2" << 72 << 70 << "FontSize \"100000\" is outside 8-72: 72 is used";
        // A size below nothing keeps the view assets' own sizes, as 0 does.
        QTest::newRow("far below nothing")
            << "3" << 0 << 0
            << "FontSize \"-2147483648\" is outside 8-72: the views' own sizes are used";
    }
    void aFontSizeOutOfRangeIsBrought()
    {
        QFETCH(QString, screen);
        QFETCH(int, size);
        QFETCH(int, commentSize);
        QFETCH(QString, line);
        const RoomDrive run = drive(fixture("broken-quiz-settings"), screen, "state\n");
        QCOMPARE(run.states.size(), 1);
        const QJsonObject quiz = quizOf(run.states[0]);
        QCOMPARE(quiz.value("questionID").toString(), QStringLiteral("E1"));
        QCOMPARE(quiz.value("fontSize").toInt(), size);
        QCOMPARE(quiz.value("commentFontSize").toInt(), commentSize);
        QVERIFY2(run.log().contains("> Quiz > setSettings > " + line),
                 qPrintable(run.log().join('\n')));
        QVERIFY2(!run.err.contains("Pixel size"), run.err.constData());
    }

    // PassMark 150 would leave a perfect score with the retake only.
    void aPassMarkAbove100IsTakenAs100()
    {
        const RoomDrive run = drive(fixture("broken-quiz-settings"), "4",
                                    answering({1, 1, 1, 1}) + "wait 1000\nstate\n");
        QCOMPARE(run.states.size(), 1);
        const QJsonObject report = quizOf(run.states[0]).value("report").toObject();
        QCOMPARE(report.value("ratio").toInt(), 100);
        QVERIFY(report.value("leave").toBool());
        QVERIFY(!report.value("retake").toBool());
        QVERIFY2(run.log().contains(
                     "> Quiz > setSettings > PassMark \"150\" is outside 0-100: 100 is used"),
                 qPrintable(run.log().join('\n')));
    }

    // Ten thousand check boxes took seconds and gigabytes to lay out.
    void aQuestionOfTenThousandAnswersAsksTheFirstTwenty()
    {
        QTemporaryDir course;
        QVERIFY(writeQuizCourse(course.path(), [](QFile &file) {
            QByteArray xml = "<Quizes><Quiz identifier=\"QB01\" Type=\"exam\"><Question "
                             "QuestionID=\"B1\" QuestionType=\"exam\" Title=\"Many\" qType=\"MC\">"
                             "<Text>Which one?</Text><Answers>";
            for (int n = 1; n <= 10000; ++n)
                xml += "<Answer AnswerID=\"B" + QByteArray::number(n) + "\" Correct=\""
                    + (n == 1 ? "1" : "0") + "\" Order=\"" + QByteArray::number(n)
                    + "\"><Text>Answer " + QByteArray::number(n) + "</Text></Answer>";
            xml += "</Answers></Question></Quiz></Quizes>";
            return file.write(xml) == xml.size();
        }));
        const RoomDrive run = drive(course.path(), "1", "state\nclick quiz/checkbox_1\nstate\n");
        QCOMPARE(run.states.size(), 2);
        const QJsonArray answers = quizOf(run.states[0]).value("answers").toArray();
        QCOMPARE(answers.size(), 20);
        QCOMPARE(answers.last().toObject().value("text").toString(), QStringLiteral("Answer 20"));
        QVERIFY2(run.log().contains("> Quiz > setQuizData > question B1 has 10000 answers: the "
                                    "first 20 are asked"),
                 qPrintable(run.log().join('\n')));
        QVERIFY(quizOf(run.states[1]).value("next").toBool());
    }

    // Answers that would run past the question's area in the course's columns take more
    // columns, the comment area below them; where no number fits, the least tall is taken.
    void manyAnswersStayInsideTheQuestion_data()
    {
        QTest::addColumn<int>("answers");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("comments");
        QTest::addColumn<int>("taken");
        QTest::addColumn<bool>("fits");
        const QString longer = "A longer answer that takes two lines in half the width of it";
        QTest::newRow("seven in one column") << 7 << 1 << "Answer" << false << 1 << true;
        QTest::newRow("eight in one column") << 8 << 1 << "Answer" << false << 2 << true;
        QTest::newRow("sixteen with a comment box") << 16 << 1 << "Answer" << true << 4 << true;
        QTest::newRow("fourteen of two lines in two columns")
            << 14 << 2 << longer << false << 3 << false;
    }
    void manyAnswersStayInsideTheQuestion()
    {
        QFETCH(int, answers);
        QFETCH(int, columns);
        QFETCH(QString, text);
        QFETCH(bool, comments);
        QFETCH(int, taken);
        QFETCH(bool, fits);
        QTemporaryDir course;
        QVERIFY(writeQuizCourse(course.path(), [&](QFile &file) {
            QByteArray xml = "<Quizes><Quiz identifier=\"QC01\" Type=\"exam\"><Question "
                             "QuestionID=\"C1\" QuestionType=\"exam\" Title=\"Many\" qType=\"MC\""
                + QByteArray(comments ? " CommentBox=\"1\"" : "")
                + "><Text>Which one?</Text><Answers>";
            for (int n = 1; n <= answers; ++n)
                xml += "<Answer AnswerID=\"C" + QByteArray::number(n) + "\" Correct=\""
                    + (n == 1 ? "1" : "0") + "\" Order=\"" + QByteArray::number(n) + "\"><Text>"
                    + text.toUtf8() + " " + QByteArray::number(n) + "</Text></Answer>";
            xml += "</Answers></Question></Quiz></Quizes>";
            return file.write(xml) == xml.size();
        }));
        QFile document(QDir(course.path()).filePath("xml/information.xml"));
        QVERIFY(document.open(QIODevice::ReadWrite));
        QByteArray definition = document.readAll();
        definition.replace("<Show_Results>1</Show_Results>",
                           "<Show_Results>1</Show_Results><Columns>" + QByteArray::number(columns)
                               + "</Columns>");
        QVERIFY(document.resize(0));
        QVERIFY(document.write(definition) == definition.size());
        document.close();

        const RoomDrive run = drive(course.path(), "1", "state\n");
        QCOMPARE(run.states.size(), 1);
        const QJsonObject quiz = quizOf(run.states[0]);
        const QJsonObject area = quiz.value("area").toObject();
        const QJsonArray boxes = quiz.value("answers").toArray();
        QCOMPARE(boxes.size(), answers);
        double bottom = 0;
        QSet<double> lefts;
        for (const QJsonValue &value : boxes) {
            const QJsonObject box = value.toObject();
            QVERIFY2(box.value("x").toDouble() + box.value("width").toDouble()
                         <= area.value("width").toDouble(),
                     qPrintable(QJsonDocument(box).toJson(QJsonDocument::Compact)));
            bottom = std::max(bottom, box.value("y").toDouble() + box.value("height").toDouble());
            lefts.insert(box.value("x").toDouble());
        }
        QCOMPARE(int(lefts.size()), taken);
        const QStringList logged = run.log().filter("> QuizQuestion > layOutCheckBoxes > ");
        if (!fits) {
            QCOMPARE(logged,
                     QStringList {QStringLiteral("> QuizQuestion > layOutCheckBoxes > question C1: "
                                                 "%1 answers in %2 columns (%3 asked) still run "
                                                 "past the question's area")
                                      .arg(answers)
                                      .arg(taken)
                                      .arg(columns)});
            return;
        }
        QVERIFY2(bottom <= area.value("height").toDouble(), qPrintable(QString::number(bottom)));
        if (comments) {
            QVERIFY(quiz.value("commentBottom").toDouble() > bottom);
            QVERIFY(quiz.value("commentBottom").toDouble() <= area.value("height").toDouble());
        }
        QCOMPARE(logged.size(), taken == columns ? 0 : 1);
    }

    // A question of a million letters without a space shows its first 100,000.
    void aQuestionPastTheLengthLimitShowsItsBeginning()
    {
        QTemporaryDir course;
        QVERIFY(writeQuizCourse(course.path(), [](QFile &file) {
            const QByteArray xml
                = "<Quizes><Quiz identifier=\"QL01\" Type=\"exam\"><Question QuestionID=\"L1\" "
                  "QuestionType=\"exam\" Title=\"Long\" qType=\"MC\"><Text>"
                + QByteArray(1000000, 'x')
                + "</Text><Answers><Answer AnswerID=\"L11\" Correct=\"1\" Order=\"1\">"
                  "<Text>Yes</Text></Answer></Answers></Question></Quiz></Quizes>";
            return file.write(xml) == xml.size();
        }));
        const RoomDrive run = drive(course.path(), "1", "state\nclick quiz/checkbox_1\nstate\n");
        QCOMPARE(run.states.size(), 2);
        QCOMPARE(quizOf(run.states[0]).value("question").toString(), QString(100000, u'x'));
        QVERIFY2(run.log().contains("> TextField > applyText > questionField: a text of 1000000 "
                                    "characters; the first 100000 are shown"),
                 qPrintable(run.log().join('\n')));
        QVERIFY(quizOf(run.states[1]).value("next").toBool());
    }

    // The file's size is checked while it arrives: a larger one is never read into memory.
    void aQuizFileBeyondTheSizeLimitIsNotFetched()
    {
        QTemporaryDir course;
        QVERIFY(writeQuizCourse(course.path(), [](QFile &file) {
            // Sparse: the disk holds almost none of it.
            return file.write("<Quizes>") == 8 && file.resize(qint64(257) * 1024 * 1024);
        }));
        const RoomDrive run = drive(course.path(), "1", "state\n");
        QCOMPARE(run.states.size(), 1);
        const QStringList lines = run.log().filter("> Quiz > setSource > ");
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains("cannot be fetched")
                     && lines.first().contains("is larger than 256 MB"),
                 qPrintable(lines.first()));
        QCOMPARE(quizOf(run.states[0]).value("count").toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestQuizLimits)
#include "tst_quizlimits.moc"
