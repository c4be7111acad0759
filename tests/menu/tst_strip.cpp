#include "menufixture.h"

#include "menu/CategoriesMenu.h"
#include "menu/MainApplication.h"
#include "menu/Navigator.h"
#include "menu/ThumbButton.h"
#include "menu/ThumbsLoader.h"
#include "menu/TouchScroller.h"

#include "common/events/MenuEvent.h"
#include "media/LoadingScreen.h"
#include "media/ThumbsPreloader.h"
#include "platform/CourseFiles.h"
#include "platform/Stage.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using common::MenuEvent;
using menu::MainApplication;
using menu::Navigator;
using menu::ThumbButton;

// The strip: loading, layout, the open/close watch, scrolling, categories and selection.
class TestStrip : public QObject
{
    Q_OBJECT

    std::unique_ptr<MenuFixture> _menu;

    QPointF centreOf(const QQuickItem *item) const
    {
        return _menu->stage().stage()->mapFromItem(item, QPointF(0, 0));
    }
    void change(int index)
    {
        _menu->stage().stage()->dispatchEvent(MenuEvent(QLatin1String(MenuEvent::CHANGE), index));
    }
    // Brings the pointer near the bottom and lets the strip slide all the way up.
    void openStrip(qreal x = 400)
    {
        _menu->movePointer(QPointF(x, 640));
        _menu->advance(1100);
    }

private Q_SLOTS:
    void init() { _menu = std::make_unique<MenuFixture>(); }
    void cleanup() { _menu.reset(); }

    void thumbnailsLoadWithTheirFallbackAndLayOut()
    {
        auto items = _menu->writeItems(4);
        QFile::remove(_menu->stage().courseDir() + "/images/thumbs/2.png");
        // Missing among the thumbnails, present among the pictures.
        QFile::remove(_menu->stage().courseDir() + "/images/thumbs/3.png");
        _menu->stage().writePicture("images/3.png", {90, 90});
        MainApplication *root = _menu->start(MenuFixture::menuData(items), true, false, false);
        QVERIFY(_menu->strip());
        media::LoadingScreen *loading = _menu->strip()->loadingScreen();
        QVERIFY(loading);
        QCOMPARE(loading->parentItem(), root);
        QCOMPARE(loading->preloader()->caption(), QStringLiteral("LOADING THUMBS"));
        QVERIFY(_menu->waitForStrip());

        Navigator *strip = _menu->strip();
        QCOMPARE(loading->preloader()->percentText(), QStringLiteral("100%"));
        QVERIFY(strip->button(1)->errorLoading);
        QVERIFY(!strip->button(2)->errorLoading);
        // 120 x 80 shows at 105 x 70, 90 x 90 at 70 x 70; the failed one takes no place.
        QCOMPARE(strip->button(0)->pictureSize(), QSizeF(105, 70));
        QCOMPARE(strip->button(2)->pictureSize(), QSizeF(70, 70));
        QCOMPARE(strip->button(0)->position(), QPointF(52.5, 35));
        QCOMPARE(strip->button(2)->position(), QPointF(121 + 35, 35));
        QCOMPARE(strip->button(3)->position(), QPointF(207 + 52.5, 35));
        QVERIFY(strip->button(1)->parentItem() != strip->thumbsContainer());
        QCOMPARE(strip->rowWidth(), 207.0 + 105);
        QCOMPARE(strip->button(0)->image()->x(), -52.5);
        QCOMPARE(strip->button(3)->pictureAlpha(), 0.6);
        QCOMPARE(strip->button(0)->label()->text(), QStringLiteral("Topic 1"));
        QCOMPARE(strip->button(0)->label()->width(), 95.0);
        QCOMPARE(strip->button(0)->childItems().constLast(), strip->button(0)->label());
        // The first is framed and marked.
        QCOMPARE(strip->button(0)->back()->lineWidth(), 3.0);
        QCOMPARE(strip->button(0)->back()->lineColor(), QColor(0x4FB3F4));
        QCOMPARE(strip->markerPosition(), QPointF(52.5, 70));
        QVERIFY(strip->marker()->isVisible());
        // The error texts of both folders are logged for the picture missing from both.
        const QStringList lines = StageFixture::log().filter("> Navigator > loadThumb > ");
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(0).contains("2.png"));

