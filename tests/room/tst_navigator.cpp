#include "RoomHarness.h"

#include "common/events/MenuEvent.h"
#include "common/events/ScreenEvent.h"
#include "platform/Clock.h"
#include "platform/ContentLoader.h"
#include "platform/MouseEvent.h"
#include "platform/RuntimeFacts.h"
#include "platform/Stage.h"
#include "room/ContentWrapper.h"
#include "room/Room.h"
#include "room/Screen.h"
#include "room/ScreenNavigator.h"
#include "room/ScreenNavigatorLayout.h"
#include "room/SectionTitle.h"
#include "room/TemplateRegistry.h"
#include "tracking/SCORM.h"
#include "tracking/SCORMBase.h"

#include <QFile>
#include <QTest>

using room::ScreenNavigator;
using tracking::SCORM;

namespace {

// A template that counts its starts, registered under the name of template 7. It shows its
// picture with the platform's plain loader, which does not unload itself.
class CountingScreen : public room::Screen
{
public:
    static inline int inits = 0;
    static inline int made = 0;
    static inline QPointer<platform::ContentLoader> lastLoader;
    CountingScreen() { ++made; }

protected:
    void onInit() override
    {
        ++inits;
        auto *own = new platform::ContentLoader(this);
        setLoader(own);
        own->load(QStringLiteral("bg.png"));
        lastLoader = own;
    }
};

// Keeps what the navigator stores, the lesson status included (the local store keeps none).
class MemoryBackend : public tracking::SCORMBase
{
public:
    std::optional<QString> location, newLocation, status;
    void load() override { }
    bool loaded() const override { return true; }
    std::optional<QString> lastAccess() override { return std::nullopt; }
    void setLastAccess(const QString &) override { }
    double getVariable(const QString &) override { return qQNaN(); }
    void setVariable(const QString &, double) override { }
    std::optional<QString> lessonStatus() override { return status; }
    void setLessonStatus(const QString &v) override { status = v; }
    std::optional<QString> lessonLocation() override { return location; }
    void setLessonLocation(const QString &v) override { location = v; }
    std::optional<QString> newLessonLocation() override { return newLocation; }
    void setNewLessonLocation(const QString &v) override { newLocation = v; }
    qint32 score() override { return 0; }
    void setScore(qint32) override { }
    void submitAssessment() override { }
    void callInteraction(const QString &) override { }
    void commit(Callback) override { }
    QString name() const override { return QStringLiteral("MemoryBackend"); }
};

// A course of `count` main screens 1..count in menu order.
QString mainScreens(int count, QStringList *menu)
{
    QString screens;
    for (int i = 1; i <= count; ++i) {
        screens += screenXml(QString::number(i));
        *menu << QString::number(i);
    }
    return screens;
}

} // namespace

// Entering screens, next and previous by menu order, progress, tracking, completion, keys,
// jumps and the background step.
class TestNavigation : public QObject
{
    Q_OBJECT

    std::unique_ptr<RoomHarness> _h;

    ScreenNavigator *nav() const { return _h->navigator(); }
    // Lets the 300 ms pause of a screen without background picture run out.
    void pause() { _h->advance(ScreenNavigator::DELAY_MS + 10); }

private Q_SLOTS:
    void initTestCase()
    {
        room::TemplateRegistry::add(QStringLiteral("BookScreen"),
                                    [] { return new CountingScreen; });
    }
    void init()
    {
        _h = std::make_unique<RoomHarness>();
        CountingScreen::inits = CountingScreen::made = 0;
    }
    void cleanup() { _h.reset(); }

    void nextAndPreviousFollowTheMenuNotTheList()
    {
        _h->writeCourse(screenXml("1") + screenXml("101") + screenXml("2") + screenXml("3"),
                        {"1", "2", "3"});
        QVERIFY(_h->start());
        QCOMPARE(nav()->screenIndex(), 0);
        nav()->next(); // ignored: the pause of the first screen still runs
        QCOMPARE(nav()->screenIndex(), 0);
        pause();
        nav()->next();
        QCOMPARE(nav()->screenIndex(), 2);
        QCOMPARE(nav()->menuIndex(), 1);
        pause();
        nav()->next();
        QCOMPARE(nav()->screenIndex(), 3);
        pause();
        nav()->next(); // no item after the last
        QCOMPARE(nav()->screenIndex(), 3);
        nav()->previous();
        QCOMPARE(nav()->screenIndex(), 2);
        QCOMPARE(nav()->visitedScreens(), (QList<int> {0, 2, 3}));
    }

