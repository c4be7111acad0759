#include "menufixture.h"

#include "menu/FastNavigator.h"
#include "menu/MainApplication.h"
#include "menu/Navigator.h"
#include "menu/ThumbButton.h"

#include "common/events/MenuEvent.h"
#include "platform/MouseEvent.h"
#include "platform/MovieClip.h"
#include "platform/Stage.h"
#include "widgets/BasicClipScroller2.h"

#include <QFile>
#include <QTest>

#include <cmath>

using common::MenuEvent;
using menu::FastNavigator;
using menu::MainApplication;

// The quick grid: its layout, opening and closing, and choices made in it.
class TestGrid : public QObject
{
    Q_OBJECT

    std::unique_ptr<MenuFixture> _menu;

    QPointF centreOf(const QQuickItem *item) const
    {
        return _menu->stage().stage()->mapFromItem(item, QPointF(0, 0));
    }
    MainApplication *startWith(int pictures)
    {
        return _menu->start(MenuFixture::menuData(_menu->writeItems(pictures)), true);
    }

private Q_SLOTS:
    void init() { _menu = std::make_unique<MenuFixture>(); }
    void cleanup() { _menu.reset(); }

    void fiveToARowWithoutTheFailedOnes()
    {
        auto items = _menu->writeItems(7);
        QFile::remove(_menu->stage().courseDir() + "/images/thumbs/2.png");
        QVERIFY(_menu->start(MenuFixture::menuData(items), true));
        FastNavigator *grid = _menu->grid();
        QCOMPARE(grid->parentItem(), _menu->room());
        QCOMPARE(grid->position(), QPointF(135, 650));
        QVERIFY(grid->button(1)->errorLoading);
        QVERIFY(grid->button(1)->parentItem() != grid->thumbsContainer());
        QList<QPointF> cells;
        for (int i : {0, 2, 3, 4, 5, 6})
            cells << grid->button(i)->position();
        QCOMPARE(cells,
                 QList<QPointF>({{59, 37}, {190, 37}, {321, 37}, {452, 37}, {583, 37}, {59, 155}}));
        // Each label stands under its picture, above the next row's, and the current one's
        // marker under the label.
        for (int i : {0, 5}) {
            const menu::ThumbButton *thumb = grid->button(i);
            const QRectF label
                = thumb->mapRectToItem(grid->thumbsContainer(),
                                       QRectF(thumb->label()->position(), thumb->label()->size()));
            QVERIFY2(label.top() >= thumb->y() + thumb->height() / 2,
                     qPrintable(QString::number(i)));
            QVERIFY(label.bottom() <= thumb->y() + FastNavigator::ROW_STEP - thumb->height() / 2);
            QVERIFY(label.height() > 0);
        }
        QCOMPARE(grid->markerPosition(), QPointF(59, 37 + 35 + 34 + 9.8));
        QCOMPARE(grid->button(0)->back()->lineWidth(), 3.0);
        QVERIFY(!grid->isScrollable());
        QVERIFY(!grid->find("scroller_mc")->isVisible());
        QCOMPARE(_menu->thumbsLoadedEvents, 2);
        QVERIFY(_menu->fastMenuBtn()->isVisible());
        QCOMPARE(_menu->fastMenuBtn()->currentLabel(), QStringLiteral("off"));
    }

    void aTallGridScrolls()
    {
        QVERIFY(startWith(40));
        FastNavigator *grid = _menu->grid();
        QVERIFY(grid->isScrollable());
        QVERIFY(grid->find("scroller_mc")->isVisible());
        QQuickItem *cover = grid->find("scrollCover");
        QVERIFY(cover);
        QCOMPARE(cover->parentItem(), grid->thumbsContainer());
        QCOMPARE(grid->thumbsContainer()->childItems().constFirst(), cover);
        QQuickItem *mask = grid->find("mask_mc");
        QVERIFY(cover->height() > mask->height());

        // Open, the grid scrolls by 50 a notch with the pointer between two thumbnails, and its
        // handle follows; the handle dragged to the bottom shows the last row.
        _menu->fastMenuBtn()->dispatchEvent(platform::MouseEvent(QStringLiteral("click")));
        _menu->advance(600);
        widgets::BasicClipScroller2 *scroller = grid->scroller();
        QVERIFY(scroller);
        QQuickItem *content = grid->thumbsContainer();
        const qreal top = content->y();
        const qreal range = cover->height() - mask->height();
        QCOMPARE(scroller->highestY(), top);
        QCOMPARE(scroller->lowestY(), top - range);
        const QPointF gap = _menu->stage().stage()->mapFromItem(content, QPointF(124, 37));
        _menu->wheel(gap, -1);
        QCOMPARE(content->y(), top - 50);
        QQuickItem *handle = grid->find("dragable_mc");
        QQuickItem *limits = grid->find("limits_mc");
        const qreal handleRange = limits->height() - handle->height();
        QCOMPARE(handle->y(), limits->y() + handleRange * 50 / range);
        _menu->wheel(gap, 1);
        QCOMPARE(content->y(), top);
        const QPointF grip = _menu->stage().stage()->mapFromItem(handle, QPointF(6, 10));
        _menu->press(grip);
        _menu->release(grip + QPointF(0, 1000));
        QCOMPARE(handle->y(), limits->y() + handleRange);
        QCOMPARE(content->y(), top - std::round(range)); // handle places are whole units
    }