        QVERIFY(_menu->waitForGrid());
        QCOMPARE(_menu->thumbsLoadedEvents, 2); // the strip's and the grid's
        QCOMPARE(strip->parentItem(), _menu->room());
        QCOMPARE(strip->position(), QPointF(65, 680));
        QCOMPARE(strip->opacity(), 0.7);
        _menu->advance(1000);
        QCOMPARE(strip->y(), 652.0);
        // The loading screen waits for the coordinator.
        QVERIFY(strip->loadingScreen());
        strip->removeLoadingScreen();
        QVERIFY(!strip->loadingScreen());
        QCOMPARE(strip->maximizeBtn()->isVisible(), true);
    }

    void withoutTheSecondMenuTheRowFillsAsScreensAreReached()
    {
        QVERIFY(_menu->start(MenuFixture::menuData(_menu->writeItems(3))));
        Navigator *strip = _menu->strip();
        QCOMPARE(strip->thumbsContainer()->childItems(), QList<QQuickItem *>({strip->marker()}));
        QVERIFY(!strip->maximizeBtn()->isVisible());
        QVERIFY(!_menu->grid());
        change(0);
        change(1);
        QCOMPARE(strip->button(1)->parentItem(), strip->thumbsContainer());
        QCOMPARE(strip->button(1)->x(), 121 + 52.5);
        QCOMPARE(strip->currentThumb(), 1);
        QCOMPARE(strip->markerPosition().x(), 121 + 52.5);
        QVERIFY(strip->button(2)->parentItem() != strip->thumbsContainer());
        // The root tells its coordinator; a change to the current thumbnail ends there.
        QCOMPARE(_menu->selected, QList<int>({1}));
        change(1);
        QCOMPARE(_menu->selected, QList<int>({1}));
        QCOMPARE(strip->currentThumb(), 1);
        // A screen without a thumbnail leaves none current, and chooses nothing.
        change(7);
        QCOMPARE(strip->currentThumb(), -1);
        QVERIFY(!strip->marker()->isVisible());
        QCOMPARE(strip->button(1)->pictureAlpha(), menu::ThumbsView::thumbsImageAlpha);
        change(-1);
        QCOMPARE(_menu->selected, QList<int>({1}));
        QCOMPARE(strip->currentThumb(), -1);
        // Back on a screen of the menu: its thumbnail is current again.
        change(1);
        QCOMPARE(strip->currentThumb(), 1);
        QVERIFY(strip->marker()->isVisible());
    }

    void menuPositionsAndPicturesMayDiffer()
    {
        // Menu position 1 is an item outside the categories: it has no picture.
        _menu->menuPositions = {0, 2, 3};
        QVERIFY(_menu->start(MenuFixture::menuData(_menu->writeItems(3)), true));
        Navigator *strip = _menu->strip();
        change(3);
        QCOMPARE(strip->currentThumb(), 2);
        QCOMPARE(_menu->selected, QList<int>({3}));
        // The screen of position 1 has no thumbnail: none is current, so the thumbnail of
        // position 3 leads back to its screen.
        change(1);
        QCOMPARE(strip->currentThumb(), -1);
        strip->clickThumb(2);
        QCOMPARE(_menu->selected, QList<int>({3, 3}));
        strip->clickThumb(1);
        QCOMPARE(_menu->selected, QList<int>({3, 3, 2}));
    }

    void aServerThatNeverAnswersDoesNotHoldTheMenu()
    {
        // A course on a web server that takes the connection and never answers.
        QTcpServer server;
        QList<QTcpSocket *> held;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, this,
                [&] { held << server.nextPendingConnection(); });
        platform::CourseFiles::setCurrent(
            platform::CourseFiles(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())));
        _menu->start(MenuFixture::menuData({{"1.png", "One", "NULL", "1"},
                                            {"2.png", "Two", "NULL", "2"},
                                            {"3.png", "Three", "NULL", "3"}}),
                     false, false, false);
        // The connections are real I/O: wait for them as they come.
        QTRY_VERIFY(!held.isEmpty());
        _menu->advance(menu::ThumbsLoader::TIME_LIMIT_MS);
        QTRY_COMPARE(held.size(), 2);
        QVERIFY(!_menu->strip()->isLoaded());
        _menu->advance(menu::ThumbsLoader::TIME_LIMIT_MS);
        // Silent in both folders: the thumbnails after it are not waited for.
        QVERIFY(_menu->waitForStrip());
        for (int i = 0; i < 3; ++i)
            QVERIFY(_menu->strip()->button(i)->errorLoading);
        QCOMPARE(_menu->thumbsLoadedEvents, 1);
        QCOMPARE(held.size(), 2);
        QCOMPARE(StageFixture::log().filter("no answer in 10 s").size(), 2);
        QCOMPARE(StageFixture::log().filter("the 2 thumbnails after it are given up").size(), 1);
    }

    void aMenuWithoutPicturesStartsTheCourse()
    {
        QVERIFY(_menu->start(MenuFixture::menuData({})));
        QCOMPARE(_menu->thumbsLoadedEvents, 1);
        QVERIFY(!_menu->strip()->marker()->isVisible());
        QCOMPARE(_menu->strip()->parentItem(), _menu->room());
    }

    void thePointerOpensAndClosesTheStrip()
    {
        MainApplication *root = _menu->start(MenuFixture::menuData(_menu->writeItems(3)), true);
        Navigator *strip = _menu->strip();
        _menu->advance(1000);
        _menu->movePointer(QPointF(400, 600)); // not yet: 650 - 140 / 4 = 615
        _menu->advance(100);
        QVERIFY(!root->isStripOpen());
        _menu->movePointer(QPointF(400, 620));
        _menu->advance(500);
        QVERIFY(root->isStripOpen());
        QVERIFY(strip->isScrolling());
        QVERIFY(strip->y() < 652 && strip->y() > menu::MainApplication::STRIP_OPEN_Y);
        _menu->advance(600);
        QCOMPARE(strip->y(), double(menu::MainApplication::STRIP_OPEN_Y));
        QCOMPARE(strip->opacity(), 1.0);
        // Open, it stays open down to 650 - 140 + 20 = 530.
        _menu->movePointer(QPointF(400, 531));
        _menu->advance(100);
        QVERIFY(root->isStripOpen());
        _menu->movePointer(QPointF(400, 529));
        _menu->advance(700);
        QVERIFY(!root->isStripOpen());
        QVERIFY(!strip->isScrolling());
        QCOMPARE(strip->y(), 652.0);
        QCOMPARE(strip->opacity(), 0.7);
    }

    void aRowNarrowerThanItsMaskStays()
    {
        QVERIFY(_menu->start(MenuFixture::menuData(_menu->writeItems(3)), true));
        Navigator *strip = _menu->strip();
        openStrip(65 + 765);
        _menu->advance(500);
        QCOMPARE(strip->rowX(), 5.0);
        strip->srollToIndex(2);
        QCOMPARE(strip->rowX(), 5.0);
    }

    void thePointerScrollsAWideRow()
    {
        QVERIFY(_menu->start(MenuFixture::menuData(_menu->writeItems(12)), true));
        Navigator *strip = _menu->strip();
        const qreal row = 12 * 121 - 16;
        QCOMPARE(strip->rowWidth(), row);
        QCOMPARE(strip->maskWidth(), 756.0);
        openStrip(400); // the middle: no motion
        QCOMPARE(strip->rowX(), 5.0);
        _menu->movePointer(QPointF(65 + 765, 640)); // W - 1
        const qreal before = strip->rowX();
        _menu->advance(1000 / 30 + 1);
        QCOMPARE(strip->rowX(), before - 25);
        _menu->advance(3000);
        QCOMPARE(strip->rowX(), 756 - row + 5);
        _menu->movePointer(QPointF(65 + 100, 640));
        _menu->advance(1000 / 30 + 1);
        QCOMPARE(strip->rowX(), 756 - row + 5 + 4);
    }

    void aThumbnailReachedFirstFarRightScrollsIntoView()
    {
        // Second menu off, and the learner's first screen is the twelfth (the host's reloadToId).
        QVERIFY(_menu->start(MenuFixture::menuData(_menu->writeItems(12))));
        Navigator *strip = _menu->strip();
        change(11);
        QCOMPARE(strip->rowWidth(), 12 * 121 - 16.0);
        strip->srollToIndex(11);
        QCOMPARE(strip->rowX(), 756 - (12 * 121 - 16) + 5);
        // The pointer at the right edge scrolls there too.
        strip->srollToIndex(0);
        openStrip(65 + 765);
        _menu->advance(3000);
        QCOMPARE(strip->rowX(), 756 - (12 * 121 - 16) + 5);
    }

    void thumbnailsOutsideTheMaskTakeNoClicks()
    {
        QVERIFY(_menu->start(MenuFixture::menuData(_menu->writeItems(12)), true));
        openStrip();
        // Thumbnail 6 straddles the mask's right edge (scene x 821).
        const QPointF centre = centreOf(_menu->strip()->button(6));
        QVERIFY(centre.x() > 821 && centre.x() - 52.5 < 821);
        _menu->click(QPointF(centre.x() + 20, centre.y()));
        QVERIFY(_menu->selected.isEmpty());
        _menu->click(QPointF(centre.x() - 40, centre.y()));
        QCOMPARE(_menu->selected, QList<int>({6}));
    }

    void scrollingToAThumbnail()
    {
        QVERIFY(_menu->start(MenuFixture::menuData(_menu->writeItems(12)), true));
        Navigator *strip = _menu->strip();
        strip->srollToIndex(5);
        QCOMPARE(strip->rowX(), -(5 * 121 + 52.5) + 52.5 + 5);
        strip->srollToIndex(11);
        QCOMPARE(strip->rowX(), 756 - (12 * 121 - 16) + 5);
        strip->srollToIndex(0);
        QCOMPARE(strip->rowX(), 5.0);
        _menu->root()->srollMenuToIndex(3);
        QCOMPARE(strip->rowX(), -(3 * 121.0) + 5);
        strip->srollToIndex(-1);
        strip->srollToIndex(40);
        QCOMPARE(strip->rowX(), -(3 * 121.0) + 5);
    }

    void clickingAndHoveringThumbnails()
    {
        QVERIFY(_menu->start(MenuFixture::menuData(_menu->writeItems(4)), true));
        Navigator *strip = _menu->strip();
        openStrip();
        ThumbButton *second = strip->button(1);
        _menu->movePointer(centreOf(second));
        QCOMPARE(second->pictureAlpha(), 1.0);
        QCOMPARE(second->back()->fillColor(), QColor(0x4FB3F4));
        QCOMPARE(second->back()->size(), QSizeF(111, 76));
        _menu->movePointer(QPointF(centreOf(second).x(), MainApplication::STRIP_OPEN_Y));
        QCoreApplication::processEvents();
        QCOMPARE(second->pictureAlpha(), 0.6);
        QCOMPARE(second->back()->fillColor(), QColor(Qt::transparent));

        _menu->click(centreOf(strip->button(2)));
        QCOMPARE(_menu->selected, QList<int>({2}));
        QCOMPARE(strip->currentThumb(), 2);
        QVERIFY(!strip->button(2)->handCursor());
        QVERIFY(strip->button(0)->handCursor());
        QCOMPARE(strip->button(0)->pictureAlpha(), 0.6);
        QCOMPARE(strip->button(0)->back()->lineWidth(), 0.0);
        QCOMPARE(strip->markerPosition().x(), strip->button(2)->x());
        // The current one does nothing, its highlight stays when the pointer leaves.
        _menu->click(centreOf(strip->button(2)));
        _menu->movePointer(QPointF(100, MainApplication::STRIP_OPEN_Y));
        QCoreApplication::processEvents();
        QCOMPARE(_menu->selected, QList<int>({2}));
        QCOMPARE(strip->button(2)->pictureAlpha(), 1.0);
        QCOMPARE(strip->button(2)->back()->fillColor(), QColor(0x4FB3F4));
    }

    void categoriesLeadToTheirFirstThumbnail()
    {
        auto items = _menu->writeItems(12);
        for (int i = 0; i < items.size(); ++i)
            items[i].category = i < 6 ? QStringLiteral("Basics") : QStringLiteral("Practice");
        // Screen ID n is at list position 2 (n - 1): every main screen has one sub-screen.
        _menu->screenIndexOf = [](const QString &id) {
            return 2 * (id.toInt() - 1);
        };
        _menu->start(MenuFixture::menuData(items), true, false, false);
        QVERIFY(_menu->waitForStrip());
        Navigator *strip = _menu->strip();
        menu::CategoriesMenu *categories = strip->categoriesMenu();
        QVERIFY(categories);
        QCOMPARE(categories->parentItem(), strip->find("catHolder"));
        QCOMPARE(categories->y(), -1.0);
        QCOMPARE(categories->categories().size(), 2);
        QVERIFY(categories->isLit(0) && !categories->isLit(1));
        openStrip();
        QQuickItem *practice = categories->items().at(1);
        _menu->click(centreOf(practice) + QPointF(10, 8));
        QVERIFY(_menu->selected.isEmpty());
        strip->onScreenIndexSet(12); // the first screen of "Practice"
        QVERIFY(categories->isUnderlined(1));
        _menu->click(centreOf(practice) + QPointF(10, 8));
        QCOMPARE(_menu->selected, QList<int>({6}));
        QCOMPARE(strip->currentThumb(), 6);
        QCOMPARE(strip->rowX(), 756 - (12 * 121 - 16) + 5.0); // as far as the row goes
    }

    void aTouchDeviceDragsTheRow()
    {
        platform::Stage::overrideHasPointer(false);
        QVERIFY(_menu->start(MenuFixture::menuData(_menu->writeItems(12)), true));
        Navigator *strip = _menu->strip();
        menu::TouchScroller *touch = strip->touchScroller();
        QVERIFY(!touch->isAttached());
        openStrip();
        QVERIFY(touch->isAttached());
        QCOMPARE(touch->flickable()->parentItem(), strip->find("menuMask"));
        QCOMPARE(touch->flickable()->size(), QSizeF(756, 140));
        QCOMPARE(touch->flickable()->property("contentWidth").toReal(), 12 * 121 - 16 + 10.0);
        QCOMPARE(strip->rowX(), 5.0);
        strip->srollToIndex(5);
        QCOMPARE(touch->flickable()->property("contentX").toReal(), 605.0);
        QCOMPARE(strip->rowX(), -600.0);
        // The pointer does not scroll it; closing puts the row back where it was.
        _menu->movePointer(QPointF(65 + 765, 640));
        _menu->advance(500);
        QCOMPARE(strip->rowX(), -600.0);
        _menu->movePointer(QPointF(400, 300));
        _menu->advance(700);
        QVERIFY(!touch->isAttached());
        QCOMPARE(strip->thumbsContainer()->parentItem(), strip->find("menuMask"));
        QCOMPARE(strip->thumbsContainer()->x(), -600.0);
    }

    void aResizeBringsTheStripBack()
    {
        MainApplication *root = _menu->start(MenuFixture::menuData(_menu->writeItems(3)), true);
        openStrip();
        QCOMPARE(_menu->strip()->y(), double(MainApplication::STRIP_OPEN_Y));
        _menu->stage().resizeWindow({1280, 800});
        QCOMPARE(_menu->strip()->position(), QPointF(65, 680));
        QCOMPARE(_menu->strip()->opacity(), 0.7);
        QVERIFY(root->isStripOpen());
    }

    void insideTheAuthoringToolTheStripStaysUp()
    {
        MainApplication *root
            = _menu->start(MenuFixture::menuData(_menu->writeItems(3)), false, true);
        Navigator *strip = _menu->strip();
        _menu->advance(1000);
        QCOMPARE(strip->y(), double(menu::MainApplication::STRIP_OPEN_Y));
        QCOMPARE(strip->opacity(), 1.0);
        _menu->movePointer(QPointF(400, 640));
        _menu->advance(100);
        QVERIFY(root->isStripOpen() && strip->isScrolling());
        _menu->movePointer(QPointF(400, 300));
        _menu->advance(700);
        QVERIFY(!root->isStripOpen() && !strip->isScrolling());
        QCOMPARE(strip->y(), double(menu::MainApplication::STRIP_OPEN_Y));
    }

    void leavingTheDisplayStopsTheWatch()
    {
        MainApplication *root = _menu->start(MenuFixture::menuData(_menu->writeItems(2)));
        QVERIFY(root->isWatching());
        root->setParentItem(nullptr);
        QVERIFY(!root->isWatching());
        QCOMPARE(media::ThumbsPreloader::stageCorrection(), QPointF());
    }
};

int runStripTests(int argc, char **argv)
{
    TestStrip test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_strip.moc"
