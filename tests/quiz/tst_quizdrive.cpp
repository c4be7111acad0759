#include "HostingServerProcess.h"
#include "RoomDrive.h"

#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Drive-mode walks of quiz screens: the room program, headless on virtual time, tracking to the
// reference hosting server on loopback. Answer 1 of every question in the fixtures is the right
// one.
class TestQuizDrive : public QObject
{
    Q_OBJECT

    static inline const QString COMMIT = QStringLiteral("> QuizScreen > complete > commit");

    QTemporaryDir _serverFolder;
    std::unique_ptr<HostingServerProcess> _server;
    QString _sid;
    int _course = 0;

    static QString fixture(const char *name)
    {
        return QStringLiteral(LECTERN_FIXTURES_DIR "/") + QLatin1String(name);
    }

    // A walk of a course from a screen, tracked in a server course of its own.
    RoomDrive drive(const char *course, const QString &screen, const QString &script,
                    const QStringList &more = {})
    {
        ++_course;
        return RoomDrive::run(QStringLiteral(ROOM_BINARY),
                              QStringList {"--course", fixture(course), "--reload-to", screen,
                                           "--api-url",
                                           _server->scormUrl(QString::number(_course), _sid)}
                                  + more,
                              QStringLiteral("wait 1500\n") + script + QStringLiteral("quit\n"));
    }
    QJsonObject stored() const { return _server->elements(QString::number(_course), _sid); }

    // "click quiz/checkbox_N\nclick quiz/next\n" for each answer number.
    static QString answering(const QList<int> &answers)
    {
        QString script;
        for (int n : answers)
            script += QStringLiteral("click quiz/checkbox_%1\nclick quiz/next\n").arg(n);
        return script;
    }

    static QJsonObject quizOf(const QJsonObject &state) { return state.value("quiz").toObject(); }

    // The interaction records of the walk's log, each split into its nine fields.
    static QList<QStringList> records(const RoomDrive &run)
    {
        QList<QStringList> found;
        const QString prefix = QStringLiteral("> Quiz > reportQuestion > ;");
        for (const QString &line : run.log()) {
            if (line.startsWith(prefix))
                found << line.mid(prefix.size()).split(u';');
        }
        return found;
    }

