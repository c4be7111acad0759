#include "HostingServerProcess.h"
#include "RoomDrive.h"

#include "hostilecourse.h"
#include <QFile>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

// Drive-mode transcripts: the room program walked through scripts, headless, on virtual time.
class TestDrive : public QObject
{
    Q_OBJECT

    using Run = RoomDrive;

    // The reference hosting server on loopback, for the room's tracking; each test takes a
    // course of its own, so that what one stores does not meet another.
    QTemporaryDir _serverFolder;
    std::unique_ptr<HostingServerProcess> _server;
    QString _sid;

    QString trackingUrl(const QString &course, const QString &sid = {}) const
    {
        return _server->scormUrl(course, sid.isEmpty() ? _sid : sid);
    }
    static QJsonObject tracking(const Run &run, int state)
    {
        return run.states.value(state).value("tracking").toObject();
    }

    static QString fixture(const char *name)
    {
        return QStringLiteral(LECTERN_FIXTURES_DIR "/") + QLatin1String(name);
    }
    static QString sampleCourse()
    {
        return QStringLiteral(LECTERN_SOURCE_DIR "/examples/sample-course");
    }

    // Each run keeps its progress in a data folder of its own unless the test names one.
    Run drive(const QStringList &arguments, const QString &script, const QString &dataDir = {})
    {
        return RoomDrive::run(QStringLiteral(ROOM_BINARY), arguments, script, dataDir);
    }

private Q_SLOTS:
    void initTestCase()
    {
        _server = std::make_unique<HostingServerProcess>(_serverFolder.path(), 4);
        QVERIFY2(_server->start(), qPrintable(_server->errors()));
        _sid = _server->login();
        QVERIFY(!_sid.isEmpty());
    }
    void init()
    {
        if (!_server->isRunning())
            QVERIFY2(_server->start(), qPrintable(_server->errors()));
    }
    void cleanupTestCase() { _server.reset(); }

