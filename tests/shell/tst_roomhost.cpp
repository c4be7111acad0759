/*
 * Builds the whole app in a real window for each test and checks how it hosts the course room: its
 * place on the screen, its tracking address and learner, and the events sent to it. start() fills
 * a fresh store, writes the app's configuration and hooks the room's pause and resume events into
 * a list. The tests then drive the app through the shared App::state, the login status and
 * setActive(), and compare that list and the room's properties. Time is virtual, so whatever waits
 * on the clock moves only when a test advances it.
 */
#include "shell/App.h"
#include "shell/LoginState.h"
#include "shell/RoomHost.h"
#include "shell/ShellControl.h"
#include "shell/State.h"

#include "common/events/MobileAppEvent.h"
#include "platform/Clock.h"
#include "platform/CredentialStore.h"
#include "platform/LocalStore.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"
#include "quiz/registerTemplates.h"
#include "room/Room.h"
#include "room/ScreenNavigator.h"
#include "templates/registerTemplates.h"
#include "tracking/SCORM.h"

#include <QFile>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using shell::App;
using shell::LoginState;
using shell::RoomHost;
using shell::State;

// The room inside the app: where it goes on the screen, what it is started with, and the
// "pause" and "resume" it gets as views change, the app goes away and comes back, and a login
// is verified.
class TestRoomHost : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _folder;
    // Each of these three is handed a plain pointer to the one before it or uses it through that
    // one: the stage gets the window, the app gets the stage. They are built in this order and
    // must be destroyed in the reverse one.
    std::unique_ptr<QQuickWindow> _window;
    std::unique_ptr<platform::Stage> _stage;
    std::unique_ptr<App> _app;
    // What the room heard: "pause", or "resume" with the session of its address.
    QStringList _heard;

    // Called once at the top of a test that needs the app, before it touches App::state. The map
    // is what the store holds from an earlier run; an empty map means nobody is signed in.
    void start(const QVariantMap &stored, const QString &course = fixture("ok-room-tracking"))
    {
        _heard.clear();
        _folder = std::make_unique<QTemporaryDir>();
        // The stores are shared by the whole process. Those of the test before are closed before
        // the directory changes, so that opening "7" below starts from the new folder.
        platform::LocalStore::closeAll();
        platform::LocalStore::setDataDirectory(_folder->filePath("data"));
        // The name is the app's id in the configuration written below. The values must be in the
        // store before the app is built, as they play the part of a login left from an earlier
        // run.
        platform::LocalStore &store = platform::LocalStore::open("7");
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            store.setValue(it.key(), it.value());
        store.flush();
        const QString config = _folder->filePath("ios.xml");
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Nobody listens at the project's address: the room's fetches fail, which is no matter.
        file.write("<app><id>7</id><url>http://127.0.0.1:9/acme</url><apps><app><id>7</id>"
                   "<name>Safety</name></app></apps></app>");
        file.close();
        _window = std::make_unique<QQuickWindow>();
        // This is the room's design size, so a test starts with the room at scale 1 and offset 0.
        _window->resize(1070, 650);
        _stage = std::make_unique<platform::Stage>(_window.get());
        _stage->setScaleMode(platform::Stage::ScaleMode::NoScale);
        _window->show();
        _app = std::make_unique<App>(_stage.get(), config);
        _app->roomHost().setCourseFolder(course);
        // Connected before the app starts, so no load is missed. The listeners go on whichever
        // room the host holds when the signal comes, so a room that replaces another is heard as
        // well.
        connect(&_app->roomHost(), &RoomHost::roomLoaded, this, [this] {
            room::Room *room = _app->roomHost().room();
            room->addEventListener(common::MobileAppEvent::PAUSE,
                                   [this](platform::Event &) { _heard << "pause"; });
            room->addEventListener(common::MobileAppEvent::RESUME, [this](platform::Event &event) {
                // Everything after the marker is the session: an address ending in
                // "?PHPSESSID=s-1" is noted as "resume s-1". An address without the marker leaves
                // nothing after "resume ".
                const QString address = static_cast<common::MobileAppEvent &>(event).apiUrl;
                _heard << "resume " + address.section("PHPSESSID=", 1);
            });
        });
        _app->start();
    }
    // Marks a data row that leaves the login status as the app loaded it; it is never passed to
    // setStatus().
    static constexpr int AS_LOADED = -100;

    static QString fixture(const QString &name)
    {
        return QStringLiteral(LECTERN_FIXTURES_DIR "/") + name;
    }
    // Changes the stored session only. The tests follow it with a VERIFIED status, upon which a
    // room in sight is resumed with the new address.
    static void newSession(const QString &sid)
    {
        platform::LocalStore::open("7").setValue("sid", sid);
    }