    // Checks a record field by field; the two times are checked for their form.
    static void compareRecord(const QStringList &fields, const QStringList &expected)
    {
        static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d$"));
        QCOMPARE(fields.size(), 9);
        QVERIFY2(time.match(fields.first()).hasMatch(), qPrintable(fields.first()));
        QCOMPARE(fields.mid(1, 7), expected);
        QVERIFY2(time.match(fields.last()).hasMatch(), qPrintable(fields.last()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        _server = std::make_unique<HostingServerProcess>(_serverFolder.path(), 20);
        QVERIFY2(_server->start(), qPrintable(_server->errors()));
        _sid = _server->login();
        QVERIFY(!_sid.isEmpty());
    }
    void cleanupTestCase() { _server.reset(); }

    void report_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("ratio");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("color");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<bool>("print");
        QTest::newRow("3 of 4, pass mark 75") << "1" << QList<int> {1, 1, 1, 2} << 75 << "Well done"
                                              << "" << true << true;
        QTest::newRow("3 of 4, pass mark 80: retake only")
            << "2" << QList<int> {1, 1, 1, 2} << 75 << "Well done"
            << "" << false << false;
        QTest::newRow("none right") << "2" << QList<int> {2, 3, 2, 3} << 0 << "Many gaps"
                                    << "#333333" << false << false;
        QTest::newRow("all right") << "2" << QList<int> {1, 1, 1, 1} << 100 << "Perfect"
                                   << "#0099ff" << true << false;
    }

    void report()
    {
        QFETCH(QString, screen);
        QFETCH(QList<int>, answers);
        QFETCH(int, ratio);
        QFETCH(QString, result);
        QFETCH(QString, color);
        QFETCH(bool, passed);
        QFETCH(bool, print);
        const RoomDrive run
            = drive("ok-quiz", screen,
                    "state\n" + answering(answers) + "wait 1000\nstate\n"
                        + (passed ? "click quiz/report/no\nwait 1000\nstate\n" : ""));
        QCOMPARE(run.states.size(), passed ? 3 : 2);
        const QJsonObject first = quizOf(run.states[0]);
        QCOMPARE(first.value("count").toInt(), 4); // the twenty task questions are not asked
        QCOMPARE(first.value("questionID").toString(), QStringLiteral("E1"));
        QVERIFY(!first.value("next").toBool());

        const QJsonObject end = quizOf(run.states[1]);
        const QJsonObject report = end.value("report").toObject();
        QCOMPARE(report.value("ratio").toInt(), ratio);
        QCOMPARE(report.value("ratioText").toString(),
                 QStringLiteral("Your score: %1%").arg(ratio));
        QCOMPARE(report.value("result").toString(), result);
        QVERIFY(report.value("resultBold").toBool());
        QCOMPARE(report.value("resultColor").toString(), color);
        QCOMPARE(report.value("leave").toBool(), passed);
        QCOMPARE(report.value("retake").toBool(), !passed);
        QCOMPARE(report.value("print").toBool(), print);
        QCOMPARE(end.value("correct").toInt(), int(answers.count(1)));
        QCOMPARE(end.value("incorrect").toInt(), int(answers.size() - answers.count(1)));
        QCOMPARE(end.value("bar").toDouble(), 1.0);
        QCOMPARE(run.states[1].value("tracking").toObject().value("score").toInt(), ratio);
        QCOMPARE(run.states[1].value("screenID").toString(), screen);

        const QList<QStringList> reported = records(run);
        QCOMPARE(reported.size(), 4);
        for (int i = 0; i < 4; ++i) {
            const bool right = answers.at(i) == 1;
            compareRecord(reported.at(i),
                          {QStringLiteral("E%1").arg(i + 1), "null", "true-false",
                           right ? "f" : "t", "t", right ? "correct" : "wrong",
                           right ? "10" : "0"});
        }
        if (!passed)
            return;
        // Leaving the quiz commits and moves the course on.
        QVERIFY(!run.states[1].value("log").toVariant().toStringList().contains(COMMIT));
        QVERIFY(run.states[2].value("log").toVariant().toStringList().contains(COMMIT));
        QCOMPARE(run.states[2].value("screenID").toString(), QString::number(screen.toInt() + 1));
        QCOMPARE(stored().value("cmi.core.score.raw").toVariant().toInt(), ratio);
    }

    // The certificate printed from the room names the learner the server knows, and the day.
    void theCertificateNamesTheLearner()
    {
        QTemporaryDir data;
        ++_course;
        const RoomDrive run = RoomDrive::run(
            QStringLiteral(ROOM_BINARY),
            {"--course", fixture("ok-quiz"), "--reload-to", "1", "--api-url",
             _server->scormUrl(QString::number(_course), _sid)},
            "wait 1500\n" + answering({1, 1, 1, 2})
                + "wait 1000\nclick quiz/report/printSert\nwait 500\nstate\nquit\n",
            data.path());
        QCOMPARE(run.states.size(), 1);
        const QString pdf = quizOf(run.states[0]).value("certificate").toString();
        QVERIFY2(QFileInfo::exists(pdf), qPrintable(pdf));
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(10000));
        const QString words = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        QVERIFY2(words.contains(QStringLiteral("learner")), qPrintable(words));
        static const QRegularExpression day(QStringLiteral("\\b\\d{1,2} [A-Z][a-z]+ \\d{4}\\b"));
        QVERIFY2(day.match(words).hasMatch(), qPrintable(words));
    }

    void withoutResultsTheCourseMovesOn()
    {
        const RoomDrive run = drive("ok-quiz", "3", answering({1, 2, 1, 1}) + "wait 1000\nstate\n");
        QCOMPARE(run.states.size(), 1);
        QCOMPARE(run.states[0].value("screenID").toString(), QStringLiteral("4"));
        QCOMPARE(records(run).size(), 4);
        QVERIFY(run.log().contains(COMMIT));
        QCOMPARE(run.states[0].value("tracking").toObject().value("score").toInt(), 0);
        QVERIFY(!stored().contains("cmi.core.score.raw"));
    }

