/*
 * Drives the app's course list end to end against a local scripted HTTP server, then looks at the
 * shared state, the visible items and the requests the server received. Nearly all tests begin
 * with start(), which lays down a stored login and a config file, builds window, stage and app in
 * that order, and opens the list; settle() then waits for the request to finish. A test sets the
 * server's answer before the request goes out, or starts with an empty one and writes the reply
 * itself when the moment suits. Time is virtual, so time limits are reached by moving the clock,
 * and links land in a recorder instead of a browser. cleanup() takes the app apart after each test
 * and empties what outlives it: the recorder and the memory keychain.
 */
#include "ScriptedServer.h"

#include "shell/App.h"
#include "shell/CoursesDatagrid.h"
#include "shell/CoursesRequest.h"
#include "shell/LaunchCell.h"
#include "shell/LoginState.h"
#include "shell/State.h"

#include "platform/Clock.h"
#include "platform/CredentialStore.h"
#include "platform/LocalStore.h"
#include "platform/Stage.h"

#include <QDesktopServices>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using platform::Clock;
using shell::App;
using shell::CoursesModel;
using shell::State;

// What would have gone to the browser.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // In the order they were opened. The recorder lives as long as the test object, so cleanup()
    // must empty the list or one test's links would count in the next.
    QList<QUrl> opened;
public Q_SLOTS:
    // QDesktopServices calls this by its name, given as a string in initTestCase(), so it has to
    // remain a slot of this name taking a QUrl.
    void openUrl(const QUrl &url) { opened << url; }
};

