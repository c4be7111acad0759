#include "RoomDrive.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// Drive walks of courses that are almost right, as a careless course maker sends them: the room
// program, headless on virtual time, shows what it can and says in its log what it cannot.
class TestCarelessCourses : public QObject
{
    Q_OBJECT

    static QString fixture(const char *name)
    {
        return QStringLiteral(LECTERN_FIXTURES_DIR "/") + QLatin1String(name);
    }

    // The fixture's first screen, a moment after it has been entered.
    static RoomDrive firstScreen(const char *course)
    {
        return RoomDrive::run(QStringLiteral(ROOM_BINARY), {"--course", fixture(course)},
                              "wait 2000\nstate\nquit\n");
    }

    static QStringList paths(const QJsonObject &state)
    {
        QStringList shown;
        for (const QJsonValue &image : state.value("images").toArray())
            shown << image.toObject().value("path").toString();
        return shown;
    }

private Q_SLOTS:
    // A course path is a file name: "#", "?" and "%" are part of it, nothing is decoded.
    void picturesAreFoundByTheirFileNames()
    {
        const RoomDrive run = firstScreen("broken-room-file-names");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 1);
        QCOMPARE(paths(run.states[0]),
                 (QStringList {"images/photo #1.png", "images/what?.png", "images/a%41.png"}));
        const QStringList missing = run.log().filter(QStringLiteral("> loadImages > "));
        QCOMPARE(missing.size(), 1);
        QVERIFY2(missing.first().contains("images/b%20c.png"), qPrintable(missing.first()));
    }

    void aMissingPictureIsSkippedAndTheRestShow()
    {
        const RoomDrive run = firstScreen("broken-room-missing-picture");
        QCOMPARE(run.states.size(), 1);
        QCOMPARE(paths(run.states[0]),
                 (QStringList {"images/a.png", "images/b.png", "images/c.png"}));
        const QStringList missing = run.log().filter(QStringLiteral("> loadImages > "));
        QCOMPARE(missing.size(), 1);
        QVERIFY2(missing.first().contains("images/gone.png"), qPrintable(missing.first()));
    }

    void aTemplateNumberTheRoomLacksIsNamedAndTheScreenIsPlain()
    {
        const RoomDrive run = firstScreen("broken-room-template-99");
        QCOMPARE(run.states.size(), 1);
        const QJsonObject state = run.states[0];
        QCOMPARE(state.value("phase").toString(), QStringLiteral("running"));
        QCOMPARE(state.value("content").toString(), QStringLiteral("The body still shows."));
        const QStringList log = run.log();
        QVERIFY2(log.contains("> ScreenNavigator > setScreenIndex > main screen 1 (plain screen)"),
                 qPrintable(log.join('\n')));
        QVERIFY2(log.contains("> ScreenNavigator > createTemplate > Template \"99\" is outside "
                              "1-14: screen 1 shows as a plain screen"),
                 qPrintable(log.join('\n')));
    }

    // ";" joins the record's fields, so one in a part of a tracked button's name travels as a
    // comma, as in the learner's own text: the record keeps its nine fields.
    void aTrackedButtonNameWithSemicolonsKeepsNineFields()
    {
        const RoomDrive run = RoomDrive::run(
            QStringLiteral(ROOM_BINARY), {"--course", fixture("broken-room-tracked-names")},
            "wait 2000\nclick step1_Q;7_t_yes;no_correct;10_1\nwait 1000\nstate\nquit\n");
        QCOMPARE(run.states.size(), 1);
        QCOMPARE(run.states[0].value("screenID").toString(), QStringLiteral("101"));
        const QString prefix = QStringLiteral("> MultiButton > scormCall > ;");
        const QStringList lines = run.log().filter(prefix);
        QCOMPARE(lines.size(), 1);
        const QStringList fields = lines.first().mid(prefix.size()).split(u';');
        QCOMPARE(fields.size(), 9);
        QCOMPARE(fields.mid(1, 7),
                 (QStringList {"Q,7", "null", "true-false", "t", "yes,no", "correct,10", "1"}));
    }

    // A body of a million letters without a space: its first 100,000 are laid out, with a log
    // line, and the room goes on.
    void aBodyPastTheLengthLimitShowsItsBeginning()
    {
        QTemporaryDir course;
        const QDir dir(course.path());
        QVERIFY(dir.mkpath("xml"));
        QFile document(dir.filePath("xml/information.xml"));
        QVERIFY(document.open(QIODevice::WriteOnly));
        const QByteArray xml
            = "<screens><background><menu><item item_url=\"1\" item_label=\"One\"/></menu>"
              "</background><screen><screen_id>1</screen_id><Title>Long</Title>"
              "<Content x=\"40\" y=\"140\" width=\"500\" height=\"300\">"
            + QByteArray(1000000, 'x') + "</Content></screen></screens>";
        QVERIFY(document.write(xml) == xml.size());
        document.close();
        const RoomDrive run = RoomDrive::run(QStringLiteral(ROOM_BINARY), {"--course", dir.path()},
                                             "wait 2000\nstate\nquit\n");
        QCOMPARE(run.states.size(), 1);
        const QJsonObject state = run.states[0];
        QCOMPARE(state.value("phase").toString(), QStringLiteral("running"));
        QCOMPARE(state.value("content").toString(), QString(100000, u'x'));
        QVERIFY(state.value("scrolling").toBool());
        QVERIFY2(run.log().contains("> TextField > applyText > contentField: a text of 1000000 "
                                    "characters; the first 100000 are shown"),
                 qPrintable(run.log().join('\n')));
    }

    // Element names are case-sensitive: <Screen> is no screen, and a course without any gives
    // the course file's alert instead of an empty room.
    void aCourseWithoutScreensGivesTheCourseFilesAlert()
    {
        const RoomDrive run = RoomDrive::run(QStringLiteral(ROOM_BINARY),
                                             {"--course", fixture("broken-room-capital-screens")},
                                             "wait 2000\nstate\nwait 5000\nstate\nquit\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 2);
        const QJsonObject alert = run.states[0].value("alert").toObject();
        QCOMPARE(alert.value("title").toString(),
                 QStringLiteral("Error loading configuration file."));
        const QString text = alert.value("text").toString();
        QVERIFY2(text.contains("no screens") && text.contains("<Screen>"), qPrintable(text));
        QVERIFY2(run.log().contains("> Room > onCourseDocument > " + text),
                 qPrintable(run.log().join('\n')));
        // The room stays where it stopped and keeps answering.
        QCOMPARE(run.states[1].value("phase").toString(), QStringLiteral("loading"));
        QVERIFY(!run.states[1].value("alert").isNull());
    }
};

QTEST_GUILESS_MAIN(TestCarelessCourses)
#include "tst_carelesscourses.moc"