    void openingClosesTheStrip()
    {
        MainApplication *root = startWith(4);
        menu::Navigator *strip = _menu->strip();
        _menu->movePointer(QPointF(400, 640));
        _menu->advance(1100);
        QCOMPARE(strip->y(), double(menu::MainApplication::STRIP_OPEN_Y));
        _menu->click(centreOf(strip->maximizeBtn()) + QPointF(14, 14));
        QVERIFY(root->isQuickMenuOpen());
        QCOMPARE(_menu->fastMenuBtn()->currentLabel(), QStringLiteral("on"));
        QVERIFY(!root->isWatching());
        QVERIFY(!root->isStripOpen() && !strip->isScrolling());
        _menu->advance(700);
        QCOMPARE(_menu->grid()->y(), double(menu::MainApplication::GRID_OPEN_Y));
        QCOMPARE(strip->y(), 652.0);
        QCOMPARE(strip->opacity(), 0.7);
        // The pointer at the bottom does not open the strip while the grid is open.
        _menu->movePointer(QPointF(400, 640));
        _menu->advance(100);
        QVERIFY(!root->isStripOpen());
        _menu->click(centreOf(_menu->grid()->closeBtn()) + QPointF(16, 16));
        QVERIFY(!root->isQuickMenuOpen());
        QCOMPARE(_menu->fastMenuBtn()->currentLabel(), QStringLiteral("off"));
        QVERIFY(root->isWatching());
        _menu->advance(600);
        QCOMPARE(_menu->grid()->y(), 650.0);
    }

    void choosingInTheGridClosesIt()
    {
        MainApplication *root = startWith(12);
        _menu->fastMenuBtn()->dispatchEvent(platform::MouseEvent(QStringLiteral("click")));
        _menu->advance(600);
        QCOMPARE(_menu->grid()->y(), double(menu::MainApplication::GRID_OPEN_Y));
        _menu->movePointer(QPointF(300, 300));
        _menu->click(centreOf(_menu->grid()->button(9)));
        QCOMPARE(_menu->selected, QList<int>({9}));
        QCOMPARE(_menu->grid()->currentThumb(), 9);
        QCOMPARE(_menu->strip()->currentThumb(), 9);
        // The strip scrolls to it: its x is minus the marker's, no further than the row's end.
        QCOMPARE(_menu->strip()->rowX(), -((12 * 121 - 16) - 756.0));
        QVERIFY(!root->isQuickMenuOpen());
        _menu->advance(600);
        QCOMPARE(_menu->grid()->y(), 650.0);
        QVERIFY(root->isWatching() && !root->isStripOpen());
        QCOMPARE(_menu->strip()->y(), 652.0);
    }

    void choicesAndChangesKeepBothViewsTogether()
    {
        startWith(6);
        _menu->movePointer(QPointF(400, 640));
        _menu->advance(1100);
        _menu->click(centreOf(_menu->strip()->button(4)));
        QCOMPARE(_menu->selected, QList<int>({4}));
        QCOMPARE(_menu->grid()->currentThumb(), 4);
        QCOMPARE(_menu->grid()->markerPosition().x(), _menu->grid()->button(4)->x());
        _menu->stage().stage()->dispatchEvent(MenuEvent(QLatin1String(MenuEvent::CHANGE), 2));
        QCOMPARE(_menu->strip()->currentThumb(), 2);
        QCOMPARE(_menu->grid()->currentThumb(), 2);
        QCOMPARE(_menu->selected, QList<int>({4, 2}));
    }
};

int runGridTests(int argc, char **argv)
{
    TestGrid test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_grid.moc"
