#include "RoomDrive.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

// Walks of the sample course's step screens through the room program's drive mode, headless on
// virtual time, past the intro: each template opens from its number, and its buttons, found by
// name, step the learner through the screens.
class TestTemplateDrive : public QObject
{
    Q_OBJECT

    static RoomDrive walk(const QString &screen, const QString &script)
    {
        return RoomDrive::run(QStringLiteral(ROOM_BINARY),
                              {"--course",
                               QStringLiteral(LECTERN_SOURCE_DIR "/examples/sample-course"),
                               "--reload-to", screen},
                              QStringLiteral("wait 100\nkey escape\nwait 3000\n") + script
                                  + QStringLiteral("quit\n"));
    }

    // Where a state stands: the screen, the template's step and which way on is offered.
    static QString stand(const QJsonObject &state)
    {
        const QJsonObject t = state.value("template").toObject();
        QString text = state.value("screenID").toString() + QStringLiteral(" step ")
            + QString::number(t.value("step").toInt());
        if (t.value("nextVisible").toBool())
            text += QStringLiteral(" next");
        if (state.value("canGoForward").toBool())
            text += QStringLiteral(" forward");
        return text;
    }

private Q_SLOTS:
    void eachNumberOpensItsTemplate_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << "20"
                           << "QuizScreen";
        QTest::newRow("2") << "14"
                           << "Blocks3DScreen";
        QTest::newRow("3") << "18"
                           << "FolderScreen";
        QTest::newRow("4") << "5"
                           << "Loader_animation";
        QTest::newRow("5") << "10"
                           << "Loader_3";
        QTest::newRow("6") << "11"
                           << "Loader_2";
        QTest::newRow("7") << "16"
                           << "BookScreen";
        QTest::newRow("8") << "15"
                           << "Blocks3D_V2_Screen";
        QTest::newRow("9") << "4"
                           << "MultiButton";
        QTest::newRow("10") << "12"
                            << "MultiButton2";
        QTest::newRow("11") << "13"
                            << "MultiButton3";
        QTest::newRow("12") << "7"
                            << "MultiContent";
        QTest::newRow("13") << "1"
                            << "ImagesNoFlash";
        QTest::newRow("14") << "17"
                            << "SortableList";
    }
    void eachNumberOpensItsTemplate()
    {
        QFETCH(QString, screen);
        QFETCH(QString, name);
        const RoomDrive run = walk(screen, "state\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 1);
        const QJsonObject state = run.states.first();
        QCOMPARE(state.value("screenID").toString(), screen);
        const QJsonObject shown = state.value("template").toObject();
        QCOMPARE(shown.value("name").toString(), name);
        // The course carries the components its templates need, and they took their data.
        if (shown.contains("component"))
            QCOMPARE(shown.value("componentState").toString(), QStringLiteral("ready"));
        QVERIFY(state.value("alert").isNull());
        for (const QString &line : run.log())
            QVERIFY2(!line.contains("not registered") && !line.contains("Driver > error"),
                     qPrintable(line));
    }

    void theStepScreensOfTheSampleCourse_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("stands");
        QTest::newRow("animation (4)")
            << "5"
            << "state\nclick next\nwait 2000\nstate\nclick next\nwait 2000\nstate\n"
            << QStringList {"5 step 0 next", "501 step 1 next", "502 step 2 forward"};
        QTest::newRow("slide (5)")
            << "10"
            << "state\nclick next\nwait 1000\nstate\nclick next\nwait 1000\nclick next\nwait "
               "1000\nstate\n"
            << QStringList {"10 step 0 next", "1001 step 1 next", "1003 step 3 forward"};
        QTest::newRow("cascade (6)")
            << "11"
            << "state\nclick next\nwait 1000\nclick next\nwait 1000\nclick next\nwait 1000\nstate\n"
            << QStringList {"11 step 0 next", "1103 step 3 forward"};
        QTest::newRow("step buttons (9)")
            << "4"
            << "state\nclick step2\nwait 1000\nstate\nclick step4\nwait 1000\nstate\n"
            << QStringList {"4 step 0", "402 step 2", "404 step 4"};
        QTest::newRow("every button visited (10)")
            << "12"
            << "click plasters\nwait 500\nclick plasters\nwait 500\nclick bandage\nwait 500\n"
               "state\nclick gloves\nwait 500\nstate\n"
            << QStringList {"1202 step 2", "1203 step 3 forward"};
        QTest::newRow("pointer passing over (11)")
            << "13"
            << "hover drawer\nwait 500\nstate\nhover drink\nwait 500\nhover cable\nwait "
               "500\nstate\n"
            << QStringList {"1301 step 1", "1303 step 3 forward"};
        QTest::newRow("text boxes and jumps (12)")
            << "7"
            << "state\nclick example\nwait 1000\nstate\nclick form\nwait 1000\nstate\n"
               "click stepnext\nwait 1000\nstate\n"
            << QStringList {"7 step 0", "7 step 1", "7 step 0", "8 step 0 forward"};
    }
    void theStepScreensOfTheSampleCourse()
    {
        QFETCH(QString, screen);
        QFETCH(QString, script);
        QFETCH(QStringList, stands);
        const RoomDrive run = walk(screen, script);
        QCOMPARE(run.exitCode, 0);
        QStringList seen;
        for (const QJsonObject &state : run.states)
            seen << stand(state);
        QCOMPARE(seen, stands);
        for (const QString &line : run.log())
            QVERIFY2(!line.contains("Driver > error"), qPrintable(line));
    }

    // Its narration's cue sync1 moves the protective equipment movie to the label of that name,
    // which is no step: the screen stays.
    void theNarratorsCueMovesTheMovieOnItsScreen()
    {
        const RoomDrive run = walk("4", "state\nwait 3000\nstate\n");
        QCOMPARE(run.states.size(), 2);
        const QJsonObject before = run.states.at(0).value("template").toObject();
        const QJsonObject after = run.states.at(1).value("template").toObject();
        QCOMPARE(before.value("frame").toInt(), 8);
        QCOMPARE(after.value("frame").toInt(), 9);
        QVERIFY(run.log().contains("> Narrator > sync > sync1"));
        QCOMPARE(stand(run.states.at(1)), QStringLiteral("4 step 0"));
    }

    // The question of the protective equipment screen: a blank answer sends nothing but still
    // goes on; a real one is sent with its time stamp.
    void theTrackedQuestionReportsTheAnswer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("sent");
        QTest::newRow("blank") << "  " << false;
        QTest::newRow("an answer") << "goggles first" << true;
    }
    void theTrackedQuestionReportsTheAnswer()
    {
        QFETCH(QString, answer);
        QFETCH(bool, sent);
        const RoomDrive run
            = walk("4",
                   "click step1\nwait 1000\nclick step4\nwait 1000\ntype answerBox " + answer
                       + "\nclick step5_PPE1_text_answerBox_neutral_1\n"
                         "wait 1000\nstate\nclick stepnext\nwait 1000\nstate\n");
        QCOMPARE(run.states.size(), 2);
        QCOMPARE(stand(run.states.at(0)), QStringLiteral("405 step 5"));
        QCOMPARE(run.states.at(1).value("screenID").toString(), QStringLiteral("5"));
        QStringList records;
        const QString prefix = QStringLiteral("> MultiButton > scormCall > ;");
        for (const QString &line : run.log()) {
            if (line.startsWith(prefix))
                records << line.mid(prefix.size());
        }
        if (!sent) {
            QVERIFY(records.isEmpty());
            return;
        }
        QCOMPARE(records.size(), 1);
        const QStringList fields = records.first().split(u';');
        QCOMPARE(fields.size(), 9);
        QCOMPARE(fields.mid(1, 4), (QStringList {"PPE1", "null", "fill-in", "text"}));
        static const QRegularExpression stamped(
            QStringLiteral("^\\[\\d\\d:\\d\\d \\d\\d/\\d\\d/\\d{4}\\]goggles first$"));
        QVERIFY2(stamped.match(fields.at(5)).hasMatch(), qPrintable(fields.at(5)));
        QCOMPARE(fields.mid(6, 2), (QStringList {"neutral", "1"}));
    }
};

QTEST_GUILESS_MAIN(TestTemplateDrive)
#include "tst_templatedrive.moc"
