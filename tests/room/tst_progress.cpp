#include "HostingServerProcess.h"
#include "RoomDrive.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>

// Stored progress across starts, pauses and resumes: the room program walked through drive
// scripts, headless on virtual time, with its local store or the reference hosting server.
class TestProgress : public QObject
{
    Q_OBJECT

    QTemporaryDir _serverFolder;
    std::unique_ptr<HostingServerProcess> _server;
    QString _sid;
    int _course = 0;

    static QString fixture(const char *name)
    {
        return QStringLiteral(LECTERN_FIXTURES_DIR "/") + QLatin1String(name);
    }
    static QString sampleCourse()
    {
        return QStringLiteral(LECTERN_SOURCE_DIR "/examples/sample-course");
    }

    static RoomDrive drive(const QStringList &arguments, const QString &script,
                           const QString &dataDir = {})
    {
        return RoomDrive::run(QStringLiteral(ROOM_BINARY), arguments, script, dataDir);
    }

    // A server course of the test's own, so that what one test stores does not meet another.
    QString newCourse() { return QString::number(++_course); }
    QString trackingUrl(const QString &course, const QString &sid = {}) const
    {
        return _server->scormUrl(course, sid.isEmpty() ? _sid : sid);
    }
    // What another device of the learner sends for the course.
    void postFromElsewhere(const QString &course, const QByteArray &form)
    {
        const HttpAnswer answer
            = httpRequest("POST", QUrl(trackingUrl(course, _server->login())), form);
        QCOMPARE(answer.status, 200);
    }

    static QJsonObject quizOf(const QJsonObject &state) { return state.value("quiz").toObject(); }
    // "click quiz/checkbox_N\nclick quiz/next\n" for each answer number.
    static QString answering(const QList<int> &answers)
    {
        QString script;
        for (int n : answers)
            script += QStringLiteral("click quiz/checkbox_%1\nclick quiz/next\n").arg(n);
        return script;
    }

    static QJsonObject tracking(const RoomDrive &run, int state)
    {
        return run.states.value(state).value("tracking").toObject();
    }

private Q_SLOTS:
    void initTestCase()
    {
        _server = std::make_unique<HostingServerProcess>(_serverFolder.path(), 20);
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

    void aResumeWithNothingNewLeavesTheLearnerWhereTheyAre()
    {
        // Screen 6 from the menu, back to 3: the stored position (6) is this run's own, so the
        // resume has nothing to restore, and the learner stays on 3.
        const RoomDrive run = drive({"--course", sampleCourse()},
                                    "wait 4500\nmenu 5\nwait 1000\nmenu 2\nwait 1000\nstate\n"
                                    "pause\nresume\nwait 1000\nstate\nquit\n");
        QCOMPARE(run.states.size(), 2);
        QCOMPARE(run.states[0].value("mainScreenID").toString(), "3");
        QCOMPARE(tracking(run, 0).value("newLessonLocation").toString(), "6");
        QCOMPARE(run.states[1].value("mainScreenID").toString(), "3");
        QVERIFY2(run.log().contains("> Room > resume > carry on"),
                 qPrintable(run.log().join('\n')));
    }

    void aResumeOpensTheScreenStoredElsewhere()
    {
        // The learner went to screen 3 and back to 2; another device reaches screen 4 before
        // the app comes back, and the resume opens screen 4.
        const QString course = newCourse();
        QTemporaryDir data;
        LiveRoom room;
        QVERIFY(room.start(QStringLiteral(ROOM_BINARY),
                           {"--course", fixture("ok-room-menu"), "--api-url", trackingUrl(course)},
                           data.path()));
        room.send("wait 400\nkey shift+right\nwait 400\nkey shift+right\nwait 400\nmenu 1\n"
                  "wait 400\npause\n");
        QJsonObject state = room.state();
        QCOMPARE(state.value("mainScreenID").toString(), "2");
        QCOMPARE(state.value("tracking").toObject().value("newLessonLocation").toString(), "3");

        postFromElsewhere(course, "cmi__core__lesson_location_new=4&cmi__core__lesson_location=5");
        room.send("resume\nwait 1000\n");
        state = room.state();
        QCOMPARE(state.value("mainScreenID").toString(), "4");
        QCOMPARE(state.value("screenIndex").toInt(), 5);
        QCOMPARE(room.quit(), 0);
    }

    void screensNamedInTheSFormAreStoredAndRestored()
    {
        QTemporaryDir data;
        const RoomDrive first
            = drive({"--course", fixture("ok-room-sids")},
                    "wait 400\nkey shift+right\nwait 400\nkey shift+right\nwait 400\nstate\n"
                    "key shift+left\nwait 400\nstate\nquit\n",
                    data.path());
        QCOMPARE(first.states.size(), 2);
        QCOMPARE(first.states[0].value("mainScreenID").toString(), "s3");
        QCOMPARE(tracking(first, 0).value("newLessonLocation").toString(), "s3");
        QCOMPARE(tracking(first, 0).value("lessonLocation").toString(), "3");
        // Going back stores nothing: the furthest screen stays.
        QCOMPARE(first.states[1].value("mainScreenID").toString(), "s2");
        QCOMPARE(tracking(first, 1).value("newLessonLocation").toString(), "s3");

        const RoomDrive again
            = drive({"--course", fixture("ok-room-sids")}, "state\nquit\n", data.path());
        QCOMPARE(again.states.size(), 1);
        QCOMPARE(again.states[0].value("mainScreenID").toString(), "s3");
    }

    void aStoredPositionBeyondTheCourseOpensTheFirstScreen_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("lesson location 99999") << QByteArray("cmi__core__lesson_location=99999");
        QTest::newRow("screen s7") << QByteArray("cmi__core__lesson_location_new=s7");
    }
    void aStoredPositionBeyondTheCourseOpensTheFirstScreen()
    {
        // The server holds a position that this three-screen course does not have.
        QFETCH(QByteArray, stored);
        const QString course = newCourse();
        postFromElsewhere(course, stored);
        const RoomDrive run
            = drive({"--course", fixture("ok-room-tracking"), "--api-url", trackingUrl(course)},
                    "wait 1000\nstate\npause\nresume\nwait 1000\nstate\nquit\n");
        QCOMPARE(run.states.size(), 2);
        for (const QJsonObject &state : run.states) {
            QCOMPARE(state.value("mainScreenID").toString(), "1");
            QCOMPARE(state.value("moduleEndVisible").toBool(), false);
            QVERIFY(state.value("alert").isNull());
        }
        const QStringList log = run.log();
        QVERIFY2(!log.filter("is not in this course").isEmpty(), qPrintable(log.join('\n')));
        QVERIFY(log.filter("the course is complete").isEmpty());
        QVERIFY(!_server->elements(course, _sid).contains("cmi.core.lesson_status"));
    }

