#include "RoomDrive.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// What the code a course brings (content movies, click scripts) may do to the room: walked in
// the room program, headless, on virtual time.
class TestCourseCode : public QObject
{
    Q_OBJECT

    static QString fixture(const char *name)
    {
        return QStringLiteral(LECTERN_FIXTURES_DIR "/") + QLatin1String(name);
    }

    static RoomDrive drive(const QString &course, const QString &screen, const QString &script)
    {
        return RoomDrive::run(
            QStringLiteral(ROOM_BINARY),
            {"--course", fixture(course.toUtf8().constData()), "--reload-to", screen}, script);
    }

private Q_SLOTS:
    // Qt calls these by itself, outside every call the room makes into the movie; the movie is
    // given up and the learner goes on.
    void codeQtRunsByItselfIsCutOff_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("endsOn");
        QTest::addColumn<bool>("abandoned");
        QTest::newRow("a timer's handler") << "2"
                                           << "wait 1000\n"
                                           << "2" << true;
        QTest::newRow("Qt.callLater") << "3"
                                      << "wait 1000\n"
                                      << "3" << true;
        QTest::newRow("an animation's script") << "4"
                                               << "wait 1000\n"
                                               << "4" << true;
        QTest::newRow("a binding") << "5"
                                   << "wait 1000\n"
                                   << "5" << true;
        QTest::newRow("a pointer handler") << "6"
                                           << "wait 500\npress spinArea\nwait 500\n"
                                           << "6" << true;
        // Its movie is already going when it hangs.
        QTest::newRow("leaving the screen") << "7"
                                            << "wait 500\nkey shift+right\nwait 500\n"
                                            << "8" << false;
    }
    void codeQtRunsByItselfIsCutOff()
    {
        QFETCH(QString, screen);
        QFETCH(QString, script);
        QFETCH(QString, endsOn);
        QFETCH(bool, abandoned);
        const RoomDrive run = drive("broken-movie-code", screen, script + "state\nquit\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 1);
        const QString log = run.log().join('\n');
        QVERIFY2(log.contains("> QmlEngines > watchdog > a handler or binding: script ran longer "
                              "than 1000 ms and was stopped"),
                 qPrintable(log));
        QCOMPARE(log.contains("movie abandoned"), abandoned);
        QCOMPARE(run.states.first().value("screenID").toString(), endsOn);
        QVERIFY(!log.contains("> Driver > error"));
    }

    // Qt Quick would make a Repeater's items at once, out of the watchdog's reach: the movie is
    // refused before they are made.
    void memoryIsBounded_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("logged");
        QTest::newRow("ten million items")
            << "9"
            << "repeater.qml: refused a Repeater of 10000000 items (at most 10000)";
    }
    void memoryIsBounded()
    {
        QFETCH(QString, screen);
        QFETCH(QString, logged);
        const RoomDrive run = drive("broken-movie-code", screen, "wait 3000\nstate\nquit\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 1);
        const QString log = run.log().join('\n');
        QVERIFY2(log.contains(logged), qPrintable(log));
        QCOMPARE(run.states.first().value("screenID").toString(), screen);
    }

    // A movie reaching for the room's window or items, or opening a window of its own, is
    // refused and given up: the room stays as it was, answers, and the learner goes on.
    void theRoomIsOutOfAMoviesReach_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("logged");
        const QString window = "> QmlEngines > reach > the room's QQuickWindow is out of a "
                               "movie's reach (%1); the movie is given up";
        const QString opened = "> QmlEngines > window > a movie opened a window of its own "
                               "(\"Sign in again\"): refused, the movie is given up";
        QTest::newRow("closing the window") << "3" << window.arg("close");
        QTest::newRow("hiding, shrinking and moving it") << "4" << window.arg("visibility");
        QTest::newRow("up the parents to the navigator")
            << "5"
            << "> QmlEngines > reach > the room's ContentLoader \"contentMovie\" is out of a "
               "movie's reach (parent); the movie is given up";
        QTest::newRow("hiding the scene")
            << "6"
            << "> QmlEngines > reach > the room's QQuickRootItem is out of a movie's reach "
               "(visible); the movie is given up";
        QTest::newRow("a window of its own") << "7" << opened;
        QTest::newRow("a window made from script") << "8" << opened;
    }
    void theRoomIsOutOfAMoviesReach()
    {
        QFETCH(QString, screen);
        QFETCH(QString, logged);
        const RoomDrive run = drive("broken-movie-reach", screen,
                                    "wait 500\nstate\nkey shift+right\nwait 500\nstate\nquit\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 2);
        const QJsonObject refused = run.states.first();
        const QString log = run.log().join('\n');
        QVERIFY2(log.contains(logged), qPrintable(log));
        QVERIFY(log.contains("movie abandoned"));
        // The room's window alone, as it was, and the navigator on it.
        const QJsonArray windows = refused.value("windows").toArray();
        QCOMPARE(windows.size(), 1);
        QCOMPARE(windows.first().toObject().value("room"), QJsonValue(true));
        QCOMPARE(windows.first().toObject().value("width").toInt(), 1070);
        QCOMPARE(windows.first().toObject().value("height").toInt(), 650);
        QCOMPARE(refused.value("screenID").toString(), screen);
        QVERIFY(refused.value("nextVisible").toBool());
        QCOMPARE(run.states.last().value("screenID").toString(),
                 QString::number(screen.toInt() + 1));
    }

    // Pictures in a movie's texts come from the course folder, as an Image's do: one from beside
    // it is refused, with a log line, and the texts are laid out without it (rich text keeps
    // Qt's small place for a missing picture); one from inside the course shows.
    void picturesInTextsStayInsideTheCourse()
    {
        const RoomDrive run = drive("broken-movie-reach", "9", "wait 500\nstate\nquit\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 1);
        const QRegularExpressionMatch seen
            = QRegularExpression("movie pictures: (\\{.*\\})").match(QString::fromUtf8(run.err));
        QVERIFY2(seen.hasMatch(), run.err.constData());
        const QJsonObject widths = QJsonDocument::fromJson(seen.captured(1).toUtf8()).object();
        const auto width = [&widths](const char *text) {
            return widths.value(text).toDouble();
        };
        const double picture = 40; // images/1.png is 40 wide
        QVERIFY2(width("bare") > 0, seen.captured(1).toUtf8().constData());
        QVERIFY(width("inside") >= width("bare") + picture);
        QVERIFY(width("styled") < width("bare") + picture * 3 / 4);
        QVERIFY(width("rich") < width("bare") + picture * 3 / 4);
        QVERIFY(width("edit") < width("bareEdit") + picture * 3 / 4);
        const QString log = run.log().join('\n');
        QVERIFY2(log.contains(
                     QStringLiteral("> QmlEngines > picture > refused file://" LECTERN_FIXTURES_DIR
                                    "/broken-movie-code/images/1.png: a picture in a text "
                                    "comes from the course folder only")),
                 qPrintable(log));
        QCOMPARE(log.count("> QmlEngines > picture > refused"), 1);
    }

    // The memory budget of movies, measured in real time: a movie's timer keeping 32 MB more
    // every 100 ms is stopped past 256 MB and the movie given up.
    void aMovieTakingMoreAndMoreMemoryIsGivenUp()
    {
        const RoomDrive run = RoomDrive::run(
            QStringLiteral(ROOM_BINARY),
            {"--course", fixture("broken-movie-code"), "--reload-to", "10"},
            "wait 6000\nstate\nquit\n",
            RoomDrive::Setup {
                .virtualTime = false, .dataDir = {}, .systemDataDir = false, .environment = {}});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 1);
        const QString log = run.log().join('\n');
        QVERIFY2(log.contains("> QmlEngines > watchdog > a handler or binding: script took more "
                              "than 256 MB of memory and was stopped"),
                 qPrintable(log));
        QVERIFY(log.contains("hoarder.qml: movie abandoned"));
        QCOMPARE(run.states.first().value("screenID").toString(), QStringLiteral("10"));
    }

    // A movie file larger than the loader reads (64 MB) fails unread: its size is looked at
    // first, and the screen goes on without it.
    void aHugeMovieFileIsNotRead()
    {
        QTemporaryDir course;
        const QDir fixtureDir(fixture("broken-movie-reach"));
        for (const QString folder : {"xml", "movies", "images", "images/thumbs"}) {
            QVERIFY(QDir().mkpath(course.filePath(folder)));
            const auto files = QDir(fixtureDir.filePath(folder)).entryList(QDir::Files);
            for (const QString &file : files)
                QVERIFY(QFile::copy(fixtureDir.filePath(folder + "/" + file),
                                    course.filePath(folder + "/" + file)));
        }
        QFile huge(course.filePath("movies/arguments.qml"));
        QVERIFY(huge.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(huge.resize((qint64(64) << 20) + 1)); // sparse: nothing is written
        huge.close();
        const RoomDrive run = RoomDrive::run(QStringLiteral(ROOM_BINARY),
                                             {"--course", course.path(), "--reload-to", "2"},
                                             "wait 500\nstate\nquit\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 1);
        const QString log = run.log().join('\n');
        QVERIFY2(log.contains("movies/arguments.qml: larger than 64 MB, not read"),
                 qPrintable(log));
        QCOMPARE(run.states.first().value("screenID").toString(), QStringLiteral("2"));
        QVERIFY(run.states.first().value("nextVisible").toBool());
    }

    // The command line carries the tracking server's address and the learner's session.
    void aMovieSeesNoProgramArguments()
    {
        const RoomDrive run = drive("broken-movie-reach", "2", "wait 500\nstate\nquit\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 1);
        const QRegularExpressionMatch seen
            = QRegularExpression("movie arguments: (\\[.*\\])").match(QString::fromUtf8(run.err));
        QVERIFY2(seen.hasMatch(), run.err.constData());
        const QJsonArray arguments = QJsonDocument::fromJson(seen.captured(1).toUtf8()).array();
        QCOMPARE(arguments.size(), 1); // the program alone
        QVERIFY(arguments.first().toString().endsWith("room"));
    }

    // Qt keeps the stores under the program's name unless told a folder: a movie renaming the
    // program must not move them (the next start would find no progress).
    void renamingTheProgramLeavesTheStoresWhereTheyAre()
    {
        QTemporaryDir home;
        const RoomDrive run
            = RoomDrive::run(QStringLiteral(ROOM_BINARY),
                             {"--course", fixture("broken-movie-reach"), "--reload-to", "10"},
                             "wait 500\nkey shift+right\nwait 500\nstate\nquit\n",
                             RoomDrive::Setup {.virtualTime = true,
                                               .dataDir = {},
                                               .systemDataDir = true,
                                               .environment = {"XDG_DATA_HOME=" + home.path()}});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 1);
        QCOMPARE(run.states.first().value("screenID").toString(), QStringLiteral("11"));
        QFile store(home.filePath("Lectern/room/room.json"));
        QVERIFY2(store.open(QIODevice::ReadOnly), run.err.constData());
        QCOMPARE(QJsonDocument::fromJson(store.readAll()).object().value("newLessonLocation"),
                 QJsonValue("11"));
        QVERIFY(!QDir(home.filePath("Elsewhere")).exists());
    }
};

QTEST_MAIN(TestCourseCode)
#include "tst_coursecode.moc"
