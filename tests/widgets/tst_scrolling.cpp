#include "fixture.h"

#include "platform/Clock.h"
#include "platform/ShapeView.h"
#include "platform/Stage.h"
#include "widgets/BasicClipScroller2.h"
#include "widgets/Dragable2.h"
#include "widgets/PositionChangedEvent.h"
#include "widgets/ScrollBar.h"
#include "widgets/ScrollBarController.h"

#include <QTest>

using platform::View;
using widgets::BasicClipScroller2;
using widgets::Dragable2;
using widgets::PositionChangedEvent;
using widgets::ScrollBar;
using widgets::ScrollBarController;

namespace {

template<typename T>
QVariant asBounds(T *item)
{
    return QVariant::fromValue(static_cast<QObject *>(item));
}

} // namespace

class TestScrolling : public QObject
{
    Q_OBJECT

    std::unique_ptr<WidgetFixture> _fixture;
    QQuickItem *_scene = nullptr;
    View *_content = nullptr;
    View *_mask = nullptr;
    ScrollBar *_bar = nullptr;

    // The controller the body of the scene gets (owned by the bar).
    ScrollBarController *scrollScene(int contentHeight)
    {
        _scene = _fixture->make("ScrollScene.qml");
        _content = qobject_cast<View *>(View::findItem(_scene, "content"));
        _content->setHeight(contentHeight);
        _mask = qobject_cast<View *>(View::findItem(_scene, "mask"));
        _bar = qobject_cast<ScrollBar *>(View::findItem(_scene, "bar"));
        auto *controller = new ScrollBarController(
            _content, asBounds(_mask), QLatin1String(ScrollBarController::VERTICAL), _bar->thumb(),
            asBounds(_bar->track()), _bar->up(), _bar->down());
        _bar->setController(controller);
        return controller;
    }

    QPoint onBar(qreal y) const { return WidgetFixture::at(_bar, QPointF(8, y)); }
    qreal thumbY() const { return _bar->thumb()->y(); }

private Q_SLOTS:
    void initTestCase() { platform::Clock::useVirtualTime(); }
    void init() { _fixture = std::make_unique<WidgetFixture>(); }
    void cleanup() { _fixture.reset(); }

    void contentThatFitsHasNothingToScroll()
    {
        ScrollBarController *controller = scrollScene(300);
        QVERIFY(controller->isDestroyed());
        _fixture->wheel(WidgetFixture::at(_mask, {50, 50}), -3);
        _fixture->press(onBar(230));
        _fixture->release(onBar(230));
        _fixture->advance(1000);
        QCOMPARE(_content->y(), 100.0);
        QCOMPARE(thumbY(), 20.0);
    }