    void picturesAreListedAndClicked()
    {
        // The sample course's welcome picture goes to screen 3 when clicked.
        const Run run = drive({"--course", LECTERN_SOURCE_DIR "/examples/sample-course"},
                              "wait 4500\nstate\nclick screenNavigator/imageHolder/Image\n"
                              "wait 1500\nstate\nclick screenNavigator/imageHolder/Image\n"
                              "wait 500\nstate\nquit\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 3);
        const QJsonArray first = run.states.at(0).value("images").toArray();
        QCOMPARE(first.size(), 1);
        QCOMPARE(first.at(0).toObject(),
                 (QJsonObject {{"name", "Image"},
                               {"path", "images/welcome.jpg"},
                               {"button", true},
                               {"look", "up"},
                               {"x", 600},
                               {"y", 140},
                               {"width", 400},
                               {"height", 250}}));
        QCOMPARE(run.states.at(1).value("mainScreenID").toString(), QStringLiteral("3"));
        const QJsonArray third = run.states.at(1).value("images").toArray();
        QCOMPARE(third.size(), 1);
        QCOMPARE(third.at(0).toObject().value("path").toString(),
                 QStringLiteral("images/hazards.jpg"));
        // A picture that is no button takes the click and nothing happens.
        QCOMPARE(third.at(0).toObject().value("button").toBool(), false);
        QCOMPARE(run.states.at(2).value("screenID").toString(), QStringLiteral("3"));
        QVERIFY(!run.log().join('\n').contains("> Driver > error"));
    }

    void sampleCourseStartsWithoutAlert()
    {
        // The sample course opens with its intro (114 frames at 30 a second), then the menu.
        const Run run = drive({"--course", LECTERN_SOURCE_DIR "/examples/sample-course"},
                              "state\nwait 4500\nstate\nquit\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 2);
        for (const QJsonObject &state : run.states)
            QVERIFY2(state.value("alert").isNull(), run.err.constData());
        QCOMPARE(run.states.first().value("phase").toString(), QStringLiteral("intro"));
        const QJsonObject last = run.states.last();
        QCOMPARE(last.value("phase").toString(), QStringLiteral("running"));
        QVERIFY(last.value("loading").isNull());
        QCOMPARE(last.value("tracking").toObject().value("backend").toString(),
                 QStringLiteral("SCORMSharedObject"));
        for (const char *field :
             {"screenIndex", "screenID", "mainScreenIndex", "mainScreenID", "menuIndex", "template",
              "progress", "section", "title", "content", "nextVisible", "prevVisible",
              "canGoForward", "moduleEndVisible", "narrator"})
            QVERIFY2(last.contains(QLatin1String(field)), field);
    }

    void missingDocumentShowsTheConfigurationAlert()
    {
        const Run run = drive({"--course", fixture("broken-room-no-document")}, "state\nquit\n");
        QCOMPARE(run.states.size(), 1);
        const QJsonObject alert = run.states[0].value("alert").toObject();
        QCOMPARE(alert.value("title").toString(),
                 QStringLiteral("Error loading configuration file."));
        QVERIFY2(alert.value("text").toString().contains("information.xml"),
                 qPrintable(alert.value("text").toString()));
        QCOMPARE(run.states[0].value("phase").toString(), QStringLiteral("loading"));
    }

    void malformedDocumentShowsLineAndColumn()
    {
        const Run run = drive({"--course", fixture("broken-room-malformed")},
                              "state\nclick closeButton\nwait 1000\nclick HomeBtn\nstate\nquit\n");
        QCOMPARE(run.states.size(), 2);
        const QJsonObject alert = run.states[0].value("alert").toObject();
        QCOMPARE(alert.value("title").toString(),
                 QStringLiteral("Error loading configuration file."));
        // The file and the place to fix, and a way out: the dialog's close, and home.
        const QString text = alert.value("text").toString();
        QVERIFY2(text.contains(QRegularExpression("xml/information.xml, line \\d+, column \\d+")),
                 qPrintable(text));
        QStringList controls;
        for (const QJsonValue &control : run.states[0].value("controls").toArray())
            controls << control.toObject().value("objectName").toString();
        QVERIFY2(controls.contains("closeButton") && controls.contains("HomeBtn"),
                 qPrintable(controls.join(' ')));
        QVERIFY(
            run.states[1].value("log").toVariant().toStringList().contains("> Room > closeRoom"));
        // The log line names the file and the fault, once.
        const QStringList log = run.log();
        QVERIFY2(log.contains("> Room > onCourseDocument > " + text), qPrintable(log.join('\n')));
        QCOMPARE(log.filter(text).size(), 1);
    }

    void aNarratorFileThatCannotBeFetchedIsSkipped()
    {
        const Run run = drive({"--course", fixture("ok-room-preload-missing")}, "state\nquit\n");
        QCOMPARE(run.states.size(), 1);
        const QStringList log = run.log();
        QVERIFY2(!log.filter(QRegularExpression("preloadNarratorVideos > video/missing.mp4: "))
                      .isEmpty(),
                 qPrintable(log.join('\n')));
        QVERIFY(log.contains("> Room > preloadNarratorVideos > 2 / 2"));
        QCOMPARE(run.states[0].value("phase").toString(), QStringLiteral("running"));
    }

    void nothingPlaysWhilePaused_data()
    {
        QTest::addColumn<QString>("before"); // what the learner does before the pause
        QTest::addColumn<bool>("video"); // a screen video was playing
        // The next screen's narration starts a moment after the screen: the pause comes first.
        QTest::newRow("just after a screen change") << "click screenNavigator/nextScreenButton\n"
                                                    << false;
        QTest::newRow("a screen video playing")
            << "menu 5\nwait 1500\nclick videoPlayer/playBtn\nwait 1000\n"
            << true;
    }
    void nothingPlaysWhilePaused()
    {
        // The host (the app gone to the background) pauses the room: neither the narration nor
        // a screen video plays until it resumes; then the narration starts again, and the video
        // waits for the learner's play.
        QFETCH(QString, before);
        QFETCH(bool, video);
        QTemporaryDir data;
        const Run run = drive({"--course", sampleCourse()},
                              "wait 5000\n" + before
                                  + "pause\nstate\nwait 3000\nstate\nresume\nwait 2000\n"
                                    "state\nquit\n",
                              data.path());
        QCOMPARE(run.states.size(), 3);
        QCOMPARE(run.states[0].value("phase").toString(), "running");
        const auto media = [&](int state, const char *which) {
            return run.states[state].value(QLatin1String(which)).toObject();
        };
        for (int state : {0, 1}) {
            QVERIFY2(!media(state, "narrator").value("playing").toBool(),
                     qPrintable(QJsonDocument(media(state, "narrator")).toJson()));
            QVERIFY(!media(state, "video").value("playing").toBool());
        }
        QCOMPARE(media(1, "video").value("position"), media(0, "video").value("position"));
        QVERIFY(media(2, "narrator").value("playing").toBool());
        QVERIFY(!media(2, "video").value("playing").toBool());
        QCOMPARE(media(2, "video").value("playButton").toBool(), video);
    }

    // How the address of a resume is used is tested in-process, with a back-end that has one.
    void pauseAndResumeRefreshTheUserData()
    {
        const Run run = drive({"--course", fixture("ok-room-preload")},
                              "state\npause\nresume\nstate\nquit\n");
        QCOMPARE(run.states.size(), 2);
        const QStringList log = run.states[1].value("log").toVariant().toStringList();
        QCOMPARE(log.filter("> Room > pause").size(), 1);
        QCOMPARE(log.filter("> Room > reloadTracking").size(), 1);
        QVERIFY2(log.contains("> Room > showLoadingScreen > REFRESHING USER DATA"),
                 qPrintable(log.join('\n')));
        // The stored position is the screen shown, so the course carries on.
        QVERIFY2(log.contains("> Room > resume > carry on"), qPrintable(log.join('\n')));
        QVERIFY(run.states[1].value("loading").isNull());
        QVERIFY(run.states[1].value("alert").isNull());
    }

    void resumeWithTheServerReloadsOnce_data()
    {
        QTest::addColumn<QString>("resume");
        QTest::newRow("same address") << "resume " + trackingUrl("1");
        QTest::newRow("new session") << "resume " + trackingUrl("1", _server->login());
    }
    void resumeWithTheServerReloadsOnce()
    {
        QFETCH(QString, resume);
        const Run run
            = drive({"--course", fixture("ok-room-preload"), "--api-url", trackingUrl("1")},
                    "state\npause\n" + resume + "\nstate\nquit\n");
        QCOMPARE(run.states.size(), 2);
        const QStringList log = run.states[1].value("log").toVariant().toStringList();
        QCOMPARE(log.filter("> Room > reloadTracking").size(), 1);
        QCOMPARE(log.filter("> SCORMApi > fetch").size(), 1);
        QVERIFY2(log.contains("> Room > resume > carry on"), qPrintable(log.join('\n')));
        QVERIFY2(run.states[1].value("alert").isNull(), qPrintable(log.join('\n')));
        QCOMPARE(tracking(run, 1).value("backend").toString(), "SCORMApi");
        QCOMPARE(tracking(run, 1).value("offline").toBool(), false);
    }

    void trackingWaitsOutAnOutage()
    {
        // The server is down: the screen change waits in the mirror, and the notice shows.
        _server->kill();
        QTemporaryDir data;
        const QString shot = data.filePath("offline.png");
        const QStringList arguments {"--course", fixture("ok-room-tracking"), "--api-url",
                                     trackingUrl("2")};
        Run run = drive(arguments,
                        "wait 1000\nkey shift+right\nwait 1000\npause\nstate\nscreenshot " + shot
                            + "\nquit\n",
                        data.path());
        QCOMPARE(run.states.size(), 1);
        QCOMPARE(tracking(run, 0).value("newLessonLocation").toString(), "2");
        QCOMPARE(tracking(run, 0).value("pending").toBool(), true);
        QCOMPARE(tracking(run, 0).value("offline").toBool(), true);
        // The start's load failed, which the learner is told, and the course went on.
        QCOMPARE(run.states[0].value("alert").toObject().value("title").toString(),
                 "Failed connecting web server");
        // The notice is drawn in the top bar: its spot differs from the bar beside it.
        const auto noticeShows = [](const QString &file) {
            const QImage image(file);
            return image.pixelColor(600, 28) != image.pixelColor(636, 28);
        };
        QVERIFY(noticeShows(shot));

        // Back online, the next start delivers it (its load commits first), and the notice goes.
        QVERIFY2(_server->start(), qPrintable(_server->errors()));
        run = drive(arguments, "pause\nstate\nscreenshot " + shot + "\nquit\n", data.path());
        QCOMPARE(tracking(run, 0).value("pending").toBool(), false);
        QCOMPARE(tracking(run, 0).value("offline").toBool(), false);
        QVERIFY(!noticeShows(shot));
        QCOMPARE(_server->elements("2", _sid).value("cmi.core.lesson_location_new").toString(),
                 "2");
    }

    void killedRoomLosesNothing()
    {
        _server->kill();
        QTemporaryDir data;
        const QStringList arguments {"--course", fixture("ok-room-tracking"), "--api-url",
                                     trackingUrl("3")};
        QProcess room;
        room.start(QStringLiteral(ROOM_BINARY),
                   arguments
                       + QStringList {"--offscreen", "--virtual-time", "--data-dir", data.path(),
                                      "--drive", "-"});
        QVERIFY(room.waitForStarted());
        room.write("wait 1000\nkey shift+right\nwait 1000\nstate\n");
        QTRY_VERIFY_WITH_TIMEOUT(room.canReadLine(), 30000);
        const QJsonObject state = QJsonDocument::fromJson(room.readLine()).object();
        QCOMPARE(state.value("tracking").toObject().value("pending").toBool(), true);
        room.kill(); // between the change and its commit
        room.waitForFinished();

        // The next start's load sends it before anything else.
        QVERIFY2(_server->start(), qPrintable(_server->errors()));
        const Run run = drive(arguments, "state\nquit\n", data.path());
        QCOMPARE(tracking(run, 0).value("pending").toBool(), false);
        QVERIFY(run.states[0].value("alert").isNull());
        QCOMPARE(_server->elements("3", _sid).value("cmi.core.lesson_location_new").toString(),
                 "2");
    }

    void closingTheRoomCommits()
    {
        const Run run
            = drive({"--course", fixture("ok-room-tracking"), "--api-url", trackingUrl("4")},
                    "wait 1000\nkey shift+right\nwait 1000\nstate\nquit\n");
        QCOMPARE(tracking(run, 0).value("pending").toBool(), true);
        QCOMPARE(_server->elements("4", _sid).value("cmi.core.lesson_location_new").toString(),
                 "2");
    }

    void introPlaysForALearnerThenTheMenu()
    {
        const Run run
            = drive({"--course", fixture("ok-room-intro")}, "state\nwait 1500\nstate\nquit\n");
        QCOMPARE(run.states.size(), 2);
        QCOMPARE(run.states[0].value("phase").toString(), QStringLiteral("intro"));
        QCOMPARE(run.states[1].value("phase").toString(), QStringLiteral("running"));
    }

    void introIsSkippedInsideTheAuthoringTool()
    {
        const Run run = drive({"--authoring", fixture("ok-room-intro")}, "state\nquit\n");
        QCOMPARE(run.states.size(), 1);
        QCOMPARE(run.states[0].value("phase").toString(), QStringLiteral("running"));
        QVERIFY(!run.log().contains("> Room > phase > intro"));
    }

    void escapeSkipsTheIntroAndItsLateCompletionStartsNothing()
    {
        const Run run = drive({"--course", fixture("ok-room-intro")},
                              "wait 100\nkey escape\nstate\nwait 2000\nstate\nquit\n");
        QCOMPARE(run.states.size(), 2);
        QCOMPARE(run.states[0].value("phase").toString(), QStringLiteral("running"));
        QCOMPARE(run.log().filter("> Room > phase > menu").size(), 1);
        QCOMPARE(run.log().filter("> Background > init").size(), 1);
    }

    void nextAndPreviousFollowTheMenuAndAMovieBackgroundWaits300Ms()
    {
        const Run run = drive({"--course", fixture("ok-nav-menu-order")},
                              "wait 400\nstate\nclick screenNavigator/nextScreenButton\n"
                              "wait 250\nstate\nwait 100\nstate\n"
                              "key shift+left\nwait 400\nstate\nquit\n");
        QCOMPARE(run.states.size(), 4);
        QCOMPARE(run.states[0].value("screenID").toString(), QStringLiteral("1"));
        QCOMPARE(run.states[0].value("title").toString(), QStringLiteral("One"));
        QCOMPARE(run.states[0].value("section").toString(), QStringLiteral("First part"));
        QCOMPARE(run.states[0].value("progress").toString(), QStringLiteral("34%"));
        QVERIFY(run.states[0].value("nextVisible").toBool());
        // Next goes to the menu's second item, past the sub-screen 101.
        QCOMPARE(run.states[1].value("screenIndex").toInt(), 2);
        QCOMPARE(run.states[1].value("screenID").toString(), QStringLiteral("2"));
        QCOMPARE(run.states[1].value("menuIndex").toInt(), 1);
        // Its background is a movie: the template starts after the 300 ms pause.
        QVERIFY(!run.states[1].value("nextVisible").toBool());
        QVERIFY(run.states[2].value("nextVisible").toBool());
        QVERIFY(run.states[2].value("canGoForward").toBool());
        QCOMPARE(run.states[3].value("screenID").toString(), QStringLiteral("1"));
        // Going back leaves the furthest screen stored.
        const QJsonObject tracking = run.states[3].value("tracking").toObject();
        QCOMPARE(tracking.value("newLessonLocation").toString(), QStringLiteral("2"));
        QCOMPARE(tracking.value("lessonLocation").toString(), QStringLiteral("2"));
    }

    void aCourseOfTwentyOneScreensCompletesAtItsFinishScreen()
    {
        QString script = QStringLiteral("state\n");
        for (int i = 0; i < 19; ++i)
            script += QStringLiteral("wait 350\nkey shift+right\n");
        // At the finish screen the module end panel rises, and its inner panel opens while the
        // pointer rests on it and closes again when it leaves.
        script += QStringLiteral("wait 350\nstate\nwait 1000\nstate\n"
                                 "hover moduleEnd/endPanel\nwait 1100\nstate\n"
                                 "out moduleEnd/endPanel\nwait 1500\nstate\n"
                                 "key shift+right\nwait 350\nstate\nquit\n");
        const Run run = drive({"--course", fixture("ok-nav-21")}, script);
        QCOMPARE(run.states.size(), 6);
        const auto moduleEnd = [&run](int state, const char *field) {
            return run.states[state].value("moduleEnd").toObject().value(QLatin1String(field));
        };
        QCOMPARE(moduleEnd(0, "visible").toBool(), false);
        QCOMPARE(moduleEnd(1, "visible").toBool(), true);
        QCOMPARE(moduleEnd(1, "risen").toBool(), false);
        QCOMPARE(moduleEnd(2, "risen").toBool(), true);
        QCOMPARE(moduleEnd(2, "panel").toString(), QStringLiteral("closed"));
        QCOMPARE(moduleEnd(2, "textAlpha").toDouble(), 0.0);
        QCOMPARE(moduleEnd(3, "panel").toString(), QStringLiteral("open"));
        QCOMPARE(moduleEnd(3, "textAlpha").toDouble(), 1.0);
        QVERIFY(moduleEnd(3, "text").toString().startsWith(QStringLiteral("Well done!")));
        QCOMPARE(moduleEnd(4, "panel").toString(), QStringLiteral("closed"));
        QCOMPARE(moduleEnd(4, "textAlpha").toDouble(), 0.0);
        QCOMPARE(run.states[0].value("progress").toString(), QStringLiteral("5%"));
        QVERIFY(!run.states[0].value("moduleEndVisible").toBool());
        const QJsonObject twenty = run.states[1];
        QCOMPARE(twenty.value("screenID").toString(), QStringLiteral("20"));
        QVERIFY(twenty.value("moduleEndVisible").toBool());
        QVERIFY(!twenty.value("nextVisible").toBool());
        QVERIFY(!twenty.value("canGoForward").toBool());
        const QStringList log = twenty.value("log").toVariant().toStringList();
        QCOMPARE(log.filter("> SCORM > completeLesson > passed").size(), 1);
        QCOMPARE(log.filter("completeLesson").size(), 1); // not before the finish screen
        // The keys still go on past it, with the next button hidden.
        QCOMPARE(run.states[5].value("screenID").toString(), QStringLiteral("21"));
        QCOMPARE(run.states[5].value("progress").toString(), QStringLiteral("100%"));
    }

    void shiftRightMovesOnButNotInTheAuthoringTool_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("screenID");
        QTest::newRow("learner") << "--course"
                                 << "2";
        QTest::newRow("authoring tool") << "--authoring"
                                        << "1";
    }
    void shiftRightMovesOnButNotInTheAuthoringTool()
    {
        QFETCH(QString, mode);
        QFETCH(QString, screenID);
        const Run run
            = drive({mode, fixture("ok-nav-21")}, "wait 350\nkey shift+right\nstate\nquit\n");
        QCOMPARE(run.states.size(), 1);
        QCOMPARE(run.states[0].value("screenID").toString(), screenID);
    }

    void ctrlShiftDeleteClearsTheStoredPositionAndTheScreenStays()
    {
        const Run run = drive({"--course", fixture("ok-nav-21")},
                              "wait 350\nkey shift+right\nwait 350\nkey shift+right\nstate\n"
                              "key ctrl+shift+delete\nstate\nquit\n");
        QCOMPARE(run.states.size(), 2);
        QCOMPARE(run.states[0].value("tracking").toObject().value("newLessonLocation").toString(),
                 QStringLiteral("3"));
        const QJsonObject after = run.states[1];
        QCOMPARE(after.value("screenID").toString(), QStringLiteral("3"));
        QCOMPARE(after.value("title").toString(), QStringLiteral("Screen 3"));
        const QJsonObject tracking = after.value("tracking").toObject();
        QCOMPARE(tracking.value("newLessonLocation").toString(), QString());
        QCOMPARE(tracking.value("lessonLocation").toString(), QStringLiteral("0"));
    }

    void aPictureButtonEntersItsTargetAndAnUnknownTargetChangesNothing()
    {
        const Run run = drive({"--course", fixture("ok-nav-pictures")},
                              "wait 400\nclick screenNavigator/imageHolder/Image_2\nstate\n"
                              "click screenNavigator/imageHolder/Image_1\nstate\nquit\n");
        QCOMPARE(run.states.size(), 2);
        const QJsonObject stayed = run.states[0];
        QCOMPARE(stayed.value("screenID").toString(), QStringLiteral("1"));
        QCOMPARE(stayed.value("title").toString(), QStringLiteral("Pictures"));
        QVERIFY(stayed.value("log").toVariant().toStringList().contains(
            "> Screen > navigateToTarget > nonexistant TargetId 99"));
        QCOMPARE(run.states[1].value("screenID").toString(), QStringLiteral("3"));
        QCOMPARE(run.states[1].value("title").toString(), QStringLiteral("Three"));
    }

    // The whole sample course through the menu: every main screen in menu order (a template may
    // have stepped on to its sub-screens meanwhile), each with its template, title and rising
    // progress, and the course complete at its summary only.
    void theSampleCourseWalksFromWelcomeToSummary()
    {
        // The menu's screens in menu order.
        QStringList ids;
        for (int id = 1; id <= 21; ++id)
            ids << QString::number(id);
        const int count = int(ids.size());
        QString script = QStringLiteral("wait 8000\nstate\n");
        for (int i = 1; i < count; ++i)
            script += QStringLiteral("menu %1\nwait 4000\nstate\n").arg(i);
        script += QStringLiteral("quit\n");
        const Run run = drive(
            {"--course", QStringLiteral(LECTERN_SOURCE_DIR "/examples/sample-course")}, script);
        QCOMPARE(run.states.size(), count);
        for (int i = 0; i < count; ++i) {
            const QJsonObject &state = run.states.at(i);
            const QString where = QStringLiteral("menu item %1").arg(i + 1);
            QCOMPARE(state.value("menuIndex").toInt(), i);
            QVERIFY2(state.value("mainScreenID").toString() == ids.at(i), qPrintable(where));
            QCOMPARE(state.value("progress").toString(),
                     QStringLiteral("%1%").arg((100 * (i + 1) + count - 1) / count));
            QCOMPARE(state.value("section").toString(),
                     i == count - 1 ? QStringLiteral("Summary")
                         : i < 4    ? QStringLiteral("Basics")
                                    : QStringLiteral("In practice"));
            // The quiz shows its own title; every other screen has one of the course's.
            if (state.value("template").toObject().value("name").toString() != u"QuizScreen")
                QVERIFY2(!state.value("title").toString().isEmpty(), qPrintable(where));
            const QStringList log = state.value("log").toVariant().toStringList();
            QVERIFY2(log.filter("is not available").isEmpty(), qPrintable(where));
            QCOMPARE(log.filter("completeLesson > passed").size(), i == count - 1 ? 1 : 0);
            QCOMPARE(state.value("moduleEndVisible").toBool(), i == count - 1);
        }
    }

    void theSampleCoursesSummaryLeadsBackToTheHazards()
    {
        const QString script = QStringLiteral("wait 8000\nstate\n"
                                              "click screenNavigator/imageHolder/Image_1\n"
                                              "wait 1000\nstate\nquit\n");
        const Run run
            = drive({"--course", QStringLiteral(LECTERN_SOURCE_DIR "/examples/sample-course"),
                     "--reload-to", "21"},
                    script);
        QCOMPARE(run.states.size(), 2);
        QCOMPARE(run.states[0].value("title").toString(), QStringLiteral("Summary"));
        QVERIFY(run.states[0].value("moduleEndVisible").toBool());
        QCOMPARE(run.states[1].value("screenID").toString(), QStringLiteral("3"));
        QCOMPARE(run.states[1].value("title").toString(), QStringLiteral("Hazards around you"));
    }

    // In virtual time the clock is stepped until the start-up rests: the intro ends as it would
    // for a learner, and the picture is written once it rests rather than at the real-time bound
    // (where the program says it gave up).
    void screenshotInVirtualTimeWaitsForNoRealTime()
    {
        QTemporaryDir data;
        const QString file = data.filePath("shot.png");
        QProcess room;
        room.start(QStringLiteral(ROOM_BINARY),
                   QStringList {"--course", sampleCourse(), "--offscreen", "--virtual-time",
                                "--data-dir", data.path(), "--screenshot", file});
        QVERIFY(room.waitForFinished(60000));
        QCOMPARE(room.exitCode(), 0);
        QVERIFY2(!room.readAllStandardError().contains("did not come to rest"), "gave up");
        const QImage shot(file);
        QCOMPARE(shot.size(), QSize(1070, 650));
        // The presenter's card fades in at its picture's size (846..1046 x 416..568), the
        // picture on it: beside it, on the same rows, the scene shows as it does to its left.
        auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
                + std::abs(a.blue() - b.blue())
                < 12;
        };
        for (const int y : {430, 500, 560})
            QVERIFY2(near(shot.pixelColor(1060, y), shot.pixelColor(830, y)),
                     qPrintable(QStringLiteral("row %1").arg(y)));
        QVERIFY2(!near(shot.pixelColor(935, 530), shot.pixelColor(830, 530)), "no picture");
    }

