#include "TemplateFixture.h"

#include "common/events/ScreenEvent.h"
#include "media/LoaderImage.h"
#include "media/SecureLoader.h"
#include "platform/ContentLoader.h"
#include "platform/MovieClip.h"
#include "platform/RuntimeFacts.h"
#include "platform/Stage.h"
#include "room/ContentWrapper.h"
#include "room/Room.h"
#include "room/ScreenNavigator.h"
#include "room/ScreenNavigatorLayout.h"
#include "room/TemplateRegistry.h"
#include "templates/Loader_2.h"
#include "templates/Loader_3.h"
#include "templates/Loader_animation.h"
#include "templates/StepScreen.h"
#include "templates/registerTemplates.h"

#include <QScopeGuard>
#include <QTest>

using room::ScreenNavigator;
using templates::StepScreen;

// The self-stepping picture and animation templates: Loader_animation (4), Loader_3 (5) and
// Loader_2 (6), with ImagesNoFlash (13) where they share a behaviour.
class TestStepTemplates : public QObject
{
    Q_OBJECT

    std::unique_ptr<RoomHarness> _h;

    ScreenNavigator *nav() const { return _h->navigator(); }
    StepScreen *screen() const { return qobject_cast<StepScreen *>(nav()->currentScreen()); }
    template<typename T>
    T *as() const
    {
        return qobject_cast<T *>(nav()->currentScreen());
    }
    QString shownTitle() const
    {
        return nav()->titleField()->isVisible() ? nav()->titleField()->text() : QString();
    }
    bool nextShown() const { return screen() && screen()->next()->isVisible(); }
    bool forwardShown() const { return nav()->nextScreenButton()->isVisible(); }
    void pressNext() { click(screen()->next()); }
    // The screen's background step is over: the template starts.
    void start()
    {
        QVERIFY(_h->start());
        _h->advance(ScreenNavigator::DELAY_MS + 10);
        QVERIFY(screen());
    }

    // Main screen 1 of a template with these children, sub-screens 101, 102, ... with theirs,
    // then main screen 2.
    void writeCourse(int templateNumber, const QString &main, const QStringList &subs = {})
    {
        QString screens = screenXml("1", "<Title>Main</Title>" + main, templateNumber);
        for (int i = 0; i < subs.size(); ++i)
            screens += screenXml(QStringLiteral("10%1").arg(i + 1),
                                 QStringLiteral("<Title>Step %1</Title>").arg(i + 1) + subs.at(i));
        screens += screenXml("2", "<Title>Two</Title>");
        _h->writeCourse(screens, {"1", "2"});
    }

private Q_SLOTS:
    void initTestCase() { templates::registerTemplates(); }
    void init()
    {
        _h = std::make_unique<RoomHarness>();
        copyFixture(*_h, QStringLiteral("ok-step-movies"), QStringLiteral("movies"));
        copyFixture(*_h, QStringLiteral("broken-step-movies"), QStringLiteral("broken"));
        for (const char *name : {"main", "one", "two", "three", "four"})
            _h->writePicture(QStringLiteral("pics/%1.png").arg(QLatin1String(name)), {60, 40});
    }
    void cleanup() { _h.reset(); }

