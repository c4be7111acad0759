/*
 * Runs a whole App in a window and checks which view, title, controls and logos it shows after a
 * tap, a change of view or a login result. Each test first calls start, which writes stored
 * settings and a configuration file and then builds window, stage and App on top of them; cleanup
 * takes these down after each row. The tests reach the running State through the static
 * App::state, to jump to a starting view or to dispatch a login signal. Items are found by object
 * name, and a view's own object name equals its name in the State.
 */
#include "shell/App.h"
#include "shell/LoginState.h"
#include "shell/Logo.h"
#include "shell/ShellControl.h"
#include "shell/State.h"

#include "platform/Clock.h"
#include "platform/CredentialStore.h"
#include "platform/LocalStore.h"
#include "platform/Stage.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using shell::App;
using shell::State;

// The views' state machine as the controls drive it: each row starts in a view, taps a control
// and names the view that follows.
class TestViews : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _folder;
    // Window, stage and App are declared in the order in which each is handed to the next, so that
    // destruction, which runs in reverse, never leaves one holding a pointer to something already
    // gone.
    std::unique_ptr<QQuickWindow> _window;
    std::unique_ptr<platform::Stage> _stage;
    std::unique_ptr<App> _app;

    // Prepares what an App finds when it starts: `stored` becomes the saved settings of course 7,
    // while `isPublic` and `course` go into the XML. It has to run before control() or App::state
    // is used.
    void start(bool isPublic, const QVariantMap &stored, const QString &course = "Safety",
               QSize size = {1070, 650})
    {
        // A new folder for each call keeps settings and logos of earlier rows out; replacing the
        // old QTemporaryDir also deletes its directory.
        _folder = std::make_unique<QTemporaryDir>();
        platform::LocalStore::closeAll();
        platform::LocalStore::setDataDirectory(_folder->filePath("data"));
        // The name of the store matches the id in the XML below, which is how the App comes to see
        // these values.
        platform::LocalStore &store = platform::LocalStore::open("7");
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            store.setValue(it.key(), it.value());
        // Written out and closed, so that the App opens the settings afresh, as after a restart,
        // and does not share the object used here.
        store.flush();
        platform::LocalStore::closeAll();
        const QString config = _folder->filePath("ios.xml");
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first arg fills %1 with 1 or 0, the second fills %2 with the title. The title is not
        // escaped, so it must not contain characters such as & or <. The project URL is
        // configured, so no company path is needed.
        file.write(QStringLiteral("<app><id>7</id><url>https://h.example/p</url>"
                                  "<is_public>%1</is_public><apps><app><id>7</id><name>%2"
                                  "</name></app></apps></app>")
                       .arg(isPublic ? 1 : 0)
                       .arg(course)
                       .toUtf8());
        file.close();
        _window = std::make_unique<QQuickWindow>();
        _window->resize(size);
        _stage = std::make_unique<platform::Stage>(_window.get());
        _stage->setScaleMode(platform::Stage::ScaleMode::NoScale);
        _window->show();
        // The window's content takes its size from the events of its showing.
        QCoreApplication::processEvents();
        _app = std::make_unique<App>(_stage.get(), config);
        // The first view is in place when this returns; firstView reads it without waiting for
        // events.
        _app->start();
    }

    // Paths start below the App's root, so they begin with the view's name, as in welcome/yes. The
    // result is null both when nothing is found and when the item found is not a ShellControl.
    shell::ShellControl *control(const QString &path) const
    {
        return qobject_cast<shell::ShellControl *>(platform::View::findItem(_app->root(), path));
    }