// The course list against a scripted server: answers good and bad, the outstanding request, the
// retry, the time limit, the buttons, and lists too long or too wide for the window.
class TestCourses : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _folder;
    std::unique_ptr<ScriptedServer> _server;
    std::unique_ptr<QQuickWindow> _window;
    std::unique_ptr<platform::Stage> _stage;
    // The app works on the stage, and the stage on the window, through plain pointers. That is why
    // cleanup() lets them go in the order app, stage, window.
    std::unique_ptr<App> _app;
    UrlRecorder _urls;

    // The app of course 7 (apps 7 and 8) with a learner signed in, on the course list.
    void start(const QByteArray &answer, const QSize &size = {1070, 650},
               const QString &password = {})
    {
        // A new folder for each start keeps stored data of one test out of the next.
        _folder = std::make_unique<QTemporaryDir>();
        _server = std::make_unique<ScriptedServer>();
        // Set before the app exists, because opening the list at the end of start() already sends
        // the request.
        _server->answer = answer;
        platform::LocalStore::closeAll();
        platform::LocalStore::setDataDirectory(_folder->filePath("data"));
        // The store is named after the app id in the config below, 7. The address and session
        // written here are the ones the tests later find in the requests: uName=ann and
        // PHPSESSID=s-1.
        platform::LocalStore &store = platform::LocalStore::open("7");
        store.setValue("email", "ann");
        store.setValue("sid", "s-1");
        // Found in the store, it moves to the (memory) keychain at start.
        if (!password.isEmpty())
            store.setValue("password", password);
        // Written out and closed before the app is made, so that the app opens the store itself,
        // as after an earlier run.
        store.flush();
        platform::LocalStore::closeAll();
        const QString config = _folder->filePath("ios.xml");
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Written anew for each test, since the port is known only once the server runs. The apps
        // listed here decide the buttons: courses 7 and 8 get "Launch", any other id "Web Access".
        file.write(QStringLiteral("<app><id>7</id><url>http://127.0.0.1:%1/acme</url><apps>"
                                  "<app><id>7</id><name>Safety</name></app>"
                                  "<app><id>8</id><name>Ladders</name></app></apps></app>")
                       .arg(_server->port())
                       .toUtf8());
        file.close();
        _window = std::make_unique<QQuickWindow>();
        _window->resize(size);
        _stage = std::make_unique<platform::Stage>(_window.get());
        // Without scaling, the window size passed to start() is the size the layout has to cope
        // with, which columnsFitOrScroll() depends on.
        _stage->setScaleMode(platform::Stage::ScaleMode::NoScale);
        _window->show();
        _app = std::make_unique<App>(_stage.get(), config);
        _app->start();
        // Opening the view is what asks for the list: the status is already loading when start()
        // returns.
        App::state->setView("courses");
    }

    // Searches the current view at each call, so a result should not be kept across a change of
    // view. It is null if the item found is not a CoursesDatagrid.
    shell::CoursesDatagrid *grid() const
    {
        return qobject_cast<shell::CoursesDatagrid *>(
            platform::View::findItem(_app->currentView(), "coursesGrid"));
    }
    QQuickItem *part(const QString &name) const
    {
        // A path such as "coursesGrid/launch3" reaches into the grid; the number is the row's,
        // counted from 1, and not the course id.
        return platform::View::findItem(_app->currentView(), name);
    }
    // One hidden ancestor is enough to hide an item. Null gives true, as the loop does not run, so
    // a test that needs the item to exist checks the pointer first.
    static bool shown(const QQuickItem *item)
    {
        for (; item; item = item->parentItem()) {
            if (!item->isVisible())
                return false;
        }
        return true;
    }
    // Waits for the request under way to end.
    void settle()
    {
        // The wait runs the event loop, which lets the server and the app talk within one thread
        // of control. The extra round afterwards lets events queued by the answer take effect
        // before the checks.
        QTRY_VERIFY(!App::state->coursesRequest().isLoading());
        QCoreApplication::processEvents();
    }
    static QByteArray json(const QJsonArray &list)
    {
        return ScriptedServer::http(QJsonDocument(list).toJson(QJsonDocument::Compact));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Must come before the first App, so that its timers are counted on the virtual clock.
        Clock::useVirtualTime();
        // Keeps the test password out of the real keychain of whoever runs the tests.
        platform::CredentialStore::useMemoryOnly();
        for (const char *scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &_urls, "openUrl");
    }
    void cleanupTestCase()
    {
        // The handler is a member of this object, so it is withdrawn before the object goes.
        for (const char *scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    void cleanup()
    {
        _app.reset();
        _stage.reset();
        _window.reset();
        _server.reset();
        _urls.opened.clear();
        // A password kept by a test stays in the run's memory keychain: the next would find it.
        platform::CredentialStore keychain(QCoreApplication::applicationName());
        // The removal reports through a callback that writes to this local variable, so the
        // function may not return before it has come. The key is the app id followed by
        // "password".
        bool removed = false;
        keychain.remove("7password", [&removed] { removed = true; });
        QTRY_VERIFY(removed);
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("rows"); // each row's texts but the button's, joined by |

        // The first text is the row's place in the list, not the id: course 9 is second and so
        // begins with 2. An empty passing status leaves two bars side by side.
        QTest::newRow("two courses")
            << json({QJsonObject {{"id", "7"},
                                  {"name", "Safety"},
                                  {"status", "incomplete"},
                                  {"passing_status", ""},
                                  {"marks_obtained", "40"}},
                     QJsonObject {{"id", "9"},
                                  {"name", "Fire"},
                                  {"status", "completed"},
                                  {"passing_status", "passed"},
                                  {"marks_obtained", "85"}}})
            << State::COURSES_LOADED
            << QStringList {"1|Safety|incomplete||40", "2|Fire|completed|passed|85"};
        // No courses is a valid answer: it counts as loaded and shows the "empty" notice, not the
        // alert.
        QTest::newRow("empty list") << json({}) << State::COURSES_LOADED << QStringList {};
        // Fields missing, null or of another kind are empty texts; numbers are shown as
        // numbers; entries that are not courses are left out; duplicate ids stay.
        QTest::newRow("odd rows") << ScriptedServer::http(
            "[{\"id\":7,\"name\":null,\"status\":5,\"marks_obtained\":85.5},7,\"x\","
            "{\"id\":\"7\",\"name\":{\"a\":1},\"passing_status\":[1],\"status\":true}]")
                                  << State::COURSES_LOADED
                                  << QStringList {"1||5||85.5", "2||true||"};
        // Texts from the server are plain text, whatever they hold.
        QTest::newRow("markup stays text")
            << json({QJsonObject {{"id", "8"}, {"name", "<b>Bold</b> &amp; <img src=x>"}}})
            << State::COURSES_LOADED << QStringList {"1|<b>Bold</b> &amp; <img src=x>|||"};
        // Well-formed JSON, but the top level has to be an array.
        QTest::newRow("an object")
            << ScriptedServer::http("{\"courses\":[]}") << State::COURSES_ERROR << QStringList {};
        QTest::newRow("not JSON") << ScriptedServer::http("<html>Log in</html>")
                                  << State::COURSES_ERROR << QStringList {};
        QTest::newRow("empty body")
            << ScriptedServer::http("") << State::COURSES_ERROR << QStringList {};
        // The body alone would pass as an empty list; the status code is what makes this an error.
        QTest::newRow("server error")
            << ScriptedServer::http("[]", 500) << State::COURSES_ERROR << QStringList {};
        // Blanks between brackets are still a valid empty array, so nothing but the length,
        // MAX_ANSWER + 2 bytes, can cause the error.
        QTest::newRow("past the size limit")
            << ScriptedServer::http("[" + QByteArray(shell::CoursesRequest::MAX_ANSWER, ' ') + "]")
            << State::COURSES_ERROR << QStringList {};
        // Announces 50 MiB (50 * 1024 * 1024) and sends a few bytes. The clock stands still in
        // this test, so the time limit cannot end the request: the announced length has to.
        QTest::newRow("announced past the size limit")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 52428800\r\n\r\n[{\"id\":")
            << State::COURSES_ERROR << QStringList {};
    }
    void answers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QStringList, rows);
        start(answer);
        // Checked before settle() lets the answer in; afterwards the loading state would be gone.
        QCOMPARE(App::state->coursesStatus(), State::COURSES_LOADING);
        QVERIFY(shown(part("spinner")));
        QVERIFY(!shown(part("offline_alert")));
        settle();
        QCOMPARE(App::state->coursesStatus(), status);
        // One request whatever the answer: an error waits for the learner's retry.
        QCOMPARE(_server->exchanges.size(), 1);
        // The closing blank ends the address in the request line, so this also proves that nothing
        // follows the session id.
        QVERIFY(_server->exchanges[0].request.startsWith(
            "GET /acme/api/index.php/mycourses?PHPSESSID=s-1 "));
        QStringList texts;
        // Dropping the last text, the button's label, leaves five, joined by four bars. In "odd
        // rows" the first entry has a null name, status 5 and no passing status, which gives
        // "1||5||85.5"; the entries 7 and "x" are skipped without using up a number, so the next
        // course is 2.
        for (const CoursesModel::Row &row : grid()->model()->rows())
            texts << QStringList(row.texts.begin(), row.texts.end() - 1).join('|');
        QCOMPARE(texts, rows);
        QVERIFY(!shown(part("spinner")));
        QCOMPARE(shown(part("offline_alert")), status == State::COURSES_ERROR);
        QCOMPARE(shown(part("empty")), status == State::COURSES_LOADED && rows.isEmpty());
    }

    void aStallIsGivenUpWithTheRetry()
    {
        // The head and the start of the body, then nothing.
        start("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n[{\"id\":\"7\",");
        // The clock may move only once the request has reached the server; otherwise the test
        // would time the sending and not a stalled answer.
        QTRY_COMPARE(_server->completeRequests(), 1);
        // Stops one step short of the limit. Together with the single step below this pins the
        // limit exactly: still loading at TIME_LIMIT - 1, given up at TIME_LIMIT.
        Clock::instance().advance(shell::CoursesRequest::TIME_LIMIT - 1);
        QCoreApplication::processEvents();
        QCOMPARE(App::state->coursesStatus(), State::COURSES_LOADING);
        Clock::instance().advance(1);
        // No events are processed in between, so the request has to be given up within advance()
        // itself.
        QCOMPARE(App::state->coursesStatus(), State::COURSES_ERROR);
        QVERIFY(shown(part("offline_alert")));
        QVERIFY(!shown(part("spinner")));

        // The retry hides the alert and asks again; this time the server answers.
        _server->answer = json({QJsonObject {{"id", "7"}, {"name", "Safety"}}});
        // The new answer is in place before the tap, as the tap sends the request. The stalled
        // exchange stays in the server's list, hence two exchanges below.
        qobject_cast<shell::ShellControl *>(part("offline_alert"))->tap();
        QVERIFY(!shown(part("offline_alert")));
        QCOMPARE(App::state->coursesStatus(), State::COURSES_LOADING);
        settle();
        QCOMPARE(_server->exchanges.size(), 2);
        QCOMPARE(App::state->coursesStatus(), State::COURSES_LOADED);
        QCOMPARE(grid()->model()->rowCount(), 1);
    }

    void anExpiredSessionSignsInAgain_data()
    {
        QTest::addColumn<QByteArray>("refusal"); // the list's answer to the old session
        QTest::addColumn<QByteArray>("login"); // the login's answer; empty: asked no more
        QTest::addColumn<bool>("refusedAgain"); // the new session's list is refused too
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("view");
        const QByteArray signInPage
            = ScriptedServer::http("<html>Sign in</html>", 302, "Location: /acme/login.php\r\n");
        // The new session differs from the stored s-1, so the address of a list request tells
        // which session it was sent with.
        const QByteArray verified = ScriptedServer::http(R"({"status":1,"sid":"s-2"})");
        QTest::newRow("the sign-in page")
            << signInPage << verified << false << int(State::COURSES_LOADED) << "courses";
        QTest::newRow("401") << ScriptedServer::http("", 401) << verified << false
                             << int(State::COURSES_LOADED) << "courses";
        QTest::newRow("403") << ScriptedServer::http("", 403) << verified << false
                             << int(State::COURSES_LOADED) << "courses";
        QTest::newRow("the new session refused too")
            << signInPage << verified << true << int(State::COURSES_ERROR) << "courses";
        // The login itself is refused, so the app ends on the login view and the test waits for no
        // second list request.
        QTest::newRow("the password changed meanwhile")
            << signInPage << ScriptedServer::http(R"({"status":2})") << false
            << int(State::COURSES_ERROR) << "login";
    }
    void anExpiredSessionSignsInAgain()
    {
        // The server no longer knows the stored session: the app signs in again with the
        // stored login, once, and asks for the list with the new session.
        QFETCH(QByteArray, refusal);
        QFETCH(QByteArray, login);
        QFETCH(bool, refusedAgain);
        QFETCH(int, status);
        QFETCH(QString, view);
        // With an empty answer the server leaves requests open, and the test replies to each by
        // its index. The password is needed for the app to sign in again by itself.
        start({}, {1070, 650}, "pw-of-ann");
        // The first request of the given kind from request `from` on, once it is whole.
        const auto request = [this](const QByteArray &head, int from = 0) {
            // Stays -1 if the wait runs out. Callers check for that before using the result as an
            // index.
            int found = -1;
            const bool whole = QTest::qWaitFor([&] {
                for (int n = from; n < _server->exchanges.size(); ++n) {
                    // A request may arrive in pieces; waiting for the whole of it lets the body be
                    // compared below.
                    if (_server->exchanges[n].complete
                        && _server->exchanges[n].request.startsWith(head)) {
                        found = n;
                        return true;
                    }
                }
                return false;
            });
            return whole ? found : -1;
        };
        const QByteArray auth = "POST /acme/api/index.php/auth ";
        // The start's check of the stored login (the launch view was shown) keeps the session.
        const int check = request(auth);
        QVERIFY(check >= 0);
        // Returns the session the store already holds, so the list request is expected under s-1.
        _server->write(check, ScriptedServer::http(R"({"status":1,"sid":"s-1"})"));
        // The start's own check has to be over before the list is refused, or the sign-in that
        // follows could not be told from it.
        QTRY_COMPARE(App::state->login().status(), int(shell::LoginState::VERIFIED));
        const int list = request("GET /acme/api/index.php/mycourses?PHPSESSID=s-1 ");
        QVERIFY(list >= 0);
        _server->write(list, refusal);
        // Both sign-ins begin with the same text, so the search starts just after the first one.
        const int renewal = request(auth, check + 1);
        QVERIFY(renewal >= 0);
        QCOMPARE(_server->body(renewal), "uName=ann&pswrd=pw-of-ann");
        // Signing in again is part of the same load for the learner: the spinner stays and no
        // alert appears in between.
        QCOMPARE(App::state->coursesStatus(), State::COURSES_LOADING);
        QVERIFY(shown(part("spinner")));
        _server->write(renewal, login);
        if (view == u"courses") {
            const int again = request("GET /acme/api/index.php/mycourses?PHPSESSID=s-2 ");
            QVERIFY(again >= 0);
            _server->write(again,
                           refusedAgain ? refusal
                                        : json({QJsonObject {{"id", "7"}, {"name", "Safety"}}}));
        }
        QTRY_COMPARE(App::state->coursesStatus(), status);
        QCOMPARE(App::state->view(), view);
        QCoreApplication::processEvents();
        // Signed in again once, however the list is refused.
        int logins = 0;
        for (const ScriptedServer::Exchange &exchange : std::as_const(_server->exchanges))
            logins += exchange.request.startsWith(auth) ? 1 : 0;
        // One check at the start and one renewal. A third would mean that a refused list leads to
        // sign-in after sign-in.
        QCOMPARE(logins, 2);
        if (view == u"courses") {
            QCOMPARE(grid()->model()->rowCount(), refusedAgain ? 0 : 1);
            QCOMPARE(shown(part("offline_alert")), refusedAgain);
        }
    }

    void aFailedLoadKeepsThePreviousRows()
    {
        start(json({QJsonObject {{"id", "7"}, {"name", "Safety"}}}));
        settle();
        // Applies to requests from now on; the list already loaded keeps its one row.
        _server->answer = ScriptedServer::http("oops", 503);
        App::state->setView("launch");
        App::state->setView("courses");
        // The list shown at once is the last one, and it stays when the new request fails.
        QCOMPARE(grid()->model()->rowCount(), 1);
        settle();
        QCOMPARE(App::state->coursesStatus(), State::COURSES_ERROR);
        QCOMPARE(grid()->model()->rowCount(), 1);
        QCOMPARE(_server->exchanges.size(), 2);
    }

    void theOutstandingRequestFillsTheListShownAgain()
    {
        start({});
        // Makes sure the request is really out before the view changes.
        QTRY_COMPARE(_server->completeRequests(), 1);
        // Away and back while the request is under way: no second request.
        App::state->setView("launch");
        App::state->setView("courses");
        QCOMPARE(App::state->coursesStatus(), State::COURSES_LOADING);
        QVERIFY(shown(part("spinner")));
        // Index 0 is the request sent by start(), so the view opened second is filled by the
        // request of the first.
        _server->write(0, json({QJsonObject {{"id", "8"}, {"name", "Ladders"}}}));
        settle();
        QCOMPARE(_server->exchanges.size(), 1);
        QCOMPARE(App::state->coursesStatus(), State::COURSES_LOADED);
        QCOMPARE(grid()->model()->rows().at(0).texts[CoursesModel::NAME], "Ladders");
    }

    void aLogoutForgetsTheList()
    {
        start(json({QJsonObject {{"id", "7"}, {"name", "Safety"}}}));
        settle();
        QCOMPARE(App::state->courses().size(), 1);
        // Dispatching the signal with true stands in for the learner's yes to the logout question.
        // The effect is immediate, so no waiting is needed.
        App::state->login().signalSet().confirmLogout().dispatch(true);
        QCOMPARE(App::state->view(), "login");
        // The list is held in the state, beyond the life of the view, and is shown at once when
        // the view opens. Left there, it would greet the next learner to sign in.
        QVERIFY(App::state->courses().isEmpty());
        QCOMPARE(App::state->coursesStatus(), 0);
    }

    void buttons_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("label"); // empty: no button
        QTest::addColumn<QString>("view"); // after the click
        QTest::addColumn<QString>("opened");
        QTest::newRow("this app's course") << "7"
                                           << "Launch"
                                           << "room"
                                           << "";
        QTest::newRow("another app's course") << "8"
                                              << "Launch"
                                              << "courses"
                                              << "/acme/scorm/play_scorm.php?a=8&scoid=8";
        // The ampersand must go out as %26. Left bare it would end the value, and the server would
        // read a=x and a separate parameter y.
        QTest::newRow("a course without an app")
            << "x&y"
            << "Web Access"
            << "courses"
            << "/acme/scorm/play_scorm.php?a=x%26y&scoid=x%26y";
        // Without an id there is nothing to open; the test stops once the button is found hidden,
        // so the last two columns are not used.
        QTest::newRow("no id") << ""
                               << ""
                               << "courses"
                               << "";
    }
    void buttons()
    {
        QFETCH(QString, id);
        QFETCH(QString, label);
        QFETCH(QString, view);
        QFETCH(QString, opened);
        start(json({QJsonObject {{"id", id}, {"name", "A course"}}}));
        settle();
        auto *button = qobject_cast<shell::LaunchCell *>(part("coursesGrid/launch1"));
        QVERIFY(button);
        // The cell's control exists even without a button to show, which is why it is looked up
        // first and then tested for being visible.
        QCOMPARE(shown(button), !label.isEmpty());
        if (label.isEmpty())
            return;
        QCOMPARE(button->label(), label);
        // Inset by 4 in its cell.
        QCOMPARE(button->position(), QPointF(4, 4));
        // Four on the left and four on the right make the 8.
        QCOMPARE(button->width(), button->parentItem()->width() - 8);
        button->tap();
        QCOMPARE(App::state->view(), view);
        QCOMPARE(_urls.opened.size(), opened.isEmpty() ? 0 : 1);
        // Scheme, host and port are cut off because the port changes from run to run. The %26
        // remains encoded in this form of the address.
        if (!opened.isEmpty())
            QCOMPARE(_urls.opened[0].toString(QUrl::RemoveScheme | QUrl::RemoveAuthority), opened);
    }

    void longListsAndLongNames()
    {
        QJsonArray list;
        // Ids run from 100 to 5099, clear of the configured apps 7 and 8. The long name at i = 2
        // lands in row 3, the launch3 looked at below.
        for (int i = 0; i < 5000; ++i)
            list.append(QJsonObject {{"id", QString::number(100 + i)},
                                     {"name", i == 2 ? QString(10000, u'w') : "Course"},
                                     {"status", "incomplete"}});
        start(json(list));
        settle();
        QCOMPARE(grid()->model()->rowCount(), 5000);
        QCOMPARE(grid()->model()->rows().back().texts[CoursesModel::SR], "5000");
        // Only the rows in sight are made.
        QTRY_VERIFY(part("coursesGrid/launch1"));
        const auto made = grid()->findChildren<shell::LaunchCell *>();
        // At 52 a row, a window 650 high has room for about 13 rows. The bound of 40 allows for
        // some made ahead, yet fails if the whole list is built.
        QVERIFY2(made.size() < 40, qPrintable(QString::number(made.size())));
        // The long name stays in its cell: its row is as high as any other.
        QQuickItem *third = part("coursesGrid/launch3");
        QVERIFY(third);
        QCOMPARE(third->parentItem()->height(),
                 part("coursesGrid/launch1")->parentItem()->height());
        // The grid scrolls to the last course.
        QQuickItem *table = part("coursesGrid/table");
        // The rows are 5000 * 52 = 260000 high in all. Taking off the table's own height puts the
        // last row at its lower edge; a table 520 high would scroll to 259480. The row height is
        // fixed here and has to follow the grid's.
        table->setProperty("contentY", 5000 * 52 - table->height());
        QTRY_VERIFY(part("coursesGrid/launch5000"));
    }

    void columnsFitOrScroll_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("scrolls");
        // The two wide windows must hold all columns; the narrow one may not squeeze them and has
        // to scroll instead.
        QTest::newRow("desktop") << QSize(1070, 650) << false;
        QTest::newRow("phone, sideways") << QSize(844, 390) << false;
        QTest::newRow("phone, upright") << QSize(390, 844) << true;
    }
    void columnsFitOrScroll()
    {
        QFETCH(QSize, window);
        QFETCH(bool, scrolls);
        start(json({QJsonObject {{"id", "7"}, {"name", "Safety"}}}), window);
        settle();
        const QVariantList widths = grid()->columnWidths();
        QCOMPARE(widths.size(), int(CoursesModel::COLUMN_COUNT));
        QCOMPARE(widths[CoursesModel::SR].toReal(), 30.0);
        QVERIFY(widths[CoursesModel::NAME].toReal() >= 160);
        qreal total = 0;
        for (const QVariant &width : widths)
            total += width.toReal();
        // Both directions are checked: columns wider than the grid exactly when scrolling is
        // expected, and otherwise filling it with no gap left over.
        QCOMPARE(total > grid()->width(), scrolls);
        if (!scrolls)
            QCOMPARE(total, grid()->width());
        // Scrolled to its end, the list shows its last column (the buttons) whole.
        QQuickItem *table = part("coursesGrid/table");
        QVERIFY(table);
        // The scrollable width must equal the sum of the columns; if it were less, the end of the
        // last column could not be reached.
        QCOMPARE(table->property("contentWidth").toReal(), total);
    }
};

// The classes with Q_OBJECT are declared in this .cpp, so the moc output is included after them;
// without it their slots and meta-objects would be undefined.
QTEST_MAIN(TestCourses)
#include "tst_courses.moc"
