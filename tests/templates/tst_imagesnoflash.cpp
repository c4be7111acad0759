#include "RoomHarness.h"

#include "platform/ContentLoader.h"
#include "platform/MouseEvent.h"
#include "room/ContentWrapper.h"
#include "room/Room.h"
#include "room/ScreenNavigator.h"
#include "room/ScreenNavigatorLayout.h"
#include "room/TemplateRegistry.h"
#include "templates/ImagesNoFlash.h"
#include "templates/ImagesNoFlashLayout.h"
#include "templates/registerTemplates.h"

#include <QFile>
#include <QTest>

using room::ScreenNavigator;
using templates::ImagesNoFlash;

// Template 13: the navigator paced through a main screen and its sub-screens.
class TestImagesNoFlash : public QObject
{
    Q_OBJECT

    std::unique_ptr<RoomHarness> _h;

    ScreenNavigator *nav() const { return _h->navigator(); }
    ImagesNoFlash *screen() const { return qobject_cast<ImagesNoFlash *>(nav()->currentScreen()); }
    QString title() const { return nav()->titleField()->text(); }
    void clickNext() const
    {
        screen()->next()->dispatchEvent(
            platform::MouseEvent(QLatin1String(platform::MouseEvent::CLICK)));
    }
    // Main screen 1 of template 13 with `subs` sub-screens, then main screen 2.
    void writeSteps(int subs, const QString &mainChildren = {})
    {
        QString screens = screenXml("1", "<Title>Main</Title>" + mainChildren, 13);
        for (int i = 1; i <= subs; ++i)
            screens += screenXml(QStringLiteral("10%1").arg(i),
                                 QStringLiteral("<Title>Step %1</Title>").arg(i));
        screens += screenXml("2", "<Title>Two</Title>");
        _h->writeCourse(screens, {"1", "2"});
    }

private Q_SLOTS:
    void initTestCase() { templates::registerTemplates(); }
    void init() { _h = std::make_unique<RoomHarness>(); }
    void cleanup() { _h.reset(); }

    void itIsRegisteredWithItsLayout()
    {
        QVERIFY(room::TemplateRegistry::contains(QStringLiteral("ImagesNoFlash")));
        std::unique_ptr<room::Screen> made(
            room::TemplateRegistry::create(QStringLiteral("ImagesNoFlash")));
        QVERIFY(qobject_cast<templates::ImagesNoFlashLayout *>(made.get()));
        auto *next = static_cast<ImagesNoFlash *>(made.get())->next();
        QVERIFY(next);
        QCOMPARE(next->accessibleDescription(),
                 QLatin1String(templates::ImagesNoFlashLayout::NEXT_DESCRIPTION));
        // After the navigator's own buttons.
        QVERIFY(next->tabIndex() > room::ScreenNavigatorLayout::NEXT_TAB_INDEX);
    }

    void itStepsThroughTheSubScreens()
    {
        writeSteps(2);
        QVERIFY(_h->start());
        QVERIFY(screen());
        QCOMPARE(screen()->index(), -1); // it starts once the background is in place
        _h->advance(ScreenNavigator::DELAY_MS + 10);
        QCOMPARE(screen()->index(), 0);
        QCOMPARE(screen()->loaderData().size(), 3);
        QCOMPARE(title(), QStringLiteral("Main"));
        QVERIFY(screen()->next()->isVisible());
        QCOMPARE(screen()->next()->position(), nav()->nextScreenButton()->position());
        QVERIFY(!nav()->nextScreenButton()->isVisible());

        clickNext();
        QCOMPARE(screen()->index(), 1);
        QCOMPARE(nav()->screenIndex(), 1);
        QCOMPARE(title(), QStringLiteral("Step 1"));
        QCOMPARE(nav()->mainScreenIndex(), 0); // the same main screen: no rebuild
        QVERIFY(screen()->next()->isVisible());

        clickNext();
        QCOMPARE(screen()->index(), 2);
        QCOMPARE(title(), QStringLiteral("Step 2"));
        QVERIFY(!screen()->next()->isVisible());
        QVERIFY(nav()->nextScreenButton()->isVisible());
        QVERIFY(nav()->canGoForward());
        QCOMPARE(nav()->currentScreen()->describe().value("step").toInt(), 2);

        clickNext(); // disarmed: nothing more
        QCOMPARE(screen()->index(), 2);
        QCOMPARE(nav()->screenIndex(), 2);
    }

    void aScreenWithoutSubScreensOffersTheForwardButtonAtOnce()
    {
        writeSteps(0);
        QVERIFY(_h->start());
        _h->advance(ScreenNavigator::DELAY_MS + 10);
        QVERIFY(!screen()->next()->isVisible());
        QVERIFY(nav()->nextScreenButton()->isVisible());
        QCOMPARE(title(), QStringLiteral("Main"));
    }

    void theForwardButtonLeavesTheMainScreenAfterTheLastStep()
    {
        writeSteps(1);
        QVERIFY(_h->start());
        _h->advance(ScreenNavigator::DELAY_MS + 10);
        clickNext();
        nav()->nextScreenButton()->dispatchEvent(
            platform::MouseEvent(QLatin1String(platform::MouseEvent::CLICK)));
        QCOMPARE(nav()->screenIndex(), 2);
        QCOMPARE(title(), QStringLiteral("Two"));
    }

    void eachStepShowsItsOwnPictures()
    {
        _h->writePicture(QStringLiteral("main.png"));
        _h->writePicture(QStringLiteral("one.png"));
        writeSteps(1, "<Image x=\"500\" y=\"120\">main.png</Image>");
        // The sub-screen gets a picture of its own.
        QString course;
        {
            QFile file(_h->courseDir() + QStringLiteral("/xml/information.xml"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            course = QString::fromUtf8(file.readAll());
        }
        course.replace(
            QStringLiteral("<Title>Step 1</Title>"),
            QStringLiteral("<Title>Step 1</Title><Image x=\"10\" y=\"20\">one.png</Image>"));
        {
            QFile file(_h->courseDir() + QStringLiteral("/xml/information.xml"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(course.toUtf8());
        }
        QVERIFY(_h->start());
        _h->advance(ScreenNavigator::DELAY_MS + 10);
        QCOMPARE(nav()->imageHolder()->childItems().size(), 1);
        QCOMPARE(nav()->imageHolder()->childItems().first()->position(), QPointF(500, 120));
        clickNext();
        _h->settle();
        QCOMPARE(nav()->imageHolder()->childItems().size(), 1);
        QCOMPARE(nav()->imageHolder()->childItems().first()->position(), QPointF(10, 20));
        QVERIFY(nav()->imageHolder()->isVisible());
    }

    void itNeverLoadsAMovie()
    {
        writeSteps(1, "<Flash>movies/any.swf</Flash>");
        QVERIFY(_h->start());
        _h->advance(ScreenNavigator::DELAY_MS + 10);
        QVERIFY(screen()->loader());
        QCOMPARE(screen()->loader()->status(), platform::ContentLoader::Status::Empty);
        QCOMPARE(screen()->index(), 0);
        QVERIFY(screen()->next()->isVisible());
    }
};

QTEST_MAIN(TestImagesNoFlash)
#include "tst_imagesnoflash.moc"