private Q_SLOTS:
    void initTestCase()
    {
        platform::Clock::useVirtualTime();
        platform::CredentialStore::useMemoryOnly();
    }
    // Runs after each row, also after a failed one. The App goes first because it was given the
    // stage, then the stage because it was given the window. The folder stays until the next start
    // replaces it.
    void cleanup()
    {
        _app.reset();
        _stage.reset();
        _window.reset();
    }

    // A stored e-mail leads to the launch offer even though the app is not public. With nothing
    // stored, is_public chooses between welcome and login.
    void firstView_data()
    {
        QTest::addColumn<bool>("isPublic");
        QTest::addColumn<bool>("email");
        QTest::addColumn<QString>("view");
        QTest::newRow("e-mail stored") << false << true << "launch";
        QTest::newRow("public, nothing stored") << true << false << "welcome";
        QTest::newRow("not public, nothing stored") << false << false << "login";
    }
    void firstView()
    {
        QFETCH(bool, isPublic);
        QFETCH(bool, email);
        QFETCH(QString, view);
        start(isPublic, email ? QVariantMap {{"email", "ann"}} : QVariantMap {});
        QCOMPARE(App::state->view(), view);
        // The State's name for the view and the item on screen are checked separately, since the
        // State could move on without the App showing the matching view.
        QCOMPARE(_app->currentView()->objectName(), view);
        // The title text shows the course title on every view but the room's.
        if (auto *title = platform::View::findItem(_app->currentView(), "title_text"))
            QCOMPARE(title->property("text").toString(), "Safety");
    }

    // `from` is set directly and not reached by taps, so each row stands alone. `session` stores
    // an e-mail and a session id before the App starts.
    void transitions_data()
    {
        QTest::addColumn<bool>("isPublic");
        QTest::addColumn<bool>("session");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("to");
        QTest::newRow("welcome: log in") << true << false << "welcome"
                                         << "welcome/yes"
                                         << "login";
        QTest::newRow("welcome: open the course") << true << false << "welcome"
                                                  << "welcome/open"
                                                  << "room";
        QTest::newRow("launch: launch") << false << true << "launch"
                                        << "launch/yes_please"
                                        << "room";
        QTest::newRow("launch: my courses") << false << true << "launch"
                                            << "launch/no_show_my_courses"
                                            << "courses";
        QTest::newRow("courses: back") << false << true << "courses"
                                       << "courses/back"
                                       << "launch";
        QTest::newRow("login, public: back") << true << false << "login"
                                             << "login/back"
                                             << "welcome";
        QTest::newRow("room: close") << true << false << "room"
                                     << "room/close"
                                     << "room_quit";
        QTest::newRow("quit question: resume") << true << false << "room_quit"
                                               << "room_quit/resume"
                                               << "room";
        // This row and the next tap the same control: with a session quitting leads to the
        // courses, without one to the welcome view.
        QTest::newRow("quit question: quit, a session") << false << true << "room_quit"
                                                        << "room_quit/quit"
                                                        << "courses";
        QTest::newRow("quit question: quit, no session") << true << false << "room_quit"
                                                         << "room_quit/quit"
                                                         << "welcome";
    }
    void transitions()
    {
        QFETCH(bool, isPublic);
        QFETCH(bool, session);
        QFETCH(QString, from);
        QFETCH(QString, control);
        QFETCH(QString, to);
        start(isPublic, session ? QVariantMap {{"email", "ann"}, {"sid", "s-1"}} : QVariantMap {});
        // Replaces whatever view start has chosen; a row with a session would otherwise begin at
        // the launch offer.
        App::state->setView(from);
        // As after a request that ended well (the launch offer then shows "my courses").
        App::state->login().signalSet().loginComplete().dispatch(true);
        // The local string hides the method of the same name, hence `this->`. The lookup comes
        // after the login signal because that signal makes the control for the courses visible.
        shell::ShellControl *target = control.isEmpty() ? nullptr : this->control(control);
        if (!target)
            QFAIL(qPrintable(control));
        // The tap below is a direct call and no mouse event, so it would not show by itself that a
        // user could reach the control.
        QVERIFY(target->isVisible());
        target->tap();
        QCOMPARE(App::state->view(), to);
        QCOMPARE(_app->currentView()->objectName(), to);
    }

    // Back from the login leads to the welcome view, which belongs to a public app, so in the
    // other case the control is hidden. From the courses it leads to the launch offer.
    void theBackControlShowsWhereItLeadsSomewhere_data()
    {
        QTest::addColumn<bool>("isPublic");
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("shown");
        QTest::newRow("login, public") << true << "login" << true;
        QTest::newRow("login, not public") << false << "login" << false;
        QTest::newRow("courses") << false << "courses" << true;
    }
    void theBackControlShowsWhereItLeadsSomewhere()
    {
        QFETCH(bool, isPublic);
        QFETCH(QString, view);
        QFETCH(bool, shown);
        start(isPublic, {});
        App::state->setView(view);
        QQuickItem *back = platform::View::findItem(_app->currentView(), "back");
        // The control has to exist even where it is not shown; the comparison below is about its
        // visibility alone.
        QVERIFY(back);
        QCOMPARE(back->isVisible(), shown);
    }

    void appLogos_data()
    {
        QTest::addColumn<QByteArray>("file"); // the app's logos; empty: none
        QTest::addColumn<bool>("appLogo");
        QImage picture(40, 20, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        QTest::newRow("a picture") << png << true;
        QTest::newRow("missing") << QByteArray() << false;
        // The first 60 bytes still hold the PNG signature and the header chunk, 33 bytes together,
        // but break off before the picture is complete. A check of the file's beginning alone
        // would take it for a good one.
        QTest::newRow("broken") << png.left(60) << false;
        QTest::newRow("not a picture") << QByteArray("<html>logo</html>") << false;
    }
    void appLogos()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, appLogo);
        // Creates the folder the logos are written to, beside the configuration file. A public app
        // with nothing stored opens on the welcome view, so the login view further down has not
        // been made yet.
        start(true, {});
        for (const char *name : {"app-logo.png", "app-logo-small.png"}) {
            QFile logo(_folder->filePath(name));
            // For the row without a file nothing is created, so the logo is truly absent and not
            // merely empty.
            if (!file.isEmpty()) {
                QVERIFY(logo.open(QIODevice::WriteOnly));
                // The QFile closes at the end of each round, which puts the bytes on disk before a
                // view looks for them.
                logo.write(file);
            }
        }
        // A view made now shows the app's logos, or the design's in their place.
        App::state->setView("login");
        for (const char *name : {"logoSmall", "logoBig"}) {
            auto *logo
                = qobject_cast<shell::Logo *>(platform::View::findItem(_app->currentView(), name));
            if (!logo)
                continue;
            QCOMPARE(logo->showsAppLogo(), appLogo);
            // The design's logo stays in the item tree in either case and is only hidden when the
            // app's own picture is shown.
            QQuickItem *design = platform::View::findItem(logo, "default_logo");
            QVERIFY(design);
            QCOMPARE(design->isVisible(), !appLogo);
        }
        // The loop passes over names it does not find, so without this line a view with no logos
        // at all would pass.
        QVERIFY(platform::View::findItem(_app->currentView(), "logoSmall"));
    }

    void theTitleKeepsClearOfTheControls_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("shortened");
        for (const char *view : {"welcome", "login", "launch", "courses"}) {
            // The same title is cut at 390 wide and fits at 1070. addRow formats the row's name,
            // which keeps the names of the four views apart.
            QTest::addRow("%s, 390 x 844", view) << view << QSize(390, 844) << true;
            QTest::addRow("%s, 1070 x 650", view) << view << QSize(1070, 650) << false;
        }
    }
    void theTitleKeepsClearOfTheControls()
    {
        // A long course title ends in an ellipsis before the header's controls, and follows
        // the window when it turns.
        QFETCH(QString, view);
        QFETCH(QSize, size);
        QFETCH(bool, shortened);
        const QString course = "Working safely at height: ladders and roofs";
        // Public, so that the login view shows its back control too and the title has to keep
        // clear of it.
        start(true, {{"email", "ann"}, {"sid", "s-1"}}, course, size);
        App::state->setView(view);
        // Looks up the current view anew at each call. Without a value for `shortened`, everything
        // but the ellipsis is checked.
        const auto check = [&](std::optional<bool> shortened) {
            QQuickItem *shown = _app->currentView();
            QQuickItem *title = platform::View::findItem(shown, "title_text");
            QVERIFY(title);
            QCOMPARE(title->property("text").toString(), course);
            if (shortened)
                QCOMPARE(title->property("truncated").toBool(), *shortened);
            // The text must not spill out of its item; otherwise the item's box, compared below,
            // would say nothing about the text itself.
            QVERIFY(title->property("contentWidth").toReal() <= title->width());
            // Title and controls can have different parents, so both are brought into scene
            // coordinates before they are compared.
            const QRectF box = title->mapRectToScene(title->boundingRect());
            QVERIFY(box.left() >= 0 && box.right() <= _window->width());
            for (const char *name : {"logoutBtn", "back", "logoSmall"}) {
                QQuickItem *control = platform::View::findItem(shown, name);
                // A control that is absent or hidden takes no room from the title.
                if (!control || !control->isVisible())
                    continue;
                const QRectF place = control->mapRectToScene(control->boundingRect());
                QVERIFY2(!place.intersects(box), name);
            }
        };
        check(shortened);
        // A failed check inside the lambda returns only from the lambda, so the test has to stop
        // itself here.
        if (QTest::currentTestFailed())
            return;
        // Turned to its other side: the same view, laid out anew.
        _window->resize(size.transposed());
        // The new size reaches the content through events, as when the window is first shown;
        // without this the second check would meet the old layout.
        QCoreApplication::processEvents();
        QCOMPARE(_app->currentView()->size(), QSizeF(size.transposed()));
        // A row states the ellipsis only for its own size. Turned, 390 x 844 becomes 844 x 390,
        // for which there is no expected value.
        check(std::nullopt);
    }

    void theLaunchOfferFollowsTheLogin()
    {
        start(false, {{"email", "ann"}, {"sid", "s-1"}});
        // The stored e-mail makes this the launch view. The pointer is kept across the login
        // signal, so the new texts must appear in the same item and not in a view made anew.
        QQuickItem *view = _app->currentView();
        // Unverified and offline: the offline texts.
        QCOMPARE(platform::View::findItem(view, "panel/title")->property("text").toString(),
                 "You are offline!");
        QCOMPARE(platform::View::findItem(view, "panel/launch")->property("text").toString(),
                 "Launch\nSafety\ncourse in offline mode?");
        QVERIFY(platform::View::findItem(view, "offline_note")->isVisible());
        QVERIFY(!platform::View::findItem(view, "no_show_my_courses")->isVisible());
        // A request that ends well shows the verified ones.
        App::state->login().signalSet().loginComplete().dispatch(true);
        QCOMPARE(platform::View::findItem(view, "panel/title")->property("text").toString(),
                 "You have successfully logged in!");
        QVERIFY(!platform::View::findItem(view, "offline_note")->isVisible());
        QVERIFY(platform::View::findItem(view, "no_show_my_courses")->isVisible());
        // The quit question names the course.
        App::state->setView("room_quit");
        QCOMPARE(
            platform::View::findItem(_app->currentView(), "confirm")->property("text").toString(),
            "Quit\nSafety\ncourse?");
        // Setting the view shown already reloads nothing.
        QQuickItem *shown = _app->currentView();
        App::state->setView("room_quit");
        // Comparing pointers is enough: a reloaded view would be a different item, even with the
        // same name and text.
        QCOMPARE(_app->currentView(), shown);
    }
};

// Unlike the guiless main, this one creates an application object with GUI support, which a
// QQuickWindow needs.
QTEST_MAIN(TestViews)
#include "tst_views.moc"
