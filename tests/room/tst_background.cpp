#include "room/Background.h"
#include "room/Room.h"
#include "room/ScreenNavigator.h"
#include "room/VariablesView.h"

#include "common/events/MenuEvent.h"
#include "course/MenuXMLData.h"
#include "media/Alert.h"
#include "menu/CategoriesMenu.h"
#include "menu/MainApplication.h"
#include "menu/Navigator.h"
#include "menu/ThumbButton.h"
#include "menu/XMLLoader.h"
#include "platform/Clock.h"
#include "platform/CourseFiles.h"
#include "platform/Fonts.h"
#include "platform/LocalStore.h"
#include "platform/Stage.h"
#include "tracking/SCORM.h"
#include "tracking/SCORMBase.h"
#include "tracking/Variables.h"

#include <QElapsedTimer>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using common::MenuEvent;
using platform::Clock;
using room::Room;
using tracking::SCORM;

namespace {
// Progress as a back-end holds it; a load answers at once with the chosen outcome.
class StoredProgress : public tracking::SCORMBase
{
public:
    std::optional<QString> newLocation;
    std::optional<QString> location;
    std::optional<QString> status;
    bool loadSucceeds = true;
    int loads = 0;

    void load() override
    {
        ++loads;
        _loaded = true;
        signalSet().loaded().dispatch(loadSucceeds);
    }
    bool loaded() const override { return _loaded; }
    std::optional<QString> lastAccess() override { return std::nullopt; }
    void setLastAccess(const QString &) override { }
    double getVariable(const QString &) override { return 7; }
    void setVariable(const QString &, double) override { }
    std::optional<QString> lessonStatus() override { return status; }
    void setLessonStatus(const QString &value) override { status = value; }
    std::optional<QString> lessonLocation() override { return location; }
    void setLessonLocation(const QString &value) override { location = value; }
    std::optional<QString> newLessonLocation() override { return newLocation; }
    void setNewLessonLocation(const QString &value) override { newLocation = value; }
    qint32 score() override { return 0; }
    void setScore(qint32) override { }
    void submitAssessment() override { }
    void callInteraction(const QString &) override { }
    void commit(Callback) override { }
    QString name() const override { return QStringLiteral("StoredProgress"); }

private:
    bool _loaded = false;
};

QByteArray menuSection(const char *items)
{
    return QByteArray("<menu>") + items + "</menu>";
}
} // namespace

// The menu coordinator in a running room: the menu's data, the start of the course, the
// restore of stored progress and the learner's choices in the menu.
class TestBackground : public QObject
{
    Q_OBJECT

    QTemporaryDir _data;
    std::unique_ptr<QQuickWindow> _window;
    std::unique_ptr<platform::Stage> _stage;
    QPointer<Room> _room;
    StoredProgress *_progress = nullptr;

    // Lets the course files arrive (real I/O, within a deadline) and what is due now run, until
    // the course has started and a few quiet rounds have passed.
    void settle()
    {
        QElapsedTimer limit;
        limit.start();
        int quiet = 0;
        while (quiet < 10 && limit.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            Clock::instance().advance(0);
            const bool started = _room && !_room->isFetching() && _room->background()
                && _room->background()->isCourseStarted();
            quiet = started ? quiet + 1 : 0;
        }
    }

    // The menu fixture course with progress as given; returns once the course has started.
    Room *start(const std::function<void(StoredProgress &)> &stored = {},
                const QString &reloadToId = {},
                const QString &course = QStringLiteral("ok-room-menu"))
    {
        platform::CourseFiles::setCurrent(
            platform::CourseFiles(QStringLiteral(LECTERN_FIXTURES_DIR "/") + course));
        _room = Room::create();
        if (!_room)
            return nullptr;
        _room->reloadToId = reloadToId;
        _stage->addChild(_room);
        auto backend = std::make_unique<StoredProgress>();
        _progress = backend.get();
        if (stored)
            stored(*_progress);
        SCORM::initializeWith(std::move(backend));
        settle();
        return _room;
    }
    room::ScreenNavigator *navigator() const { return _room->screenNavigator(); }
    menu::MainApplication *menuRoot() const { return _room->background()->menuRoot(); }
    menu::Navigator *strip() const { return menuRoot()->navigator(); }
    QList<int> stripThumbs() const
    {
        QList<int> shown;
        for (const menu::ThumbButton *button : strip()->buttons()) {
            if (button->parentItem() == strip()->thumbsContainer())
                shown << button->id;
        }
        return shown;
    }
    void select(int index)
    {
        menuRoot()->dispatchEvent(MenuEvent(QLatin1String(MenuEvent::SELECT), index));
    }

private Q_SLOTS:
    void initTestCase()
    {
        Clock::useVirtualTime();
        platform::Fonts::install();
        platform::LocalStore::setDataDirectory(_data.path());
    }