    void theQuizKeepsItsStateForTheRun()
    {
        // Passed at 100 %, on to the next screen and back: the report shows as the learner left
        // it, and leaving it again moves on without reporting or sending anything twice.
        const QString course = newCourse();
        const QStringList arguments {"--course", fixture("ok-quiz"), "--reload-to",
                                     "1",        "--api-url",        trackingUrl(course)};
        const RoomDrive run = drive(arguments,
                                    "wait 1500\n" + answering({1, 1, 1, 1})
                                        + "wait 1000\nstate\nclick quiz/report/no\nwait 1000\n"
                                          "state\nkey shift+left\nwait 1500\nstate\n"
                                          "click quiz/report/no\nwait 1000\nstate\nquit\n");
        QCOMPARE(run.states.size(), 4);
        QCOMPARE(quizOf(run.states[0]).value("report").toObject().value("ratio").toInt(), 100);
        QCOMPARE(run.states[1].value("screenID").toString(), "2");
        QCOMPARE(run.states[2].value("screenID").toString(), "1");
        const QJsonObject revisit = quizOf(run.states[2]);
        QCOMPARE(revisit.value("report").toObject().value("ratioText").toString(),
                 "Your score: 100%");
        QCOMPARE(revisit.value("correct").toInt(), 4);
        QCOMPARE(tracking(run, 2).value("score").toInt(), 0); // nothing new to send
        QCOMPARE(run.states[3].value("screenID").toString(), "2");
        QCOMPARE(run.log().filter("> Quiz > reportQuestion > ;").size(), 4);
        QCOMPARE(_server->elements(course, _sid).value("cmi.core.score.raw").toInt(), 100);

        // Another day: a lower attempt does not lower the passing result the server holds.
        const RoomDrive later = drive(arguments,
                                      "wait 1500\nkey shift+left\nwait 1500\n"
                                          + answering({1, 2, 2, 2}) + "wait 1000\nstate\nquit\n");
        QCOMPARE(later.states.size(), 1);
        QCOMPARE(later.states[0].value("screenID").toString(), "1");
        QCOMPARE(quizOf(later.states[0]).value("report").toObject().value("ratio").toInt(), 25);
        QVERIFY2(!later.log().filter("the stored result of 100% stands").isEmpty(),
                 qPrintable(later.log().join('\n')));
        QCOMPARE(_server->elements(course, _sid).value("cmi.core.score.raw").toInt(), 100);
    }