private Q_SLOTS:
    // These settings and registrations hold for the whole process, so they are made once, before
    // the first app is built or the first course is loaded.
    void initTestCase()
    {
        platform::Clock::useVirtualTime();
        platform::CredentialStore::useMemoryOnly();
        templates::registerTemplates();
        quiz::registerTemplates();
    }
    // Runs after every data row, also those of placement(), which builds no app; resetting the
    // empty pointers then does nothing. The app goes before the stage and the window it draws on.
    // The tracking is static and would otherwise carry over into the next test.
    void cleanup()
    {
        _app.reset();
        _stage.reset();
        _window.reset();
        tracking::SCORM::reset();
    }

    // The room measures 1070 x 650 and takes the smaller of the two ratios that fit it to the
    // screen. For 844 x 390 these are 0.789 and 0.6, so it is 642 wide and x is (844 - 642) / 2 =
    // 101.
    void placement_data()
    {
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<QSizeF>("stage");
        QTest::addColumn<double>("appScale");
        QTest::addColumn<double>("roomScale");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        // The app scale is 2, which leaves 1024 x 768 layout units. The width decides: 1024 / 1070
        // = 0.957, the room is 622.06 high, and y is (768 - 622.06) / 2 = 72.97.
        QTest::newRow("1024 x 768 on 2048 x 1536")
            << QSizeF(2048, 1536) << QSizeF(1024, 768) << 2.0 << 0.957 << 0.0 << 72.97;
        QTest::newRow("the design size")
            << QSizeF(1070, 650) << QSizeF(1070, 650) << 1.0 << 1.0 << 0.0 << 0.0;
        QTest::newRow("phone held sideways")
            << QSizeF(844, 390) << QSizeF(844, 390) << 1.0 << 0.6 << 101.0 << 0.0;
        // Here too the width decides: 390 / 1070 = 0.3645, and the height left over is split
        // evenly above and below.
        QTest::newRow("phone held upright")
            << QSizeF(390, 844) << QSizeF(390, 844) << 1.0 << 0.3645 << 0.0 << 303.54;
        // A layout narrower than the screen: the room is wider than the layout, x < 0.
        QTest::newRow("a narrow layout")
            << QSizeF(2000, 650) << QSizeF(500, 650) << 1.0 << 1.0 << -285.0 << 0.0;
    }
    void placement()
    {
        QFETCH(QSizeF, screen);
        QFETCH(QSizeF, stage);
        QFETCH(double, appScale);
        QFETCH(double, roomScale);
        QFETCH(double, x);
        QFETCH(double, y);
        // Scale and offset are taken from different sizes. In the narrow layout the scale comes
        // from the 2000 x 650 screen and stays 1, while the room is centred on the 500 wide stage:
        // (500 - 1070) / 2 = -285.
        const RoomHost::Placement placed = RoomHost::place(screen, stage);
        QCOMPARE(std::round(placed.appScale * 1000) / 1000, appScale);
        // The tolerances are half a unit of the last decimal that the table gives for most scales
        // and for the offsets. A plain QCOMPARE would be relative, which does not work against an
        // expected 0.
        QVERIFY2(std::abs(placed.roomScale - roomScale) < 0.0005,
                 qPrintable(QString::number(placed.roomScale)));
        QVERIFY2(std::abs(placed.x - x) < 0.005, qPrintable(QString::number(placed.x)));
        QVERIFY2(std::abs(placed.y - y) < 0.005, qPrintable(QString::number(placed.y)));
    }

    void startParameters_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<int>("status"); // set before the room is opened; AS_LOADED: left
        QTest::addColumn<bool>("apiUrl");
        // A stored email and session id together make a login that outlives a restart.
        const QVariantMap signedIn {{"email", "ann"}, {"sid", "s-1"}};
        QTest::newRow("nobody signed in") << QVariantMap() << AS_LOADED << false;
        QTest::newRow("unverified") << signedIn << AS_LOADED << true;
        QTest::newRow("verified") << signedIn << int(LoginState::VERIFIED) << true;
        // The store is the same as in the two rows above; the status alone takes the address and
        // the learner away.
        QTest::newRow("change password") << signedIn << int(LoginState::CHANGE_PASSWORD) << false;
    }
    void startParameters()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(int, status);
        QFETCH(bool, apiUrl);
        start(stored);
        // The status has to be in place before the view changes, because entering "room" is what
        // loads the room and gives it its address and learner.
        if (status != AS_LOADED)
            App::state->login().setStatus(status);
        App::state->setView("room");
        room::Room *room = _app->roomHost().room();
        QVERIFY(room);
        QCOMPARE(room->apiUrl.isEmpty(), !apiUrl);
        if (apiUrl) {
            // The address joins the project's url from the configuration, the id 7 and the stored
            // session id.
            QCOMPARE(room->apiUrl, "http://127.0.0.1:9/acme/api/index.php/scorm/7?PHPSESSID=s-1");
            QCOMPARE(room->learner, "ann");
        } else {
            QVERIFY(room->learner.isEmpty());
        }
        // The first entry loads the room and sends it nothing; it sits in the view, beneath its
        // close control, and leaves the surface's scale to the app.
        QVERIFY(_heard.isEmpty());
        QVERIFY(room->isVisible());
        QCOMPARE(room->parentItem()->objectName(), "roomHolder");
        QVERIFY(platform::View::findItem(_app->currentView(), "close")->isVisible());
        QCOMPARE(_stage->scaleMode(), platform::Stage::ScaleMode::NoScale);
    }

    // A step is a view to go to, except for the words background, foreground, session, verified,
    // home and quit, which the loop in pauseAndResume() handles itself.
    void pauseAndResume_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<bool>("shown"); // the room at the end
        QTest::newRow("first entry") << QStringList {"room"} << QStringList {} << true;
        // Two resumes: one as the quit question opens over the room, one on the return to it. No
        // pause is sent, since the room stays in sight.
        QTest::newRow("to the quit question and back")
            << QStringList {"room", "room_quit", "room"} << QStringList {"resume s-1", "resume s-1"}
            << true;
        // Each change to a view without the room sends a pause, even if the room is paused
        // already, hence two here before the resume.
        QTest::newRow("away through two views and back")
            << QStringList {"room", "courses", "launch", "room"}
            << QStringList {"pause", "pause", "resume s-1"} << true;
        QTest::newRow("background and back while it shows")
            << QStringList {"room", "background", "foreground"}
            << QStringList {"pause", "resume s-1"} << true;
        // The only pause comes from leaving for the course list. Out of sight, the room hears
        // nothing of the app going away and coming back.
        QTest::newRow("background while the list shows")
            << QStringList {"room", "courses", "background", "foreground"} << QStringList {"pause"}
            << false;
        QTest::newRow("verified while it shows, with the new session")
            << QStringList {"room", "session s-2", "verified"} << QStringList {"resume s-2"}
            << true;
        // A verified login resumes the room only while it shows; away from it, the pause stays the
        // last event.
        QTest::newRow("verified while away")
            << QStringList {"room", "courses", "verified"} << QStringList {"pause"} << false;
        QTest::newRow("the room's Home")
            << QStringList {"room", "home"} << QStringList {"pause"} << false;
        QTest::newRow("the quit button") << QStringList {"room", "room_quit", "quit"}
                                         << QStringList {"resume s-1", "pause"} << false;
    }
    void pauseAndResume()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, heard);
        QFETCH(bool, shown);
        start({{"email", "ann"}, {"sid", "s-1"}});
        // Any word that is not recognised is taken as a view name. The quit button is looked up in
        // the current view, so that step needs "room_quit" before it; the Home button belongs to
        // the room itself.
        for (const QString &step : steps) {
            if (step == "background" || step == "foreground")
                _app->setActive(step == "foreground");
            else if (step.startsWith("session "))
                newSession(step.section(' ', 1));
            else if (step == "verified")
                App::state->login().setStatus(LoginState::VERIFIED);
            else if (step == "home")
                qobject_cast<platform::View *>(
                    platform::View::findItem(_app->roomHost().room(), "HomeBtn"))
                    ->dispatchEvent(platform::MouseEvent(platform::MouseEvent::MOUSE_DOWN));
            else if (step == "quit")
                qobject_cast<shell::ShellControl *>(
                    platform::View::findItem(_app->currentView(), "quit"))
                    ->tap();
            else
                App::state->setView(step);
        }
        // The whole list is compared, so an event too many, a missing one or a changed order
        // fails.
        QCOMPARE(_heard, heard);
        room::Room *room = _app->roomHost().room();
        QVERIFY(room);
        QCOMPARE(room->isVisible(), shown);
        // The room closed goes to the course list, where a session is stored.
        if (steps.last() == "home" || steps.last() == "quit")
            QCOMPARE(App::state->view(), "courses");
    }

    void followsTheWindow()
    {
        start({});
        App::state->setView("room");
        room::Room *room = _app->roomHost().room();
        QCOMPARE(room->scale(), 1.0);
        _window->resize(844, 390);
        // The new size reaches the stage through the event loop, so the scale is polled for. The
        // figures are those of the sideways phone in placement_data().
        QTRY_COMPARE(room->scale(), 0.6);
        QCOMPARE(room->position(), QPointF(101, 0));
        // The close control keeps to the screen's corner, clear of the room's top bar.
        QCOMPARE(platform::View::findItem(_app->currentView(), "close")->y(), 8.0);
        // At 844 x 390 the room leaves 101 free on either side and the control can stay at 8. At
        // the design size the room fills the window up to the corner, so the control has to move
        // down.
        _window->resize(1070, 650);
        QTRY_COMPARE(room->scale(), 1.0);
        QVERIFY(platform::View::findItem(_app->currentView(), "close")->y() >= 56);
    }

    void theRoomStaysForTheRun()
    {
        start({{"email", "ann"}, {"sid", "s-1"}});
        App::state->setView("room");
        // The guarded pointer turns null if the room is deleted, so a new room that happens to get
        // the same memory cannot pass for the old one.
        QPointer<room::Room> first = _app->roomHost().room();
        App::state->setView("courses");
        App::state->setView("launch");
        App::state->setView("room_quit");
        // The same room, never taken off the display: its start-up ran once.
        QCOMPARE(_app->roomHost().room(), first.data());
        // An item has a window only while it is in a scene. The holder moves along into each view,
        // which here is the quit question.
        QVERIFY(first->window());
        QCOMPARE(first->parentItem()->objectName(), "roomHolder");
        QCOMPARE(first->parentItem()->parentItem(), _app->currentView());
    }

    void anotherLearnerGetsARoomOfTheirOwn_data()
    {
        QTest::addColumn<QString>("next"); // who signs in after the logout; empty: nobody
        QTest::newRow("another learner") << "bob";
        QTest::newRow("nobody") << "";
    }
    void anotherLearnerGetsARoomOfTheirOwn()
    {
        QFETCH(QString, next);
        start({{"email", "ann"}, {"sid", "s-1"}});
        App::state->setView("room");
        // This pointer has to be null by the time the next learner's room is open, which shows
        // that the old room was deleted and not merely hidden.
        QPointer<room::Room> first = _app->roomHost().room();
        QCOMPARE(first->learner, "ann");
        App::state->setView("courses");
        // Confirms the logout through the login's own signal, without going by way of a dialog.
        App::state->login().signalSet().confirmLogout().dispatch(true);
        if (!next.isEmpty()) {
            platform::LocalStore &store = platform::LocalStore::open("7");
            store.setValue("email", next);
            store.setValue("sid", "s-9");
            App::state->login().setStatus(LoginState::VERIFIED);
        }
        // Drops what the first room heard, so the empty list at the end speaks for the new room
        // alone.
        _heard.clear();
        App::state->setView("room");
        // Ann's room is gone; the new one starts afresh with whoever is there now.
        QVERIFY(!first);
        room::Room *room = _app->roomHost().room();
        QVERIFY(room);
        QCOMPARE(room->learner, next);
        QCOMPARE(room->apiUrl.section("PHPSESSID=", 1), next.isEmpty() ? "" : "s-9");
        QVERIFY(_heard.isEmpty());
    }

    // The counterpart to the test above: a logout ends the learner's room, while signing in keeps
    // a room that was opened with nobody signed in.
    void aRoomOpenedBeforeSigningInStays()
    {
        start({});
        App::state->setView("room");
        QPointer<room::Room> first = _app->roomHost().room();
        App::state->setView("login");
        platform::LocalStore::open("7").setValue("email", "ann");
        platform::LocalStore::open("7").setValue("sid", "s-1");
        App::state->login().setStatus(LoginState::VERIFIED);
        App::state->setView("room");
        // As the room was made: it tracks on the device for the run, and hears the address.
        QCOMPARE(_app->roomHost().room(), first.data());
        // Only the last event counts here; whatever the detour by the login view sent before it is
        // left open.
        QCOMPARE(_heard.last(), "resume s-1");
    }

    void keysReachOnlyARoomInSight()
    {
        start({});
        App::state->setView("room");
        room::Room *room = _app->roomHost().room();
        auto &clock = platform::Clock::instance();
        // Loading needs both real events and virtual time, so the loop feeds them in turn. The
        // limit of 900 steps, or 29.7 virtual seconds, turns a course that never runs into a
        // failed comparison instead of a hang.
        for (int i = 0; i < 900 && room->phase() != room::Room::Phase::Running; ++i) {
            QCoreApplication::processEvents();
            clock.advance(33);
        }
        QCOMPARE(room->phase(), room::Room::Phase::Running);
        clock.advance(2000);
        const auto screen = [room] {
            return room->screenNavigator()->screenID();
        };
        QCOMPARE(screen(), "1");
        // Out of sight behind the course list, Ctrl+Right moves nothing; in sight, it does.
        App::state->setView("courses");
        // The key goes to the window and not to the room, as a real one would. The clock then
        // moves on before the check, so that a late change of screen would show.
        QTest::keyClick(_window.get(), Qt::Key_Right, Qt::ControlModifier);
        clock.advance(2000);
        QCOMPARE(screen(), "1");
        App::state->setView("room");
        clock.advance(2000);
        QTest::keyClick(_window.get(), Qt::Key_Right, Qt::ControlModifier);
        clock.advance(2000);
        QCOMPARE(screen(), "2");
    }

    void aRoomThatCannotOpen()
    {
        start({}, QStringLiteral("/nonexistent/course"));
        App::state->setView("room");
        // The view is still entered, but without a room; a card with the error stands in its
        // place.
        QVERIFY(!_app->roomHost().room());
        QQuickItem *card = platform::View::findItem(_app->currentView(), "roomFailed");
        QVERIFY(card && card->isVisible());
        QVERIFY(platform::View::findItem(_app->currentView(), "roomError")
                    ->property("text")
                    .toString()
                    .contains("cannot be opened"));
        // Its button leads back (nobody signed in: the welcome view), and so does the close
        // control; a second try says the same.
        qobject_cast<shell::ShellControl *>(platform::View::findItem(_app->currentView(), "leave"))
            ->tap();
        QCOMPARE(App::state->view(), "welcome");
        App::state->setView("room");
        QVERIFY(platform::View::findItem(_app->currentView(), "roomFailed")->isVisible());
        // The close control asks the quit question even though there is no room to quit.
        qobject_cast<shell::ShellControl *>(platform::View::findItem(_app->currentView(), "close"))
            ->tap();
        QCOMPARE(App::state->view(), "room_quit");
    }
};

// A full GUI application is needed here, as the tests show a window and send it key presses.
QTEST_MAIN(TestRoomHost)
#include "tst_roomhost.moc"