    void ratioPlacesContentAndThumb_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<qreal>("shown"); // the ratio after clamping
        QTest::addColumn<qreal>("contentY");
        QTest::addColumn<qreal>("thumbY");
        QTest::addColumn<qreal>("offset");
        QTest::newRow("start") << 0.0 << 0.0 << 100.0 << 20.0 << 0.0;
        // 100 above the mask's top; the thumb 80 below the track's top.
        QTest::newRow("half way") << 0.5 << 0.5 << 0.0 << 100.0 << 100.0;
        QTest::newRow("end") << 1.0 << 1.0 << -100.0 << 180.0 << 200.0;
        QTest::newRow("below 0 clamps") << -0.5 << 0.0 << 100.0 << 20.0 << 0.0;
        QTest::newRow("above 1 clamps") << 1.7 << 1.0 << -100.0 << 180.0 << 200.0;
    }

    void ratioPlacesContentAndThumb()
    {
        QFETCH(qreal, ratio);
        QFETCH(qreal, shown);
        QFETCH(qreal, contentY);
        QFETCH(qreal, thumbY);
        QFETCH(qreal, offset);
        ScrollBarController *controller = scrollScene(500);
        QVERIFY(!controller->isDestroyed());
        QCOMPARE(controller->maxOffset(), 200.0);
        QCOMPARE(controller->maxThumbOffset(), 160.0);
        controller->setScrollRatio(ratio);
        QCOMPARE(controller->scrollRatio(), shown);
        QCOMPARE(_content->y(), contentY);
        QCOMPARE(this->thumbY(), thumbY);
        QCOMPARE(controller->scrollOffset(), offset);
    }

    void arrowStepsAndRepeatsUntilReleased()
    {
        ScrollBarController *controller = scrollScene(500);
        // One press of the down arrow: 0 to 0.1 over 0.2 s.
        _fixture->press(onBar(230));
        _fixture->release(onBar(230));
        _fixture->advance(100);
        QVERIFY(controller->scrollRatio() > 0 && controller->scrollRatio() < 0.1);
        _fixture->advance(100);
        QCOMPARE(controller->scrollRatio(), 0.1);
        QCOMPARE(_content->y(), 80.0);
        _fixture->advance(1000);
        QCOMPARE(controller->scrollRatio(), 0.1); // released: no repeat

        // Held down: nothing more until 500 ms, then a step every 10 ms until the end.
        _fixture->press(onBar(230));
        _fixture->advance(499);
        QCOMPARE(controller->scrollRatio(), 0.2);
        QVERIFY(controller->isRepeating());
        _fixture->advance(2);
        _fixture->advance(20);
        QVERIFY(controller->scrollRatio() > 0.2);
        _fixture->advance(1000);
        QCOMPARE(controller->scrollRatio(), 1.0);
        QCOMPARE(_content->y(), -100.0);
        // Released far from the arrow, the repeat ends all the same.
        _fixture->release(QPoint(900, 600));
        QVERIFY(!controller->isRepeating());

        // The up arrow goes back 20 units a step.
        _fixture->press(onBar(10));
        _fixture->release(onBar(10));
        _fixture->advance(200);
        QCOMPARE(controller->scrollRatio(), 0.9);
    }

    void wheelScrollsOnlyOverTheMask()
    {
        ScrollBarController *controller = scrollScene(500);
        _fixture->wheel(QPoint(700, 300), -1); // outside the mask
        _fixture->advance(300);
        QCOMPARE(controller->scrollRatio(), 0.0);
        // A notch towards the learner moves on, one away moves back.
        _fixture->wheel(WidgetFixture::at(_mask, {200, 150}), -2);
        _fixture->advance(300);
        QCOMPARE(controller->scrollRatio(), 0.2);
        _fixture->wheel(WidgetFixture::at(_mask, {200, 150}), 1);
        _fixture->advance(300);
        QCOMPARE(controller->scrollRatio(), 0.1);

        // Off the window the controller hears nothing; back on it, it hears again.
        _scene->setParentItem(nullptr);
        _scene->setParentItem(_fixture->stage());
        _content->setParentItem(nullptr);
        _fixture->wheel(WidgetFixture::at(_mask, {200, 150}), -1);
        _fixture->advance(300);
        QCOMPARE(controller->scrollRatio(), 0.1);
        _content->setParentItem(_scene);
        _fixture->wheel(WidgetFixture::at(_mask, {200, 150}), -1);
        _fixture->advance(300);
        QCOMPARE(controller->scrollRatio(), 0.2);
    }

    void trackPressCentresTheThumbAndDrags_data()
    {
        QTest::addColumn<qreal>("pressY"); // on the bar
        QTest::addColumn<qreal>("thumbAfterPress");
        QTest::addColumn<qreal>("dragBy");
        QTest::addColumn<qreal>("thumbAfterDrag");
        // The thumb's middle comes under the pointer: 150 - 20 = 130.
        QTest::newRow("below the thumb") << 150.0 << 130.0 << -50.0 << 80.0;
        // Clamped to the track's end; the drag goes on from where the pointer took it.
        QTest::newRow("at the track's end") << 215.0 << 180.0 << -40.0 << 155.0;
    }

    void trackPressCentresTheThumbAndDrags()
    {
        QFETCH(qreal, pressY);
        QFETCH(qreal, thumbAfterPress);
        QFETCH(qreal, dragBy);
        QFETCH(qreal, thumbAfterDrag);
        ScrollBarController *controller = scrollScene(500);
        _fixture->press(onBar(pressY));
        _fixture->advance(200);
        QCOMPARE(thumbY(), thumbAfterPress);
        QVERIFY(controller->isDragging());
        _fixture->move(onBar(pressY + dragBy));
        _fixture->advance(200);
        QCOMPARE(thumbY(), thumbAfterDrag);
        QCOMPARE(_content->y(), 100 - 200 * controller->scrollRatio());
        _fixture->release(onBar(pressY + dragBy));
        QVERIFY(!controller->isDragging());
        _fixture->move(onBar(pressY));
        _fixture->advance(200);
        QCOMPARE(thumbY(), thumbAfterDrag);
    }

    void thumbDragFollowsThePointer()
    {
        ScrollBarController *controller = scrollScene(500);
        _fixture->press(onBar(40)); // the thumb's middle
        QVERIFY(controller->isDragging());
        _fixture->advance(200);
        QCOMPARE(thumbY(), 20.0); // a press on the thumb does not move it
        _fixture->move(onBar(120));
        _fixture->advance(200);
        QCOMPARE(controller->scrollRatio(), 0.5);
        QCOMPARE(thumbY(), 100.0);
        _fixture->move(onBar(400)); // far past the end
        _fixture->advance(200);
        QCOMPARE(controller->scrollRatio(), 1.0);
        _fixture->release(onBar(400));
        QVERIFY(!controller->isDragging());
    }

    void badBoundsAreReported()
    {
        _scene = _fixture->make("ScrollScene.qml");
        auto *content = qobject_cast<View *>(View::findItem(_scene, "content"));
        auto *bar = qobject_cast<ScrollBar *>(View::findItem(_scene, "bar"));
        ScrollBarController wrong(content, QStringLiteral("mask"));
        QVERIFY(wrong.isDestroyed());
        QVERIFY(WidgetFixture::log().join('\n').contains(
            "> ScrollBarController > ScrollBarController > the scroll bounds parameter must be a "
            "view or a rectangle"));
        // A rectangle serves as bounds; a thumb without usable track bounds is left out.
        ScrollBarController noThumb(content, QRectF(100, 100, 400, 300),
                                    QLatin1String(ScrollBarController::VERTICAL), bar->thumb(), 42);
        QVERIFY(!noThumb.isDestroyed());
        QVERIFY(WidgetFixture::log().join('\n').contains("the thumb drag bounds parameter"));
        noThumb.setScrollRatio(1);
        QCOMPARE(content->y(), -100.0);
        QCOMPARE(bar->thumb()->y(), 20.0);
    }

    void horizontalScrolling()
    {
        _scene = _fixture->make("HorizontalScene.qml");
        auto *content = qobject_cast<View *>(View::findItem(_scene, "content"));
        ScrollBarController controller(content, asBounds(View::findItem(_scene, "mask")),
                                       QLatin1String(ScrollBarController::HORIZONTAL));
        QCOMPARE(controller.direction(), QLatin1String("horizontal"));
        controller.setScrollRatio(0.5);
        QCOMPARE(content->x(), 100 - 250.0);
        QCOMPARE(content->y(), 0.0);
    }

    void scrollBarOwnsItsControllerAndShowsHands()
    {
        ScrollBarController *first = scrollScene(500);
        for (View *part : {_bar->up(), _bar->down(), _bar->track(), _bar->thumb()})
            QVERIFY(part->handCursor());
        QPointer<ScrollBarController> old(first);
        auto *second = new ScrollBarController(_content, asBounds(_mask));
        _bar->setController(second);
        QVERIFY(!old); // destroyed and deleted
        QCOMPARE(_bar->controller(), second);
        _bar->setController(nullptr);
        QVERIFY(!_bar->controller());
    }

    // The quick grid: wheel steps of 50 over content 1000 high in a 400 high mask.
    void clipScrollerWheelStepsToTheEnd()
    {
        _scene = _fixture->make("QuickGrid.qml");
        auto *content = qobject_cast<View *>(View::findItem(_scene, "content"));
        auto *scroller = View::findItem(_scene, "scroller");
        auto *handle = new Dragable2(scroller, this);
        BasicClipScroller2 clip(content, View::findItem(_scene, "mask"), handle);
        clip.setWheelStep(50);
        clip.enable();
        QCOMPARE(scroller->opacity(), 1.0);
        const QPoint over = WidgetFixture::at(content, {150, 200});
        for (int notch = 0; notch < 12; ++notch)
            _fixture->wheel(over, -1);
        QCOMPARE(content->y(), 50 - 600.0);
        _fixture->wheel(over, -1);
        _fixture->wheel(over, -1);
        QCOMPARE(content->y(), 50 - 600.0);
        QCOMPARE(handle->handle()->y(), handle->highestY());
        QCOMPARE(handle->highestY(), 340.0);
        _fixture->wheel(over, 1);
        QCOMPARE(content->y(), 50 - 550.0);

        clip.destroy();
        QCOMPARE(content->y(), 50.0);
        QCOMPARE(handle->handle()->y(), 0.0);
        _fixture->wheel(over, -1);
        QCOMPARE(content->y(), 50.0);
        delete handle;
    }

    void clipScrollerFollowsTheHandle_data()
    {
        QTest::addColumn<qreal>("position");
        QTest::addColumn<bool>("snapping");
        QTest::addColumn<qreal>("contentY");
        QTest::newRow("top") << 0.0 << false << 0.0;
        QTest::newRow("bottom") << 1.0 << false << -600.0;
        QTest::newRow("a part, rounded") << 0.2505 << false << -150.0; // 150.3
        QTest::newRow("snapped down") << 0.28 << true << -150.0; // 168
        QTest::newRow("snapped up") << 0.2 << true << -100.0; // 120
        QTest::newRow("a tie goes to the upper step") << 125.0 / 600 << true << -100.0;
    }

    void clipScrollerFollowsTheHandle()
    {
        QFETCH(qreal, position);
        QFETCH(bool, snapping);
        QFETCH(qreal, contentY);
        _scene = _fixture->make("HandleScene.qml");
        auto *content = qobject_cast<View *>(View::findItem(_scene, "content"));
        Dragable2 handle(View::findItem(_scene, "scroller"));
        BasicClipScroller2 clip(content, View::findItem(_scene, "mask"), &handle);
        clip.setWheelStep(50);
        clip.setSnapping(snapping);
        clip.enable();
        PositionChangedEvent moved(position);
        handle.dispatchEvent(moved);
        QCOMPARE(content->y(), contentY);
    }

    void handleDragRaisesItsPosition()
    {
        _scene = _fixture->make("DragHandle.qml");
        Dragable2 handle(View::findItem(_scene, "scroller"));
        handle.enable();
        QList<qreal> positions;
        handle.addEventListener(PositionChangedEvent::POSITION_CHANGED, [&](platform::Event &e) {
            positions << static_cast<PositionChangedEvent &>(e).position;
        });
        View *knob = handle.handle();
        QVERIFY(knob->handCursor());
        handle.setPosition(0);
        QCOMPARE(knob->position(),
                 QPointF(0, 10)); // setPosition keeps x; the drag puts it on the line
        const QPoint grab = WidgetFixture::at(knob, {6, 20});
        _fixture->press(grab);
        _fixture->move(grab + QPoint(30, 100)); // sideways moves are ignored
        _fixture->move(grab + QPoint(0, 500)); // clamped at the bottom
        _fixture->release(grab + QPoint(0, 500));
        _fixture->move(grab);
        QCOMPARE(positions, (QList<qreal> {0.5, 1.0}));
        QCOMPARE(knob->position(), QPointF(4, 210));
        handle.setPosition(0.25);
        QCOMPARE(knob->y(), 60.0);
        handle.destroy();
        QCOMPARE(knob->position(), QPointF(4, 10));
    }

    void clipScrollerButtonsRepeatAndEase()
    {
        _scene = _fixture->make("ButtonsScene.qml");
        auto *content = qobject_cast<View *>(View::findItem(_scene, "content"));
        auto *buttons = View::findItem(_scene, "buttons");
        BasicClipScroller2 clip(content, View::findItem(_scene, "mask"), nullptr, buttons);
        clip.enable();
        const QPoint down = WidgetFixture::at(View::findItem(buttons, "down_btn"), {10, 10});
        _fixture->press(down);
        QCOMPARE(content->y(), -5.0); // at once
        _fixture->advance(150);
        QCOMPARE(content->y(), -20.0); // and every 50 ms
        _fixture->release(QPoint(900, 600));
        _fixture->advance(500);
        QCOMPARE(content->y(), -20.0);
        clip.destroy();

        // With easing the content moves a part of the way each frame, the last bit at once.
        BasicClipScroller2 eased(content, View::findItem(_scene, "mask"));
        eased.setWheelStep(50);
        eased.setEasing(0.5);
        eased.enable();
        _fixture->wheel(WidgetFixture::at(content, {100, 100}), -1);
        QCOMPARE(eased.targetY(), -50.0);
        QCOMPARE(content->y(), 0.0);
        platform::Clock::instance().advanceFrames(1);
        QCOMPARE(content->y(), -25.0);
        platform::Clock::instance().advanceFrames(5);
        QCOMPARE(content->y(), -49.21875);
        platform::Clock::instance().advanceFrames(1);
        QCOMPARE(content->y(), -50.0);
    }
};

QTEST_MAIN(TestScrolling)
#include "tst_scrolling.moc"