    void offlineProgressGoesOutUnderTheNextSession_data()
    {
        QTest::addColumn<QStringList>("learner");
        QTest::newRow("learner named by the host") << QStringList {"--learner", "company/ann"};
        QTest::newRow("stand-alone room") << QStringList {};
    }
    void offlineProgressGoesOutUnderTheNextSession()
    {
        // The server never answers while the learner reaches screen 3.
        QFETCH(QStringList, learner);
        const QString course = newCourse();
        QTemporaryDir data;
        _server->kill();
        const RoomDrive offline = drive(
            QStringList {"--course", fixture("ok-room-menu"), "--api-url", trackingUrl(course)}
                + learner,
            "wait 400\nkey shift+right\nwait 400\nkey shift+right\nwait 400\nstate\nquit\n",
            data.path());
        QCOMPARE(offline.states.size(), 1);
        QCOMPARE(offline.states[0].value("mainScreenID").toString(), "3");
        QCOMPARE(tracking(offline, 0).value("pending").toBool(), true);

        // The next start has a new session: the learner is back on screen 3, and what waited
        // went out with the start, before any pause.
        QVERIFY2(_server->start(), qPrintable(_server->errors()));
        const QString session = _server->login();
        const RoomDrive next = drive(QStringList {"--course", fixture("ok-room-menu"), "--api-url",
                                                  trackingUrl(course, session)}
                                         + learner,
                                     "wait 400\nstate\nquit\n", data.path());
        QCOMPARE(next.states.size(), 1);
        QCOMPARE(next.states[0].value("mainScreenID").toString(), "3");
        QCOMPARE(tracking(next, 0).value("pending").toBool(), false);
        QVERIFY(next.states[0].value("alert").isNull());
        QCOMPARE(
            _server->elements(course, session).value("cmi.core.lesson_location_new").toString(),
            "3");
    }

    void aFullDiskKeepsTheStoredProgress()
    {
        QTemporaryDir data;
        const QStringList arguments {"--course", fixture("ok-room-menu")};
        const RoomDrive first = drive(
            arguments, "wait 400\nkey shift+right\nwait 400\nkey shift+right\nwait 400\nquit\n",
            data.path());
        QCOMPARE(first.exitCode, 0);
        // The store is made larger than the limit below, which the lock file stays under.
        QFile file(data.filePath("room.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonObject values = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        QCOMPARE(values.value("newLessonLocation").toString(), "3");
        values.insert("notes", QString(2000, u'x'));
        const QByteArray stored = QJsonDocument(values).toJson();
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(stored);
        file.close();

        // The disk is full now (a file size limit fails the writes as a full disk does): the
        // next screen cannot be stored, and the store on disk stays as it was.
        LiveRoom room;
        QVERIFY(room.start(QStringLiteral(ROOM_BINARY), arguments, data.path(), [] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit {};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 1024;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }));
        room.send("wait 400\nkey shift+right\nwait 400\n");
        const QJsonObject state = room.state();
        QCOMPARE(state.value("mainScreenID").toString(), "4");
        const QStringList log = state.value("log").toVariant().toStringList();
        QVERIFY2(
            !log.filter(QRegularExpression("^> SCORMSharedObject > flush > write: ")).isEmpty(),
            qPrintable(log.join('\n')));
        QCOMPARE(room.quit(), 0);
        QVERIFY(room.errors().contains("could not be written, the file on disk is kept"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), stored);
        file.close();

        const RoomDrive next = drive(arguments, "state\nquit\n", data.path());
        QVERIFY2(next.states.size() == 1, next.err.constData());
        QCOMPARE(next.states[0].value("mainScreenID").toString(), "3");
    }

    void aSecondRoomOnTheSameDataFolderIsRefused()
    {
        // Room A plays; room B, started on the same data folder, would write its older copy of
        // the progress over A's. It is refused with a clear message and stores nothing.
        QTemporaryDir data;
        const QStringList arguments {"--course", fixture("ok-room-tracking")};
        LiveRoom first;
        QVERIFY(first.start(QStringLiteral(ROOM_BINARY), arguments, data.path()));
        QCOMPARE(first.state().value("phase").toString(), "running");

        const RoomDrive second
            = drive(arguments, "wait 400\nkey shift+right\nwait 400\nstate\nquit\n", data.path());
        QCOMPARE(second.exitCode, 2);
        QVERIFY(second.states.isEmpty());
        QVERIFY2(second.err.contains("is in use by room (process "), second.err.constData());

        first.send("wait 400\nkey shift+right\nwait 400\nkey shift+right\nwait 400\n");
        QCOMPARE(first.state().value("mainScreenID").toString(), "3");
        QCOMPARE(first.quit(), 0);

        // Once A has gone, the folder is free, and the next room opens where A stopped.
        const RoomDrive next = drive(arguments, "state\nquit\n", data.path());
        QCOMPARE(next.exitCode, 0);
        QCOMPARE(next.states.value(0).value("mainScreenID").toString(), "3");
    }
};

QTEST_GUILESS_MAIN(TestProgress)
#include "tst_progress.moc"