    void aMenuItemNamingNoScreenLeavesTheScreen()
    {
        _h->writeCourse(screenXml("1") + screenXml("2"), {"1", "9", "2"});
        QVERIFY(_h->start());
        pause();
        nav()->next();
        QCOMPARE(nav()->screenIndex(), 0);
        QCOMPARE(nav()->mainScreenID(), QStringLiteral("1"));
    }

    void progress_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("progress");
        QTest::newRow("first of 21") << 0 << "5%";
        QTest::newRow("second") << 1 << "10%";
        QTest::newRow("sub-screen of the second") << 2 << "10%";
        QTest::newRow("last") << 21 << "100%";
    }
    void progress()
    {
        QFETCH(int, position);
        QFETCH(QString, progress);
        QStringList menu;
        QString screens = mainScreens(21, &menu);
        screens.insert(screens.indexOf(QLatin1String("<screen><screen_id>3<")), screenXml("201"));
        _h->writeCourse(screens, menu);
        QVERIFY(_h->start());
        nav()->setScreenIndex(position);
        QCOMPARE(nav()->screenIndex(), position);
        QCOMPARE(_h->room()->progressText(), progress);
    }

    void theCurrentPositionIsBuiltAgainOnlyOnReset()
    {
        _h->writeCourse(screenXml("1", {}, 7) + screenXml("2"), {"1", "2"});
        QVERIFY(_h->start());
        QCOMPARE(CountingScreen::made, 1);
        QPointer<room::Screen> first = nav()->currentScreen();
        nav()->setScreenIndex(0);
        QCOMPARE(CountingScreen::made, 1);
        QCOMPARE(nav()->currentScreen(), first.data());
        _h->room()
            ->find<platform::View>(QStringLiteral("RefreshBtn"))
            ->dispatchEvent(platform::MouseEvent(QLatin1String(platform::MouseEvent::MOUSE_DOWN)));
        QCOMPARE(CountingScreen::made, 2);
        QVERIFY(nav()->currentScreen() != first);
        pause();
        QCOMPARE(CountingScreen::inits, 1); // only the new one starts
    }

    void theStoredLocationOnlyMovesForward()
    {
        _h->writeCourse(screenXml("1") + screenXml("101") + screenXml("2") + screenXml("3"),
                        {"1", "2", "3"});
        QVERIFY(_h->start());
        QCOMPARE(SCORM::getNewLessonLocation(), QStringLiteral("1"));
        nav()->setScreenIndex(3);
        QCOMPARE(SCORM::getNewLessonLocation(), QStringLiteral("3"));
        QCOMPARE(SCORM::getLessonLocation(), 3);
        nav()->setScreenIndex(2);
        QCOMPARE(SCORM::getNewLessonLocation(), QStringLiteral("3"));
        QCOMPARE(SCORM::getLessonLocation(), 3);
    }

    void completion_data()
    {
        QTest::addColumn<QString>("finish");
        QTest::addColumn<int>("menuPosition");
        QTest::addColumn<bool>("complete");
        QTest::newRow("before the finish item") << "20" << 18 << false;
        QTest::newRow("the finish item") << "20" << 19 << true;
        QTest::newRow("after it") << "20" << 20 << true;
        QTest::newRow("finish 0: the first screen") << "0" << 0 << true;
        QTest::newRow("no finish: the first screen") << "" << 0 << true;
    }
    void completion()
    {
        QFETCH(QString, finish);
        QFETCH(int, menuPosition);
        QFETCH(bool, complete);
        QStringList menu;
        const QString screens = mainScreens(21, &menu);
        const QString scorm = finish.isEmpty()
            ? QStringLiteral("<scorm><course_name>No finish</course_name></scorm>")
            : QStringLiteral("<scorm><screen_scorm_finish>%1</screen_scorm_finish></scorm>")
                  .arg(finish);
        _h->writeCourse(screens, menu, scorm);
        QVERIFY(_h->start());
        auto *backend = new MemoryBackend;
        SCORM::initializeWith(std::unique_ptr<tracking::SCORMInterface>(backend));
        nav()->setScreenIndex(menuPosition == 0 ? 1 : menuPosition);
        nav()->setScreenIndex(menuPosition);
        pause();
        QCOMPARE(backend->status.has_value(), complete);
        QCOMPARE(_h->room()->moduleEnd()->isVisible(), complete);
        QCOMPARE(nav()->nextScreenButton()->isVisible(), !complete);
        QCOMPARE(nav()->canGoForward(), !complete);
        if (complete)
            QCOMPARE(*backend->status, QStringLiteral("passed"));
    }

    void theBackgroundStartsTheTemplate_data()
    {
        QTest::addColumn<QString>("background");
        QTest::addColumn<int>("startsAfter");
        QTest::newRow("no background: 300 ms") << "" << 300;
        QTest::newRow("a movie is no background: 300 ms")
            << "<Background>bg.swf</Background>" << 300;
        QTest::newRow("a picture: once it has faded in")
            << "<Background>bg.png</Background>" << 500;
        QTest::newRow("photos when there is no Background") << "<photos>bg.png</photos>" << 500;
    }
    void theBackgroundStartsTheTemplate()
    {
        QFETCH(QString, background);
        QFETCH(int, startsAfter);
        _h->writePicture(QStringLiteral("bg.png"));
        _h->writeCourse(screenXml("1", background, 7) + screenXml("2"), {"1", "2"});
        QVERIFY(_h->start());
        _h->advance(startsAfter - 40);
        QCOMPARE(CountingScreen::inits, 0);
        QVERIFY(!nav()->nextScreenButton()->isVisible());
        _h->advance(80);
        QCOMPARE(CountingScreen::inits, 1);
        QVERIFY(nav()->nextScreenButton()->isVisible());
        QVERIFY(nav()->canGoForward());
    }

    // A background that cannot be shown is a log line; the screen starts all the same.
    void aBackgroundThatCannotBeShownStillStartsTheTemplate_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << "missing.png";
        QTest::newRow("not a picture") << "notes.png";
        QTest::newRow("outside the course") << "../outside.png";
    }
    void aBackgroundThatCannotBeShownStillStartsTheTemplate()
    {
        QFETCH(QString, path);
        QFile notes(_h->courseDir() + QStringLiteral("/notes.png"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("plain text, not a picture");
        notes.close();
        _h->writeCourse(screenXml("1", QStringLiteral("<Background>%1</Background>").arg(path), 7)
                            + screenXml("2"),
                        {"1", "2"});
        QVERIFY(_h->start());
        _h->advance(1000);
        QCOMPARE(CountingScreen::inits, 1);
        QVERIFY(nav()->nextScreenButton()->isVisible());
        QVERIFY(!_h->takeLog().filter(path.section('/', -1)).isEmpty());
    }

    void aBackgroundStepOfAScreenLeftStartsNothing()
    {
        _h->writePicture(QStringLiteral("bg.png"));
        _h->writeCourse(screenXml("1", "<Background>bg.png</Background>", 7)
                            + screenXml("2", {}, 7),
                        {"1", "2"});
        QVERIFY(_h->start());
        _h->advance(100);
        nav()->setScreenIndex(1); // the first screen's fade has not finished
        _h->advance(1000);
        QCOMPARE(CountingScreen::made, 2);
        QCOMPARE(CountingScreen::inits, 1);
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("authoring");
        QTest::addColumn<int>("position");
        QTest::newRow("shift+right") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << false << 1;
        QTest::newRow("ctrl+right") << int(Qt::Key_Right) << int(Qt::ControlModifier) << false << 1;
        QTest::newRow("right alone") << int(Qt::Key_Right) << 0 << false << 0;
        QTest::newRow("shift+right in the authoring tool")
            << int(Qt::Key_Right) << int(Qt::ShiftModifier) << true << 0;
        QTest::newRow("shift+left goes back")
            << int(Qt::Key_Left) << int(Qt::ShiftModifier) << false << 0;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, authoring);
        QFETCH(int, position);
        _h->writeCourse(screenXml("1") + screenXml("2") + screenXml("3"), {"1", "2", "3"});
        QVERIFY(_h->start(authoring));
        pause();
        if (key == Qt::Key_Left) {
            nav()->setScreenIndex(1);
            pause();
        }
        nav()->nextScreenButton()->setVisible(false); // the keys work on hidden buttons too
        _h->key(key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(nav()->screenIndex(), position);
    }

    void theKeyboardReachesTheNextButtonFirst()
    {
        _h->writeCourse(screenXml("1") + screenXml("2"), {"1", "2"});
        QVERIFY(_h->start());
        pause();
        platform::View *next = nav()->nextScreenButton();
        QCOMPARE(next->accessibleName(), QLatin1String(room::ScreenNavigatorLayout::NEXT_NAME));
        const QList<platform::View *> order = _h->stage()->tabOrder();
        QVERIFY(order.size() > 2);
        QCOMPARE(order.first(), next); // the previous button is hidden, so not in the order
        _h->key(Qt::Key_Tab);
        QCOMPARE(_h->stage()->tabFocus(), next);
        _h->key(Qt::Key_Space);
        QCOMPARE(nav()->screenIndex(), 1);
    }

    void ctrlShiftDeleteClearsTheStoredPositionAndKeepsTheScreen()
    {
        _h->writeCourse(screenXml("1") + screenXml("2"), {"1", "2"});
        QVERIFY(_h->start());
        nav()->setScreenIndex(1);
        QCOMPARE(SCORM::getNewLessonLocation(), QStringLiteral("2"));
        _h->key(Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(SCORM::getNewLessonLocation().value_or(QString()), QString());
        QCOMPARE(SCORM::getLessonLocation(), 0);
        QCOMPARE(nav()->screenIndex(), 1);
        QVERIFY(nav()->currentScreen());
    }

    void jumps_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("position");
        QTest::newRow("a main screen") << "3" << 3;
        QTest::newRow("a sub-screen goes to its main screen") << "201" << 1;
        QTest::newRow("no such screen") << "9" << 0;
    }
    void jumps()
    {
        QFETCH(QString, target);
        QFETCH(int, position);
        _h->writeCourse(screenXml("1", "<Title>One</Title>") + screenXml("2") + screenXml("201")
                            + screenXml("3"),
                        {"1", "2", "3"});
        QVERIFY(_h->start());
        _h->takeLog();
        // A picture raises the jump; it bubbles up to the navigator.
        auto *picture = new platform::View(nav()->imageHolder());
        picture->dispatchEvent(
            common::ScreenEvent(QLatin1String(common::ScreenEvent::NAVIGATE_TO), target, true));
        QCOMPARE(nav()->screenIndex(), position);
        if (position == 0) {
            QVERIFY(nav()->titleField()->isVisible());
            QVERIFY(_h->takeLog().contains("> Screen > navigateToTarget > nonexistant TargetId 9"));
        }
    }

    void aTemplateLeavingUnloadsItsPlainLoader_data()
    {
        QTest::addColumn<QString>("maker");
        QTest::addColumn<QString>("children");
        QTest::addColumn<bool>("kept");
        QTest::newRow("elsewhere") << "Linux"
                                   << "<Flash>m.swf</Flash>" << false;
        QTest::newRow("iOS without Flash") << "iOS"
                                           << "" << false;
        QTest::newRow("iOS with Flash: kept for reuse") << "iOS"
                                                        << "<Flash>m.swf</Flash>" << true;
    }
    void aTemplateLeavingUnloadsItsPlainLoader()
    {
        QFETCH(QString, maker);
        QFETCH(QString, children);
        QFETCH(bool, kept);
        platform::RuntimeFacts facts = platform::RuntimeFacts::current();
        facts.manufacturer = maker;
        platform::RuntimeFacts::override(facts);
        const auto restore = qScopeGuard([] { platform::RuntimeFacts::clearOverride(); });
        _h->writePicture(QStringLiteral("bg.png"));
        _h->writeCourse(screenXml("1", children, 7) + screenXml("2"), {"1", "2"});
        QVERIFY(_h->start());
        pause();
        QVERIFY(CountingScreen::lastLoader);
        QTRY_COMPARE(CountingScreen::lastLoader->status(), platform::ContentLoader::Status::Ready);
        QPointer<room::Screen> screen = nav()->currentScreen();
        // Keep the loader alive past its template, to see what the template did with it.
        CountingScreen::lastLoader->setParent(nullptr);
        std::unique_ptr<platform::ContentLoader> loader(CountingScreen::lastLoader.data());
        loader->setParentItem(nullptr);
        nav()->setScreenIndex(1);
        QVERIFY(!screen || !screen->sn());
        QCOMPARE(loader->status() == platform::ContentLoader::Status::Ready, kept);
    }

    void aJumpFromASubScreenToItsMainScreenStartsItAgain()
    {
        _h->writeCourse(screenXml("1") + screenXml("2", "<Title>Two</Title>", 7)
                            + screenXml("201", "<Title>Step</Title>"),
                        {"1", "2"});
        QVERIFY(_h->start());
        nav()->setScreenIndex(1);
        nav()->setScreenIndex(2); // the template steps on to its sub-screen
        QCOMPARE(CountingScreen::made, 1);
        nav()->currentScreen()->navigateToTarget(QStringLiteral("2"));
        QCOMPARE(nav()->screenIndex(), 1);
        QCOMPARE(CountingScreen::made, 2); // built again: the template starts from its beginning
        QCOMPARE(nav()->titleField()->text(), QStringLiteral("Two"));
        // A jump to the screen shown changes nothing, and leaves its text in sight.
        nav()->currentScreen()->navigateToTarget(QStringLiteral("2"));
        QCOMPARE(CountingScreen::made, 2);
        QVERIFY(nav()->titleField()->isVisible());
    }

    void aMainScreenIsAnnouncedToTheMenuAndTheHost()
    {
        _h->writeCourse(screenXml("1") + screenXml("2") + screenXml("3"), {"1", "2", "3"});
        QList<int> changes;
        QStringList selected;
        _h->stage()->addEventListener(QLatin1String(common::MenuEvent::CHANGE),
                                      [&](platform::Event &event) {
                                          changes << static_cast<common::MenuEvent &>(event).index;
                                      });
        QVERIFY(_h->start());
        _h->room()->addEventListener(QLatin1String(common::ScreenEvent::SCREEN_SELECTED),
                                     [&](platform::Event &event) {
                                         selected << static_cast<common::ScreenEvent &>(event).id;
                                     });
        nav()->setScreenIndex(1);
        nav()->setScreenIndex(2, true); // from the menu: it is not told again
        QCOMPARE(changes, (QList<int> {0, 1}));
        QCOMPARE(selected, (QStringList {"2", "3"}));
    }

    void templates_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("frameRate");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("absent") << ""
                                << "Screen" << 30.0 << "";
        QTest::newRow("0") << "0"
                           << "Screen" << 30.0 << "";
        QTest::newRow("15") << "15"
                            << "Screen" << 30.0 << "";
        QTest::newRow("a word") << "book"
                                << "Screen" << 30.0 << "";
        QTest::newRow("registered") << "7"
                                    << "BookScreen" << 30.0 << "";
        // Every other number names a template that this test does not build.
        const QStringList names
            = {"QuizScreen",    "Blocks3DScreen", "FolderScreen", "Loader_animation",
               "Loader_3",      "Loader_2",       "BookScreen",   "Blocks3D_V2_Screen",
               "MultiButton",   "MultiButton2",   "MultiButton3", "MultiContent",
               "ImagesNoFlash", "SortableList"};
        for (int number = 1; number <= 14; ++number) {
            if (number == ScreenNavigator::BOOK)
                continue;
            const QString &name = names.at(number - 1);
            const double rate = number == ScreenNavigator::FALLING_BLOCKS ? 50.0
                : number == 8                                             ? 60.0
                                                                          : 30.0;
            QTest::addRow("not built: %d", number)
                << QString::number(number) << "Screen" << rate
                << QStringLiteral("> ScreenNavigator > createTemplate > template %1 (%2) is not "
                                  "available; the plain screen shows the screen")
                       .arg(number)
                       .arg(name);
        }
    }
    void templates()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(double, frameRate);
        QFETCH(QString, logLine);
        const QString tag
            = number.isEmpty() ? QString() : QStringLiteral("<Template>%1</Template>").arg(number);
        _h->writeCourse(screenXml("1", tag + "<Title>Shown</Title>"), {"1"});
        QVERIFY(_h->start());
        QCOMPARE(nav()->currentScreen()->describe().value("name").toString(), name);
        // A plain screen in place of a movie or step template still lays out its title.
        if (name == u"Screen") {
            QVERIFY(nav()->titleField()->isVisible());
            QCOMPARE(nav()->titleField()->text(), QStringLiteral("Shown"));
        }
        QCOMPARE(platform::Clock::instance().frameRate(), frameRate);
        const QStringList notAvailable = _h->takeLog().filter("is not available");
        QCOMPARE(notAvailable.size(), logLine.isEmpty() ? 0 : 1);
        if (!logLine.isEmpty())
            QVERIFY2(notAvailable.first().contains(logLine), qPrintable(notAvailable.first()));
    }

    void theScreenOffsetMovesTheLayerNotTheButtons()
    {
        _h->writeCourse(screenXml("1", "<x>5</x><y>5</y>")
                                .replace("<screen_id>1</screen_id>",
                                         "<screen_id x=\"100\" y=\"40\">1</screen_id>")
                            + screenXml("2", "<x>30</x><y>-20</y>"),
                        {"1", "2"});
        QVERIFY(_h->start());
        platform::View *next = nav()->nextScreenButton();
        platform::View *prev = nav()->prevScreenButton();
        const QPointF scenePlace(1070 - next->width() - 50, 650 - next->height() - 30);
        QCOMPARE(nav()->position(), QPointF(100, 40));
        QCOMPARE(next->mapToItem(_h->room(), QPointF(0, 0)), scenePlace);
        QCOMPARE(prev->y(), next->y());
        QCOMPARE(next->x() - prev->x(), nav()->navigationButtonsGap());
        nav()->setScreenIndex(1);
        QCOMPARE(nav()->position(), QPointF(30, -20));
        QCOMPARE(next->mapToItem(_h->room(), QPointF(0, 0)), scenePlace);
    }

    void sectionTitles_data()
    {
        QTest::addColumn<QString>("children");
        QTest::addColumn<QString>("section");
        QTest::newRow("Section") << "<Section>Basics</Section><Section_Title>Old</Section_Title>"
                                 << "Basics";
        QTest::newRow("Section_Title") << "<Section_Title>Old</Section_Title>"
                                       << "Old";
    }
    void sectionTitles()
    {
        QFETCH(QString, children);
        QFETCH(QString, section);
        _h->writeCourse(screenXml("1", children), {"1"});
        QVERIFY(_h->start());
        QCOMPARE(_h->room()->sectionTitle()->title(), section);
    }

    // Each new section name sends the banner out of the scene to the left at once, and it springs
    // back over 1.5 s; the same name again leaves it alone, and no name leaves it hidden.
    void theBannerSpringsBackForEachNewSection()
    {
        _h->writeCourse(screenXml("1", "<Section>Basics</Section>")
                            + screenXml("2", "<Section>Basics</Section>")
                            + screenXml("3", "<Section>In practice</Section>") + screenXml("4"),
                        {"1", "2", "3", "4"});
        QVERIFY(_h->start());
        room::SectionTitle *banner = _h->room()->sectionTitle();
        _h->advance(1600);
        QVERIFY(banner->isVisible());
        const qreal home = banner->x();
        QVERIFY(home > -banner->width() - 1);

        nav()->setScreenIndex(1);
        QCOMPARE(banner->x(), home);
        nav()->setScreenIndex(2);
        QCOMPARE(banner->x(), -banner->width() - 1);
        QVERIFY(banner->isVisible());
        QCOMPARE(banner->titleField()->text(), QStringLiteral("In practice"));
        _h->advance(700);
        QVERIFY(banner->x() > -banner->width() - 1);
        _h->advance(900);
        QCOMPARE(banner->x(), home);

        nav()->setScreenIndex(3);
        QVERIFY(!banner->isVisible());
        QCOMPARE(banner->titleField()->text(), QString());
    }

    // A template that took the next button's handler away and never gave it back leaves the
    // button working for the screens after it.
    void theNextButtonWorksAgainAfterATemplateTookItsHandler()
    {
        _h->writeCourse(screenXml("1") + screenXml("2") + screenXml("3"), {"1", "2", "3"});
        QVERIFY(_h->start());
        pause();
        nav()->detachNavigationClickHandler();
        nav()->setScreenIndex(1);
        pause();
        nav()->nextScreenButton()->dispatchEvent(
            platform::MouseEvent(QLatin1String(platform::MouseEvent::CLICK)));
        QCOMPARE(nav()->screenIndex(), 2);
    }

    void theNextButtonOnlyOffersWhatComesAfter()
    {
        _h->writeCourse(screenXml("1") + screenXml("2") + screenXml("201"), {"1", "2"});
        QVERIFY(_h->start());
        pause();
        QVERIFY(nav()->canGoForward());
        // Clicking withdraws the button at once.
        nav()->nextScreenButton()->dispatchEvent(
            platform::MouseEvent(QLatin1String(platform::MouseEvent::CLICK)));
        QCOMPARE(nav()->screenIndex(), 1);
        QVERIFY(!nav()->nextScreenButton()->isVisible());
        pause();
        // The last main screen offers no next button, even with a sub-screen after it.
        QVERIFY(!nav()->canGoForward());
        QVERIFY(!nav()->nextScreenButton()->isVisible());
        QVERIFY(!nav()->prevScreenButton()->isVisible()); // nobody offers it
    }
};

QTEST_MAIN(TestNavigation)
#include "tst_navigator.moc"