    void theyAreRegisteredWithTheirLayouts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("layoutClass");
        QTest::addColumn<bool>("inTabOrder");
        QTest::newRow("4") << "Loader_animation"
                           << "templates::Loader_animationLayout" << true;
        QTest::newRow("5") << "Loader_3"
                           << "templates::Loader_3Layout" << false;
        QTest::newRow("6") << "Loader_2"
                           << "templates::Loader_2Layout" << true;
    }
    void theyAreRegisteredWithTheirLayouts()
    {
        QFETCH(QString, name);
        QFETCH(QString, layoutClass);
        QFETCH(bool, inTabOrder);
        std::unique_ptr<room::Screen> made(room::TemplateRegistry::create(name));
        QVERIFY(made);
        QVERIFY(made->inherits(layoutClass.toLatin1().constData()));
        platform::View *next = static_cast<StepScreen *>(made.get())->next();
        QVERIFY(next);
        QVERIFY(!next->accessibleDescription().isEmpty());
        if (inTabOrder)
            QVERIFY(next->tabIndex() > room::ScreenNavigatorLayout::NEXT_TAB_INDEX);
        else
            QCOMPARE(next->tabIndex(), -1);
    }

    void theAnimationStepsFromLabelToLabel()
    {
        writeCourse(4, "<Flash x=\"30\" y=\"40\">movies/anim_steps.swf</Flash>",
                    {"<img>pics/one.png</img>", ""});
        start();
        auto *screen = as<templates::Loader_animation>();
        QVERIFY(screen);
        platform::MovieClip *movie = screen->mainMovie();
        QVERIFY(movie);
        QCOMPARE(screen->loader()->position(), QPointF(30, 40));
        // The movie learns the course folder's path and is initialised before it starts.
        QCOMPARE(movie->readProperty("pathPrefix").toString(), _h->room()->absoluteCoursePath());
        QCOMPARE(movie->readProperty("initCount").toInt(), 1);
        QCOMPARE(nav()->screenIndex(), 0);

        QVERIFY(ticksUntil(*_h, [&] { return shownTitle() == u"Main"; }) > 0);
        QCOMPARE(movie->currentFrame(), 10);
        QVERIFY(nextShown());
        QVERIFY(!forwardShown());

        pressNext();
        QCOMPARE(nav()->screenIndex(), 1);
        QVERIFY(shownTitle().isEmpty());
        QVERIFY(!nextShown());
        // On the way to step1 the sub-screen's picture goes into the holder, at its bounds.
        QVERIFY(ticksUntil(*_h, [&] { return shownTitle() == u"Step 1"; }) > 0);
        QCOMPARE(movie->currentFrame(), 20);
        auto *holder = movie->childByName(QStringLiteral("imageHolder"));
        QCOMPARE(holder->childItems().size(), 2); // its placeholder and the picture
        auto *picture = qobject_cast<platform::ContentLoader *>(holder->childItems().last());
        QVERIFY(picture);
        QCOMPARE(picture->status(), platform::ContentLoader::Status::Ready);
        QCOMPARE(picture->position(), QPointF(6, 4));
        QVERIFY(nextShown());

        pressNext();
        QVERIFY(ticksUntil(*_h, [&] { return shownTitle() == u"Step 2"; }) > 0);
        QCOMPARE(movie->currentFrame(), 30);
        QVERIFY(!nextShown());
        QVERIFY(forwardShown());
        QCOMPARE(nav()->screenIndex(), 2);
        const QVariantMap state = screen->describe();
        QCOMPARE(state.value("step").toInt(), 2);
        QCOMPARE(state.value("steps").toInt(), 3);
        QCOMPARE(state.value("frame").toInt(), 30);
        QCOMPARE(state.value("labels").toStringList(),
                 QStringList({"step0", "show1", "step1", "step2"}));
    }

    // On iOS the main movie is kept for the run. Left while it plays on to a step, it leads the
    // room nowhere, and the screen's next visit plays it again from frame 1 to step0.
    void aKeptMovieStartsAgainOnTheNextVisit()
    {
        platform::RuntimeFacts facts = platform::RuntimeFacts::current();
        facts.os = QStringLiteral("iPhone OS 16");
        facts.manufacturer = QStringLiteral("Adobe iOS");
        platform::RuntimeFacts::override(facts);
        const auto restore = qScopeGuard([] { platform::RuntimeFacts::clearOverride(); });
        writeCourse(4, "<Flash>movies/anim_steps.swf</Flash>", {"", ""});
        start();
        const QPointer<platform::MovieClip> movie = screen()->mainMovie();
        QVERIFY(ticksUntil(*_h, [&] { return nextShown(); }) > 0);
        pressNext();
        tick(*_h, 2);
        QVERIFY(movie->isPlaying());
        nav()->next();
        _h->advance(ScreenNavigator::DELAY_MS + 10);
        QCOMPARE(nav()->mainScreenID(), QStringLiteral("2"));
        QVERIFY(movie); // kept
        movie->play();
        tick(*_h, 40);
        QCOMPARE(nav()->mainScreenID(), QStringLiteral("2"));
        QCOMPARE(shownTitle(), QStringLiteral("Two"));

        nav()->previous();
        _h->advance(ScreenNavigator::DELAY_MS + 10);
        QCOMPARE(screen()->mainMovie(), movie.data());
        QVERIFY(ticksUntil(*_h, [&] { return nextShown(); }) > 0);
        QCOMPARE(movie->currentFrame(), 10);
        QCOMPARE(screen()->index(), 0);
        QCOMPARE(shownTitle(), QStringLiteral("Main"));
    }

    void aScreenWithoutSubScreensOffersTheForwardButtonOnly_data()
    {
        QTest::addColumn<int>("templateNumber");
        QTest::addColumn<QString>("main");
        QTest::newRow("4, a picture") << 4 << "<Image>pics/main.png</Image>";
        QTest::newRow("4, a movie to step0") << 4 << "<Flash>movies/anim_steps.swf</Flash>";
        QTest::newRow("4, a movie to its end") << 4 << "<Flash>broken/no_labels.swf</Flash>";
        QTest::newRow("5, a picture") << 5 << "<Image>pics/main.png</Image>";
        QTest::newRow("6, a picture") << 6 << "<Image>pics/main.png</Image>";
        QTest::newRow("6, a movie to step0") << 6 << "<Flash>movies/cascade.swf</Flash>";
        QTest::newRow("13") << 13 << "";
    }
    void aScreenWithoutSubScreensOffersTheForwardButtonOnly()
    {
        QFETCH(int, templateNumber);
        QFETCH(QString, main);
        writeCourse(templateNumber, main);
        start();
        bool nextEverShown = nextShown();
        const int ticks = ticksUntil(*_h, [&] {
            nextEverShown = nextEverShown || nextShown();
            return forwardShown();
        });
        QVERIFY(ticks >= 0);
        QVERIFY(!nextEverShown);
        QCOMPARE(shownTitle(), QStringLiteral("Main"));
        QCOMPARE(screen()->index(), 0);
    }

    void aMovieWithoutStep1PlaysToItsLastFrame()
    {
        writeCourse(4, "<Flash>movies/anim_short.swf</Flash>", {""});
        start();
        QVERIFY(ticksUntil(*_h, [&] { return nextShown(); }) > 0);
        platform::MovieClip *movie = screen()->mainMovie();
        QCOMPARE(movie->currentFrame(), 5);
        pressNext();
        QVERIFY(ticksUntil(*_h, [&] { return shownTitle() == u"Step 1"; }) > 0);
        QCOMPARE(movie->currentFrame(), movie->totalFrames());
        QVERIFY(!movie->isPlaying());
        QVERIFY(forwardShown());
    }

    void nextShowsWhileTheMovieStandsStillBeforeItsLabel()
    {
        writeCourse(4, "<Flash>movies/anim_early.swf</Flash>", {"", ""});
        start();
        QVERIFY(ticksUntil(*_h, [&] { return nextShown(); }) > 0);
        pressNext();
        platform::MovieClip *movie = screen()->mainMovie();
        QVERIFY(ticksUntil(*_h, [&] { return nextShown(); }) > 0);
        QCOMPARE(movie->currentFrame(), 15);
        QVERIFY(screen()->isNextArmed());
        QVERIFY(shownTitle().isEmpty()); // step 1 is not there yet
        movie->play();
        tick(*_h);
        QVERIFY(!nextShown());
        QVERIFY(!screen()->isNextArmed());
        QVERIFY(ticksUntil(*_h, [&] { return shownTitle() == u"Step 1"; }) > 0);
        QCOMPARE(movie->currentFrame(), 30);
    }

    void theAnimationJumpsToAStepByScreenId()
    {
        writeCourse(4, "<Flash>movies/anim_steps.swf</Flash>", {"", ""});
        start();
        QVERIFY(ticksUntil(*_h, [&] { return nextShown(); }) > 0);
        auto *screen = as<templates::Loader_animation>();

        // An ID no screen has changes nothing.
        _h->takeLog();
        nav()->dispatchEvent(common::ScreenEvent(QLatin1String(common::ScreenEvent::NAVIGATE_TO),
                                                 QStringLiteral("nowhere")));
        QCOMPARE(screen->index(), 0);
        QCOMPARE(shownTitle(), QStringLiteral("Main"));
        QVERIFY(_h->takeLog().join('\n').contains("nonexistant TargetId nowhere"));

        nav()->dispatchEvent(common::ScreenEvent(QLatin1String(common::ScreenEvent::NAVIGATE_TO),
                                                 QStringLiteral("102")));
        QCOMPARE(screen->index(), 2);
        QCOMPARE(nav()->screenIndex(), 2);
        QCOMPARE(screen->mainMovie()->currentFrame(), 30);
        QVERIFY(!screen->mainMovie()->isPlaying());
        QCOMPARE(shownTitle(), QStringLiteral("Step 2"));
        QVERIFY(forwardShown());
        QVERIFY(!nextShown());

        // Another main screen's ID leaves this one.
        nav()->dispatchEvent(common::ScreenEvent(QLatin1String(common::ScreenEvent::NAVIGATE_TO),
                                                 QStringLiteral("2")));
        QCOMPARE(nav()->mainScreenID(), QStringLiteral("2"));
    }

    void theCascadeOfLoader_2()
    {
        QStringList subs;
        const char *pictures[] = {"one", "two", "three", "four"};
        for (int i = 0; i < 4; ++i)
            subs << QStringLiteral("<Image>pics/%1.png</Image><x>%2</x><y>%3</y>")
                        .arg(QLatin1String(pictures[i]))
                        .arg(300 + i)
                        .arg(200 + i);
        writeCourse(6, "<Image x=\"500\" y=\"100\">pics/main.png</Image>", subs);
        start();
        QCOMPARE(screen()->loader()->position(), QPointF(500, 100));
        QVERIFY(nextShown());
        for (int press = 1; press <= 4; ++press) {
            pressNext();
            QCOMPARE(screen()->index(), press);
            QCOMPARE(nav()->screenIndex(), press);
            QCOMPARE(shownTitle(), QStringLiteral("Step %1").arg(press));
            media::LoaderImage *shown = screen()->loaderData().at(press).image;
            QCOMPARE(shown->parentItem(), screen());
            QCOMPARE(shown->opacity(), 0.0); // it fades in
            _h->advance(600);
            QCOMPARE(shown->opacity(), 1.0);
        }
        const auto &steps = screen()->loaderData();
        QCOMPARE(steps.at(1).image->position(), QPointF(20, 20));
        QCOMPARE(steps.at(2).image->position(), QPointF(40, 40));
        QCOMPARE(steps.at(3).image->position(), QPointF(60, 60));
        QCOMPARE(steps.at(4).image->position(), QPointF(303, 203));
        QVERIFY(!nextShown());
        QVERIFY(forwardShown());

        // Leaving the screen takes the pictures with it.
        const QPointer<media::LoaderImage> last = steps.at(4).image;
        nav()->next();
        _h->settle();
        QVERIFY(!last || !last->parentItem());
    }

    void theMainMovieOfLoader_2PlaysOnceToStep0()
    {
        writeCourse(6, "<Flash>movies/cascade.swf</Flash>", {"<Image>pics/one.png</Image>"});
        start();
        QVERIFY(shownTitle().isEmpty());
        QVERIFY(ticksUntil(*_h, [&] { return nextShown(); }) > 0);
        QCOMPARE(screen()->mainMovie()->currentFrame(), 8);
        QCOMPARE(shownTitle(), QStringLiteral("Main"));
    }

    void theSlideOfLoader_3AtStep1()
    {
        writeCourse(5, "<Image x=\"500\" y=\"100\">pics/main.png</Image>",
                    {"<Image>pics/one.png</Image><x>400</x><y>150</y>", ""});
        start();
        QVERIFY(screen()->loader());
        QCOMPARE(screen()->loader()->position(), QPointF(500, 100));
        QCOMPARE(shownTitle(), QStringLiteral("Main"));
        pressNext();
        media::LoaderImage *picture = screen()->loaderData().at(1).image;
        QCOMPARE(picture->position(), templates::Loader_3::ENTRY);
        QCOMPARE(nav()->screenIndex(), 1); // followed as a number
        QCOMPARE(shownTitle(), QStringLiteral("Step 1"));
        _h->advance(600);
        QCOMPARE(picture->position(), QPointF(400, 150));
        QCOMPARE(screen()->loader()->position(), templates::Loader_3::EXIT);
        // A text step moves no picture.
        pressNext();
        _h->advance(600);
        QCOMPARE(picture->position(), QPointF(400, 150));
        QCOMPARE(shownTitle(), QStringLiteral("Step 2"));
        QVERIFY(forwardShown());
    }

    void anEmptyImageWithAFlashPictureGivesATextStep_data()
    {
        QTest::addColumn<int>("templateNumber");
        QTest::newRow("5") << 5;
        QTest::newRow("6") << 6;
    }
    void anEmptyImageWithAFlashPictureGivesATextStep()
    {
        QFETCH(int, templateNumber);
        writeCourse(templateNumber, "<Image>pics/main.png</Image>",
                    {"<Image></Image><Flash>pics/one.png</Flash>", "<img>pics/two.png</img>"});
        start();
        QCOMPARE(screen()->describe().value("kinds").toStringList(),
                 QStringList({"text", "text", "image"}));
        pressNext();
        QCOMPARE(shownTitle(), QStringLiteral("Step 1"));
        QVERIFY(nextShown());
    }

    void theNextButtonFollowsTheWindowWhereTheTemplateSaysSo_data()
    {
        QTest::addColumn<int>("templateNumber");
        QTest::addColumn<bool>("follows");
        QTest::newRow("4") << 4 << false;
        QTest::newRow("5") << 5 << true;
        QTest::newRow("6") << 6 << true;
    }
    void theNextButtonFollowsTheWindowWhereTheTemplateSaysSo()
    {
        QFETCH(int, templateNumber);
        QFETCH(bool, follows);
        writeCourse(templateNumber, "<Image>pics/main.png</Image>", {""});
        start();
        QVERIFY(nextShown());
        const QPointF before = screen()->next()->position();
        QCOMPARE(before, nav()->nextScreenButton()->position());
        nav()->paddingRight += 40;
        _h->stage()->dispatchEvent(platform::Event(QLatin1String(platform::Stage::RESIZE)));
        QCOMPARE(nav()->nextScreenButton()->x(), before.x() - 40);
        QCOMPARE(screen()->next()->position(),
                 follows ? nav()->nextScreenButton()->position() : before);
    }

    void aMainPictureThatFailsStillPresentsStep0_data()
    {
        QTest::addColumn<int>("templateNumber");
        QTest::addColumn<QString>("main");
        QTest::newRow("4, missing") << 4 << "<Flash>movies/missing.swf</Flash>";
        QTest::newRow("4, no QML") << 4 << "<Flash>broken/not_qml.swf</Flash>";
        QTest::newRow("5, missing") << 5 << "<Image>pics/missing.png</Image>";
        QTest::newRow("6, missing") << 6 << "<Image>pics/missing.png</Image>";
    }
    void aMainPictureThatFailsStillPresentsStep0()
    {
        QFETCH(int, templateNumber);
        QFETCH(QString, main);
        QFile broken(_h->courseDir() + "/broken/not_qml.qml");
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("MovieClip {");
        broken.close();
        writeCourse(templateNumber, main, {""});
        _h->takeLog();
        start();
        tick(*_h, 20);
        // Step 0 shows its text without the picture, and the steps go on to the forward button.
        QCOMPARE(screen()->index(), 0);
        QCOMPARE(shownTitle(), QStringLiteral("Main"));
        QVERIFY(nextShown());
        QVERIFY(!forwardShown());
        QVERIFY(!_h->takeLog().filter(main.section('/', 1).section('.', 0, 0)).isEmpty());
        pressNext();
        tick(*_h, 30);
        QCOMPARE(screen()->index(), 1);
        QVERIFY(!nextShown());
        QVERIFY(forwardShown());
    }
};

QTEST_MAIN(TestStepTemplates)
#include "tst_steptemplates.moc"