    // Without a display, making the application would abort the program.
    void withoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output"); // standard output and error
        QTest::newRow("help") << QStringList {"--help"} << 0 << QByteArray("--course <DIR>");
        QTest::newRow("a start") << QStringList {"--course",
                                                 LECTERN_SOURCE_DIR "/examples/sample-course"}
                                 << 2 << QByteArray("add --offscreen");
    }
    void withoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QProcess room;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(name));
        room.setProcessEnvironment(environment);
        room.start(QStringLiteral(ROOM_BINARY), arguments);
        QVERIFY(room.waitForFinished(30000));
        QCOMPARE(room.exitStatus(), QProcess::NormalExit);
        QCOMPARE(room.exitCode(), exitCode);
        const QByteArray all = room.readAllStandardOutput() + room.readAllStandardError();
        QVERIFY2(all.contains(output), all.constData());
    }

    // 40,000 refused narrator files log a line each: one state carries a bounded share.
    void aStateCarriesABoundedLog()
    {
        QTemporaryDir course;
        QVERIFY(hostilecourse::writeRefusedNarrators(course.path(), 40000,
                                                     fixture("ok-room-preload/video/intro.mp4")));
        const Run run = drive({"--course", course.path()}, "state\nstate\nquit\n");
        QCOMPARE(run.states.size(), 2);
        const QJsonArray log = run.states[0].value("log").toArray();
        QCOMPARE(log.size(), 1001);
        QVERIFY2(log.last().toString().contains(
                     QRegularExpression("^> Driver > log > \\d+ more lines left out$")),
                 qPrintable(log.last().toString()));
        // The next state starts afresh.
        QVERIFY(run.states[1].value("log").toArray().size() < 1000);
        QCOMPARE(run.states[1].value("phase").toString(), QStringLiteral("running"));
    }

    // A script that sends quit and keeps its end of the pipe open: the room ends cleanly.
    void quitWithTheInputStillOpen()
    {
        QTemporaryDir data;
        QProcess room;
        room.start(QStringLiteral(ROOM_BINARY),
                   {"--course", sampleCourse(), "--offscreen", "--virtual-time", "--data-dir",
                    data.path(), "--drive", "-"});
        QVERIFY(room.waitForStarted());
        room.write("wait 100\nquit\n");
        QVERIFY(room.waitForFinished(30000));
        QCOMPARE(room.exitStatus(), QProcess::NormalExit);
        QCOMPARE(room.exitCode(), 0);
    }

    void missingCourseFolderIsAnError()
    {
        QProcess room;
        room.start(QStringLiteral(ROOM_BINARY), {"--course", "/nonexistent/course", "--offscreen"});
        QVERIFY(room.waitForFinished(30000));
        QCOMPARE(room.exitCode(), 2);
        QVERIFY(room.readAllStandardError().contains("/nonexistent/course"));
    }

    // ---- the thumbnail menu and the restore of progress (a course of four topics in two
    // categories, without the second menu: the strip holds the topics reached) ----

    static QJsonObject menuOf(const QJsonObject &state) { return state.value("menu").toObject(); }
    static QList<int> thumbsOf(const QJsonObject &state)
    {
        QList<int> thumbs;
        for (const QJsonValue &thumb : menuOf(state).value("thumbs").toArray())
            thumbs << thumb.toInt();
        return thumbs;
    }

    void aFreshStartEntersTheFirstScreenWithItsThumbnail()
    {
        const Run run = drive({"--course", fixture("ok-room-menu")}, "state\nquit\n");
        QCOMPARE(run.states.size(), 1);
        const QJsonObject state = run.states.first();
        QCOMPARE(state.value("phase").toString(), QStringLiteral("running"));
        QCOMPARE(state.value("screenIndex").toInt(), 0);
        QVERIFY(state.value("loading").isNull());
        const QJsonObject menu = menuOf(state);
        QCOMPARE(menu.value("current").toInt(), 0);
        QCOMPARE(thumbsOf(state), QList<int>({0}));
        QCOMPARE(menu.value("open").toBool(), false);
        QCOMPARE(menu.value("gridOpen").toBool(), false);
        QCOMPARE(menu.value("categories").toArray(),
                 QJsonArray(
                     {QJsonObject {{"name", "Basics"}, {"lit", true}, {"underlined", true}},
                      QJsonObject {{"name", "Practice"}, {"lit", false}, {"underlined", false}}}));
    }

    void aLaterStartOpensWhereTheLearnerStopped()
    {
        QTemporaryDir data;
        // Forward twice with the keys, back with the menu: the furthest screen stays stored.
        const Run first = drive({"--course", fixture("ok-room-menu")},
                                "wait 400\nkey shift+right\nwait 400\nkey shift+right\nwait 400\n"
                                "state\nmenu 1\nstate\nmenu 1\nmenu 3\nstate\nquit\n",
                                data.path());
        QCOMPARE(first.states.size(), 3);
        QCOMPARE(first.states.at(0).value("mainScreenID").toString(), QStringLiteral("3"));
        QCOMPARE(thumbsOf(first.states.at(0)), QList<int>({0, 1, 2}));
        QCOMPARE(first.states.at(1).value("mainScreenID").toString(), QStringLiteral("2"));
        QCOMPARE(menuOf(first.states.at(1)).value("current").toInt(), 1);
        // Picking the current thumbnail changes nothing; one the strip does not hold is refused.
        QCOMPARE(first.states.at(2).value("mainScreenID").toString(), QStringLiteral("2"));
        QVERIFY(first.log().contains("> Driver > error > menu: thumbnail 3 is not in the strip"));
        const QJsonObject tracking = first.states.at(2).value("tracking").toObject();
        QCOMPARE(tracking.value("newLessonLocation").toString(), QStringLiteral("3"));

        const Run again
            = drive({"--course", fixture("ok-room-menu")}, "state\nquit\n", data.path());
        QCOMPARE(again.states.size(), 1);
        const QJsonObject state = again.states.first();
        QCOMPARE(state.value("screenIndex").toInt(), 3);
        QCOMPARE(state.value("mainScreenID").toString(), QStringLiteral("3"));
        QCOMPARE(thumbsOf(state), QList<int>({0, 1, 2}));
        QCOMPARE(menuOf(state).value("current").toInt(), 2);
        QCOMPARE(menuOf(state).value("categories").toArray().at(1).toObject().value("underlined"),
                 QJsonValue(true));
    }

    void reloadToOpensItsScreenWhenNothingIsStored()
    {
        const Run run
            = drive({"--course", fixture("ok-room-menu"), "--reload-to", "3"}, "state\nquit\n");
        QCOMPARE(run.states.size(), 1);
        QCOMPARE(run.states.first().value("mainScreenID").toString(), QStringLiteral("3"));
        QCOMPARE(menuOf(run.states.first()).value("current").toInt(), 2);
    }

    void aStoredScreenTheCourseNoLongerHasOpensTheFirst()
    {
        QTemporaryDir data;
        QFile store(data.filePath("room.json"));
        QVERIFY(store.open(QIODevice::WriteOnly));
        store.write(R"({"newLessonLocation": "7", "lessonLocation": "9"})");
        store.close();
        const Run run = drive({"--course", fixture("ok-room-menu")}, "state\nquit\n", data.path());
        QCOMPARE(run.states.size(), 1);
        QCOMPARE(run.states.first().value("screenIndex").toInt(), 0);
        QCOMPARE(thumbsOf(run.states.first()), QList<int>({0}));
    }

    void theNarrationFollowsTheClockTheSameOnEveryRun()
    {
        const QString script = "wait 100\nkey escape\nwait 3000\nstate\nwait 1000\nstate\nquit\n";
        const QStringList course = {"--course", LECTERN_SOURCE_DIR "/examples/sample-course"};
        const Run run = drive(course, script);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 2);
        const QJsonObject before = run.states.at(0).value("narrator").toObject();
        const QJsonObject after = run.states.at(1).value("narrator").toObject();
        QCOMPARE(before.value("element").toString(), "1");
        QVERIFY(before.value("playing").toBool());
        QVERIFY(before.value("visible").toBool());
        QCOMPARE(after.value("position").toDouble() - before.value("position").toDouble(), 1.0);
        QCOMPARE(after.value("stop").toDouble(), 13.8);
        const Run again = drive(course, script);
        QCOMPARE(again.states.at(0).value("narrator"), run.states.at(0).value("narrator"));
        QCOMPARE(again.states.at(1).value("narrator"), run.states.at(1).value("narrator"));
    }

    void syncBookmarksComeAsTheVoiceSaysThem()
    {
        // Sub-screen 302 of the hazards: its narration moves the cables movie at 3.96 and 6.28 s.
        const Run run = drive({"--course", LECTERN_SOURCE_DIR "/examples/sample-course"},
                              "wait 100\nkey escape\nwait 500\nmenu 2\nwait 1000\n"
                              "click screenNavigator/nextScreenButton\nwait 1000\n"
                              "click screenNavigator/nextScreenButton\nstate\n"
                              "wait 3900\nstate\nwait 200\nstate\nwait 2400\nstate\n"
                              "wait 5000\nstate\nquit\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 5);
        const auto syncs = [&run](int state) {
            QStringList labels;
            for (const QJsonValue &line : run.states.at(state).value("log").toArray()) {
                if (line.toString().startsWith("> Narrator > sync > "))
                    labels << line.toString().section(" > ", 2);
            }
            return labels;
        };
        QCOMPARE(run.states.at(0).value("screenID").toString(), "302");
        // 100 ms to the narrator's start, then the voice from 0 s: no presenter is on show
        // (the voices of the hazards keep it hidden), so no fade out comes first.
        QVERIFY(syncs(1).isEmpty());
        QCOMPARE(syncs(2), QStringList({"sync1"}));
        QCOMPARE(syncs(3), QStringList({"sync2"}));
        const QJsonObject end = run.states.at(4).value("narrator").toObject();
        QVERIFY(!end.value("playing").toBool());
        QVERIFY(!end.value("visible").toBool()); // a voice: the presenter stays hidden
        QVERIFY(end.value("position").toDouble() >= 10.1);
        QVERIFY(end.value("position").toDouble() < 10.2);
    }

    void theScreenVideoWaitsForItsPlayButton()
    {
        const Run run = drive({"--course", LECTERN_SOURCE_DIR "/examples/sample-course"},
                              "wait 100\nkey escape\nwait 500\nmenu 5\nwait 1000\nstate\n"
                              "click videoScreen/videoPlayer/playBtn\nwait 2000\nstate\n"
                              "wait 12000\nstate\nquit\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 3);
        const QJsonObject waiting = run.states.at(0).value("video").toObject();
        QCOMPARE(waiting.value("path").toString(), "video/fire_drill.mp4");
        QVERIFY(waiting.value("visible").toBool());
        QVERIFY(!waiting.value("playing").toBool());
        QCOMPARE(waiting.value("position").toDouble(), 0.0);
        QCOMPARE(QPointF(waiting.value("x").toDouble(), waiting.value("y").toDouble()),
                 QPointF(480, 140));
        const QJsonObject playing = run.states.at(1).value("video").toObject();
        QVERIFY(playing.value("playing").toBool());
        QCOMPARE(playing.value("position").toDouble(), 2.0);
        const QJsonObject ended = run.states.at(2).value("video").toObject();
        QVERIFY(!ended.value("playing").toBool());
        QCOMPARE(ended.value("position").toDouble(), 13.0);
    }
};

QTEST_GUILESS_MAIN(TestDrive)
#include "tst_drive.moc"