    void init()
    {
        _window = std::make_unique<QQuickWindow>();
        _window->resize(1070, 650);
        _stage = std::make_unique<platform::Stage>(_window.get());
        _window->show();
    }

    void cleanup()
    {
        delete _room;
        _stage.reset();
        _window.reset();
        SCORM::reset();
        tracking::Variables::reset();
        if (media::Alert::isShowing())
            media::Alert::instance()->setParentItem(nullptr);
    }

    void menuDataFromTheMenuSection_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QStringList>("pictures"); // thumb|category|screenId|file|label
        QTest::addColumn<QList<int>>("menuPositions");
        QTest::newRow("no categories: every item, NULL")
            << menuSection("<item item_url=\"1\" item_label=\"One\" thumbnail=\"1.jpg\" "
                           "pic=\"images/a.jpg\"/><item item_url=\"2\" thumbnail=\"2.jpg\"/>"
                           "<item item_url=\"3\" thumbnail=\"3.jpg\" pic=\"pics/c.jpg\"/>")
            << QStringList {"1.jpg|NULL|1|a.jpg|One", "2.jpg|NULL|2|2.jpg|",
                            "3.jpg|NULL|3|pics/c.jpg|"}
            << QList<int> {0, 1, 2};
        QTest::newRow("categories: their titles; an item outside has no picture")
            << menuSection("<category title=\"A\"><item item_url=\"1\" thumbnail=\"1.jpg\" "
                           "pic=\"\"/></category><item item_url=\"2\" thumbnail=\"2.jpg\"/>"
                           "<category title=\"B\"><item item_url=\"3\" thumbnail=\"3.jpg\" "
                           "pic=\"images\"/></category>")
            << QStringList {"1.jpg|A|1|2.jpg|", "3.jpg|B|3|images|"} << QList<int> {0, 2};
        QTest::newRow("no items") << menuSection("") << QStringList {} << QList<int> {};
    }

    void menuDataFromTheMenuSection()
    {
        QFETCH(QByteArray, section);
        QFETCH(QStringList, pictures);
        QFETCH(QList<int>, menuPositions);
        pugi::xml_document document;
        QVERIFY(document.load_buffer(section.constData(), size_t(section.size())));
        const course::MenuXMLData menu(document.child("menu"));
        const QByteArray data = room::Background::buildMenuData(menu);
        QVERIFY(data.startsWith("<VirtualGallery><options imagesFolder=\"images\" "
                                "thumbsFolder=\"images/thumbs\" viewportMaxWidth=\"1075\" "
                                "viewportMaxHeight=\"650\" sfx=\"no\"/><room width=\"300\" "
                                "depth=\"300\" height=\"100\" floorTexU=\"2\" floorTexV=\"2\" "
                                "wallTexU=\"3\" wallTexV=\"1\"/><pictures"));
        menu::XMLLoader reader;
        reader.parse(data);
        QStringList got;
        for (const menu::Picture &picture : reader.pictures()) {
            got << QStringList {picture.thumb.value_or("-"), picture.category,
                                picture.screenId.value_or("-"), picture.file, picture.label}
                       .join('|');
        }
        QCOMPARE(got, pictures);
        QCOMPARE(room::Background::pictureMenuPositions(menu), menuPositions);
    }

    void aFreshStartEntersTheFirstScreen()
    {
        QVERIFY(start());
        QCOMPARE(_progress->loads, 1);
        QCOMPARE(navigator()->screenIndex(), 0);
        QCOMPARE(navigator()->visitedScreens(), QList<int>({0}));
        QVERIFY(!navigator()->notBuildYet());
        QVERIFY(!strip()->loadingScreen());
        QCOMPARE(stripThumbs(), QList<int>({0}));
        // Topic 4's thumbnail came from the images folder.
        QVERIFY(!strip()->button(3)->errorLoading);
        // Tracking was loaded before the variables view looked: it shows the tracked values.
        auto *variables = _room->child<room::VariablesView>(QStringLiteral("variables"));
        QVERIFY(variables->isVisible());
        // The grid's report (or any later one) starts nothing again.
        _room->background()->dispatchEvent(MenuEvent(QLatin1String(MenuEvent::THUMBS_LOADED)));
        QCOMPARE(_progress->loads, 1);
        QCOMPARE(navigator()->screenIndex(), 0);
    }

    void storedProgressIsRestored_data()
    {
        QTest::addColumn<QString>("newLocation");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("reloadToId");
        QTest::addColumn<int>("entered");
        QTest::addColumn<QList<int>>("visited");
        // Screens 1, 101, 2, 3, 301, 4 at positions 0 to 5.
        QTest::newRow("nothing stored") << ""
                                        << ""
                                        << ""
                                        << "" << 0 << QList<int> {0};
        QTest::newRow("new lesson location 3") << "3"
                                               << "3"
                                               << ""
                                               << "" << 3 << QList<int> {0, 2, 3};
        QTest::newRow("the ID given back as a number") << "3.0"
                                                       << "3"
                                                       << ""
                                                       << "" << 3 << QList<int> {0, 2, 3};
        QTest::newRow("only a location, on a sub-screen") << ""
                                                          << "4"
                                                          << ""
                                                          << "" << 3 << QList<int> {0, 2, 3};
        QTest::newRow("a screen the course no longer has") << "9"
                                                           << "7"
                                                           << ""
                                                           << "" << 0 << QList<int> {0};
        QTest::newRow("passed on the last main screen: from the start")
            << "4"
            << "5"
            << "passed"
            << "" << 0 << QList<int> {0, 2, 3, 5};
        QTest::newRow("passed on an earlier screen: where it was")
            << "3"
            << "3"
            << "passed"
            << "" << 3 << QList<int> {0, 2, 3};
        QTest::newRow("reloadToId with nothing stored") << ""
                                                        << ""
                                                        << ""
                                                        << "3" << 3 << QList<int> {0, 3};
        QTest::newRow("reloadToId is ignored once progress is stored")
            << "2"
            << "2"
            << ""
            << "4" << 2 << QList<int> {0, 2};
        QTest::newRow("reloadToId naming no screen: the first") << ""
                                                                << ""
                                                                << ""
                                                                << "12" << 0 << QList<int> {0};
        QTest::newRow("reloadToId of a sub-screen in s form") << ""
                                                              << ""
                                                              << ""
                                                              << "s3#2" << 0 << QList<int> {0};
    }

    void storedProgressIsRestored()
    {
        QFETCH(QString, newLocation);
        QFETCH(QString, location);
        QFETCH(QString, status);
        QFETCH(QString, reloadToId);
        QFETCH(int, entered);
        QFETCH(QList<int>, visited);
        const auto optional = [](const QString &text) {
            return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
        };
        QVERIFY(start(
            [&](StoredProgress &progress) {
                progress.newLocation = optional(newLocation);
                progress.location = optional(location);
                progress.status = optional(status);
            },
            reloadToId));
        QCOMPARE(navigator()->screenIndex(), entered);
        QCOMPARE(navigator()->visitedScreens(), visited);
        // The menu shows the thumbnail of every main screen reached, and marks the entered one.
        const int menuIndex = navigator()->menuIndex();
        QCOMPARE(strip()->currentThumb(), menuIndex);
        QVERIFY(stripThumbs().contains(menuIndex));
        if (visited.size() > 1 && reloadToId.isEmpty()) {
            for (int i = 0; i < visited.size(); ++i)
                QVERIFY2(stripThumbs().contains(i), qPrintable(QString::number(i)));
        }
    }

    void aFailedLoadShowsTheTrackingAlertAndStartsTheCourse()
    {
        QVERIFY(start([](StoredProgress &progress) {
            progress.loadSucceeds = false;
            progress.newLocation = QStringLiteral("2");
        }));
        QVERIFY(media::Alert::isShowing());
        QCOMPARE(media::Alert::instance()->titlePlainText(),
                 QStringLiteral("Failed connecting web server"));
        QCOMPARE(navigator()->screenIndex(), 2);
        QVERIFY(!strip()->loadingScreen());
    }

    void theMenuEntersTheChosenScreen()
    {
        QVERIFY(start());
        int changes = 0;
        _stage->addEventListener(QLatin1String(MenuEvent::CHANGE),
                                 [&](platform::Event &) { ++changes; });
        select(2);
        QCOMPARE(navigator()->screenIndex(), 3);
        QCOMPARE(navigator()->mainScreenID(), QStringLiteral("3"));
        QCOMPARE(changes, 0); // the menu knows already
        // The categories follow: "Practice" starts at screen 3.
        const menu::CategoriesMenu *categories = strip()->categoriesMenu();
        QVERIFY(categories->isLit(1) && categories->isUnderlined(1)
                && !categories->isUnderlined(0));
        // The current one and positions that name no screen change nothing.
        select(2);
        select(9);
        select(-1);
        QCOMPARE(navigator()->screenIndex(), 3);
        QCOMPARE(navigator()->visitedScreens(), QList<int>({0, 3}));
    }

    void aMenuWithGapsKeepsMarkingTheScreenShown()
    {
        // Pictures: topic 2, the item naming no screen, topic 3; topic 1 has none.
        QVERIFY(start({}, {}, QStringLiteral("ok-room-menu-gaps")));
        QTRY_VERIFY(menuRoot()->fastNavigator() && menuRoot()->fastNavigator()->isLoaded());
        QCOMPARE(navigator()->screenIndex(), 0);
        // The first screen has no thumbnail, so none is current and topic 2's answers.
        QCOMPARE(strip()->currentThumb(), -1);
        QVERIFY(!strip()->marker()->isVisible());
        strip()->clickThumb(0);
        QCOMPARE(navigator()->mainScreenID(), QStringLiteral("2"));
        QCOMPARE(strip()->currentThumb(), 0);
        // A thumbnail whose item names no screen changes nothing, in the menu neither.
        strip()->clickThumb(1);
        QCOMPARE(navigator()->mainScreenID(), QStringLiteral("2"));
        QCOMPARE(strip()->currentThumb(), 0);
        QCOMPARE(strip()->button(1)->pictureAlpha(), menu::ThumbsView::thumbsImageAlpha);
        QCOMPARE(menuRoot()->fastNavigator()->currentThumb(), 0);
        // Back on the first screen by the keys: the strip lets go of topic 2.
        navigator()->setScreenIndex(0);
        QCOMPARE(strip()->currentThumb(), -1);
        strip()->clickThumb(0);
        QCOMPARE(navigator()->mainScreenID(), QStringLiteral("2"));
    }

    void screensEnteredOtherwiseMoveTheMenu()
    {
        QVERIFY(start());
        Clock::instance().advance(400); // the first screen's pause without background picture
        navigator()->next();
        QCOMPARE(navigator()->screenIndex(), 2);
        QCOMPARE(strip()->currentThumb(), 1);
        QCOMPARE(stripThumbs(), QList<int>({0, 1}));
        // A sub-screen of another main screen: the menu follows and the sub-screen stays.
        navigator()->setScreenIndex(4);
        QCOMPARE(strip()->currentThumb(), 2);
        QCOMPARE(navigator()->screenIndex(), 4);
    }

    void aResumeWithProgressMadeElsewhereMovesThere()
    {
        QVERIFY(start());
        QCOMPARE(navigator()->screenIndex(), 0);
        // Another device got as far as screen 3 meanwhile.
        _progress->newLocation = QStringLiteral("3");
        _progress->location = QStringLiteral("3");
        QStringList built;
        connect(navigator(), &room::ScreenNavigator::mainScreenBuilt, this,
                [&] { built << navigator()->mainScreenID(); });
        _room->resumeFromHost({});
        settle();
        QCOMPARE(_progress->loads, 2);
        QCOMPARE(navigator()->screenIndex(), 3);
        QCOMPARE(navigator()->visitedScreens(), QList<int>({0, 2, 3}));
        // The menu walked over the visited screens, each entered in turn, then the last one.
        QCOMPARE(built, QStringList({"2", "3"}));
        QCOMPARE(strip()->currentThumb(), 2);
        QCOMPARE(stripThumbs(), QList<int>({0, 1, 2}));
        QVERIFY(!_room->loadingScreen());
    }
};

QTEST_MAIN(TestBackground)
#include "tst_background.moc"