    void aSubsetOfFive_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("random");
        QTest::newRow("in order") << "5" << false;
        QTest::newRow("shuffled") << "4" << true;
    }

    void aSubsetOfFive()
    {
        QFETCH(QString, screen);
        QFETCH(bool, random);
        QString script;
        for (int i = 0; i < 5; ++i)
            script += QStringLiteral("state\nclick quiz/checkbox_1\nclick quiz/next\n");
        const RoomDrive run = drive("ok-quiz", screen, script + "wait 1000\nstate\n");
        QCOMPARE(run.states.size(), 6);
        QStringList asked;
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(quizOf(run.states[i]).value("count").toInt(), 5);
            asked << quizOf(run.states[i]).value("questionID").toString();
        }
        if (random) {
            // Five different task questions (which ones, the shuffle decides).
            QCOMPARE(QSet<QString>(asked.cbegin(), asked.cend()).size(), 5);
            for (const QString &id : std::as_const(asked))
                QVERIFY2(QRegularExpression("^T(0[1-9]|1\\d|20)$").match(id).hasMatch(),
                         qPrintable(id));
        } else {
            QCOMPARE(asked, (QStringList {"T01", "T02", "T03", "T04", "T05"}));
        }
        QCOMPARE(quizOf(run.states[5]).value("report").toObject().value("ratio").toInt(), 100);
    }

    void freeTextAndComments()
    {
        const RoomDrive run = drive(
            "ok-quiz-comments", "1",
            "state\ntype quiz/commentField My words\nstate\nclick quiz/next\nstate\n"
            "type quiz/commentField Not sure\nclick quiz/next\nclick quiz/checkbox_1\nstate\n"
            "click quiz/next\nwait 1000\nstate\n");
        QCOMPARE(run.states.size(), 5);
        // The free-text question: its comment field, no answers, and next once something is typed.
        const QJsonObject freeText = quizOf(run.states[0]);
        QCOMPARE(freeText.value("questionID").toString(), QStringLiteral("F1"));
        QVERIFY(freeText.value("answers").toArray().isEmpty());
        QCOMPARE(freeText.value("comment").toString(), QString());
        QVERIFY(!freeText.value("next").toBool());
        const QJsonObject typed = quizOf(run.states[1]);
        QVERIFY(typed.value("next").toBool());
        // Neutral: neither counter moves, and the verdict says it was recorded.
        QCOMPARE(typed.value("incorrect").toInt(), 0);
        QCOMPARE(typed.value("correct").toInt(), 0);
        QCOMPARE(typed.value("verdict").toString(), QStringLiteral("Answer recorded"));
        QCOMPARE(freeText.value("questionNumber").toString(), QStringLiteral("Question 1 of 3"));
        // The choice question with a comment box offers next at once.
        const QJsonObject commented = quizOf(run.states[2]);
        QCOMPARE(commented.value("questionID").toString(), QStringLiteral("C1"));
        QVERIFY(commented.value("next").toBool());
        QCOMPARE(commented.value("comment").toString(), QString());
        // Left unanswered: the counters stay; the last question's feedback plays its narration.
        const QJsonObject last = quizOf(run.states[3]);
        QCOMPARE(last.value("questionID").toString(), QStringLiteral("C2"));
        QCOMPARE(last.value("incorrect").toInt(), 0);
        QCOMPARE(last.value("correct").toInt(), 1);
        QCOMPARE(last.value("questionNumber").toString(), QStringLiteral("Question 3 of 3"));
        QCOMPARE(last.value("feedback").toString(), QStringLiteral("Feedback C2"));
        // Its stop bookmark is the right answer's narration's.
        QCOMPARE(run.states[3].value("narrator").toObject().value("stop").toDouble(), 1.0);
        // The free-text answer is out of the ratio: one of the two choice questions was right.
        QCOMPARE(quizOf(run.states[4]).value("report").toObject().value("ratio").toInt(), 50);
        QCOMPARE(quizOf(run.states[4]).value("report").toObject().value("result").toString(),
                 QStringLiteral("Some gaps"));

        const QList<QStringList> reported = records(run);
        QCOMPARE(reported.size(), 4);
        compareRecord(reported[0], {"F1", "null", "fill-in", "text", "My words", "neutral", ""});
        compareRecord(reported[1], {"C1", "null", "true-false", "t", "t", "wrong", ""});
        compareRecord(reported[2], {"C1", "null", "fill-in", "text", "Not sure", "neutral", ""});
        compareRecord(reported[3], {"C2", "null", "true-false", "f", "t", "correct", "10"});
    }

    // Tab reaches the answers in their order, after the room's own controls; Space chooses the
    // focused answer, and Enter on next goes on.
    void answersByKeyboard()
    {
        const RoomDrive walk
            = drive("ok-quiz", "2", QStringLiteral("key tab\nstate\n").repeated(14));
        QCOMPARE(walk.states.size(), 14);
        const QJsonArray answers = quizOf(walk.states[0]).value("answers").toArray();
        QVERIFY(answers.size() >= 2);
        QStringList focused;
        for (const QJsonObject &state : walk.states)
            focused << state.value("focus").toObject().value("name").toString();
        const qsizetype first = focused.indexOf(answers[0].toObject().value("text").toString());
        QVERIFY2(first > 0, qPrintable(focused.join(", ")));
        for (qsizetype n = 1; n < answers.size(); ++n)
            QCOMPARE(focused.value(first + n), answers[n].toObject().value("text").toString());

        const RoomDrive chosen
            = drive("ok-quiz", "2",
                    QStringLiteral("key tab\n").repeated(first + 1) + "key space\nstate\n"
                        + QStringLiteral("key tab\n").repeated(answers.size())
                        + "state\nkey enter\nstate\n");
        QCOMPARE(chosen.states.size(), 3);
        const QJsonObject afterSpace = quizOf(chosen.states[0]);
        QVERIFY(afterSpace.value("answers").toArray()[0].toObject().value("chosen").toBool());
        QVERIFY(afterSpace.value("next").toBool());
        QCOMPARE(chosen.states[1].value("focus").toObject().value("name").toString(),
                 QStringLiteral("Next question"));
        QCOMPARE(quizOf(chosen.states[2]).value("index").toInt(), 1);
    }

    void screenLevelQuizReportsNothingAndCommitsNothing()
    {
        const RoomDrive run = drive("ok-quiz", "6", answering({1, 2}) + "wait 1000\nstate\n");
        QCOMPARE(run.states.size(), 1);
        QCOMPARE(quizOf(run.states[0]).value("report").toObject().value("ratio").toInt(), 50);
        // The score is sent, but there is no interaction and no commit.
        QCOMPARE(run.states[0].value("tracking").toObject().value("score").toInt(), 50);
        QVERIFY(records(run).isEmpty());
        QVERIFY(!run.log().contains(COMMIT));
    }

    void withoutSettingsTheCourseMovesOn()
    {
        const RoomDrive run = drive("ok-quiz", "7", "state\n");
        QCOMPARE(run.states.size(), 1);
        QCOMPARE(run.states[0].value("screenID").toString(), QStringLiteral("8"));
        QVERIFY(
            run.log().contains("> ScreenNavigator > setScreenIndex > main screen 7 (QuizScreen)"));
        QVERIFY(records(run).isEmpty());
    }

    // As on a phone: the larger boxes take the press, and the window is the phone's.
    void onAPhone()
    {
        QTemporaryDir folder;
        const QString shot = folder.filePath(QStringLiteral("phone.png"));
        const RoomDrive run = drive(
            "ok-quiz", "2", answering({1, 1, 1, 2}) + "wait 1000\nstate\nscreenshot " + shot + "\n",
            {"--device", "android", "--size", "844x390"});
        QCOMPARE(run.states.size(), 1);
        const QJsonObject report = quizOf(run.states[0]).value("report").toObject();
        QCOMPARE(report.value("ratio").toInt(), 75);
        QCOMPARE(QImage(shot).size(), QSize(844, 390));
    }

    void deviceAndSizeAreChecked_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("no size") << QStringList {"--size", "large"} << QByteArray("--size takes");
        QTest::newRow("zero size") << QStringList {"--size", "0x390"} << QByteArray("--size takes");
        QTest::newRow("unknown device")
            << QStringList {"--device", "watch"} << QByteArray("--device takes");
    }
    void deviceAndSizeAreChecked()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, message);
        const RoomDrive run = RoomDrive::run(
            QStringLiteral(ROOM_BINARY), QStringList {"--course", fixture("ok-quiz")} + arguments,
            QStringLiteral("state\nquit\n"));
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.states.isEmpty());
        QVERIFY2(run.err.contains(message), run.err.constData());
    }

    void retakeStartsAtTheFirstQuestion()
    {
        const RoomDrive run = drive("ok-quiz", "2",
                                    answering({1, 1, 1, 2})
                                        + "wait 1000\nclick quiz/report/retake\n"
                                          "wait 1000\nstate\n");
        QCOMPARE(run.states.size(), 1);
        const QJsonObject again = quizOf(run.states[0]);
        QCOMPARE(again.value("index").toInt(), 0);
        QCOMPARE(again.value("questionID").toString(), QStringLiteral("E1"));
        QCOMPARE(again.value("correct").toInt(), 0);
        QCOMPARE(again.value("incorrect").toInt(), 0);
        QCOMPARE(again.value("bar").toDouble(), 0.0);
        QVERIFY(again.value("report").isNull());
        QVERIFY(!again.value("next").toBool());
        QCOMPARE(records(run).size(), 4);
    }
};

QTEST_GUILESS_MAIN(TestQuizDrive)
#include "tst_quizdrive.moc"
