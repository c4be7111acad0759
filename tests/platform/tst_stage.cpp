#include "platform/Clock.h"
#include "platform/KeyboardEvent.h"
#include "platform/MouseEvent.h"
#include "platform/QmlEngines.h"
#include "platform/ShapeView.h"
#include "platform/Stage.h"
#include "platform/View.h"

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

using namespace platform;

class TestStage : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQuickWindow> _window;
    Stage *_stage = nullptr;

    void resizeWindow(const QSize &size)
    {
        _window->resize(size);
        QTRY_COMPARE(_stage->windowSize(), QSizeF(size));
    }

private Q_SLOTS:
    void initTestCase() { Clock::useVirtualTime(); }

    void init()
    {
        _window = std::make_unique<QQuickWindow>();
        _window->resize(Stage::DEFAULT_WIDTH, Stage::DEFAULT_HEIGHT);
        _stage = new Stage(_window.get());
        _window->show();
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
    }

    void cleanup()
    {
        delete _stage;
        _window.reset();
    }

    void showAllScalesTheSceneToTheTop_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QPointF>("position");
        QTest::newRow("same size") << QSize(1070, 650) << 1.0 << QPointF(0, 0);
        QTest::newRow("twice") << QSize(2140, 1300) << 2.0 << QPointF(0, 0);
        QTest::newRow("wider") << QSize(1600, 650) << 1.0 << QPointF(265, 0);
        QTest::newRow("taller: top aligned") << QSize(535, 900) << 0.5 << QPointF(0, 0);
    }

    void showAllScalesTheSceneToTheTop()
    {
        QFETCH(QSize, window);
        QFETCH(qreal, scale);
        QFETCH(QPointF, position);
        resizeWindow(window);
        QCOMPARE(_stage->sceneScale(), scale);
        QCOMPARE(_stage->position(), position);
        // The scene keeps its size in scene points.
        QCOMPARE(_stage->stageWidth(), 1070.0);
        QCOMPARE(_stage->stageHeight(), 650.0);
        // A point of the scene lands where the scale puts it in the window.
        const QPointF corner = _stage->mapToScene(QPointF(1070, 650));
        QCOMPARE(corner, position + QPointF(1070 * scale, 650 * scale));
    }

    void noScaleFollowsTheWindow()
    {
        _stage->setScaleMode(Stage::ScaleMode::NoScale);
        resizeWindow(QSize(800, 600));
        QCOMPARE(_stage->sceneScale(), 1.0);
        QCOMPARE(_stage->stageWidth(), 800.0);
        QCOMPARE(_stage->stageHeight(), 600.0);
    }

    void resizeIsAnnounced()
    {
        int resizes = 0;
        _stage->addEventListener(Stage::RESIZE, [&](Event &) { ++resizes; });
        resizeWindow(QSize(1200, 700));
        QVERIFY(resizes >= 1);
        const int before = resizes;
        resizeWindow(QSize(1200, 700));
        QCOMPARE(resizes, before);
    }

    void keysWithModifiers_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<bool>("alt");
        QTest::newRow("left") << int(Qt::Key_Left) << 0 << false << false << false;
        QTest::newRow("shift+right")
            << int(Qt::Key_Right) << int(Qt::ShiftModifier) << true << false << false;
        QTest::newRow("ctrl+shift+delete")
            << int(Qt::Key_Delete) << int(Qt::ControlModifier | Qt::ShiftModifier) << true << true
            << false;
        QTest::newRow("alt+a") << int(Qt::Key_A) << int(Qt::AltModifier) << false << false << true;
    }

    void keysWithModifiers()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, shift);
        QFETCH(bool, ctrl);
        QFETCH(bool, alt);
        QStringList seen;
        auto record = [&](Event &event) {
            auto &keyboard = static_cast<KeyboardEvent &>(event);
            // The modifier keys come as keys of their own, before and after.
            if (keyboard.keyCode() != key)
                return;
            QCOMPARE(keyboard.shiftKey(), shift);
            QCOMPARE(keyboard.ctrlKey(), ctrl);
            QCOMPARE(keyboard.altKey(), alt);
            seen << event.type();
        };
        _stage->addEventListener(KeyboardEvent::KEY_DOWN, record);
        _stage->addEventListener(KeyboardEvent::KEY_UP, record);
        QTest::keyClick(_window.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(seen, (QStringList {"keyDown", "keyUp"}));
    }

    void tabMovesTheFocusInTabOrderAndSpaceClicks()
    {
        const auto make = [this](int tabIndex, bool visible = true) {
            auto *view = new View(_stage);
            view->setSize(QSizeF(20, 20));
            view->setTabIndex(tabIndex);
            view->setVisible(visible);
            return view;
        };
        View *second = make(2);
        View *first = make(1);
        make(-1);
        make(0, false);
        QCOMPARE(_stage->tabOrder(), (QList<View *> {first, second}));
        const auto send = [this](int key, Qt::KeyboardModifiers modifiers = {}) {
            QKeyEvent press(QEvent::KeyPress, key, modifiers);
            QCoreApplication::sendEvent(_window.get(), &press);
        };
        send(Qt::Key_Tab);
        QCOMPARE(_stage->tabFocus(), first);
        send(Qt::Key_Tab);
        QCOMPARE(_stage->tabFocus(), second);
        send(Qt::Key_Tab);
        QCOMPARE(_stage->tabFocus(), first); // round again
        send(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(_stage->tabFocus(), second);
        int clicks = 0;
        second->addEventListener(QLatin1String(MouseEvent::CLICK), [&](Event &) { ++clicks; });
        send(Qt::Key_Space);
        send(Qt::Key_Return);
        QCOMPARE(clicks, 2);
        second->setVisible(false);
        QCOMPARE(_stage->tabOrder(), (QList<View *> {first}));
    }

    void pressesOnTheEmptyStage()
    {
        QStringList seen;
        for (const char *type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK}) {
            _stage->addEventListener(type, [&seen](Event &event) {
                auto &mouse = static_cast<MouseEvent &>(event);
                seen << QStringLiteral("%1 %2,%3")
                            .arg(event.type())
                            .arg(mouse.stagePosition().x())
                            .arg(mouse.stagePosition().y());
            });
        }
        resizeWindow(QSize(2140, 1300));
        QTest::mouseClick(_window.get(), Qt::LeftButton, {}, QPoint(200, 100));
        // In scene points.
        QCOMPARE(seen, (QStringList {"mouseDown 100,50", "mouseUp 100,50", "click 100,50"}));
    }

    void pointerAnywhereInTheWindowReachesTheStage()
    {
        auto *view = new View(_stage);
        auto *box = new RectangleShape(view);
        box->setSize(QSizeF(100, 100));
        box->setFillColor(Qt::red);
        QStringList seen;
        for (const char *type : {Stage::POINTER_DOWN, Stage::POINTER_MOVE, Stage::POINTER_UP}) {
            _stage->addEventListener(type, [&seen](Event &event) {
                const QPointF at = static_cast<MouseEvent &>(event).stagePosition();
                seen << QStringLiteral("%1 %2,%3").arg(event.type()).arg(at.x()).arg(at.y());
            });
        }
        int viewUps = 0;
        view->addEventListener(MouseEvent::MOUSE_UP, [&](Event &) { ++viewUps; });
        resizeWindow(QSize(2140, 1300));
        // Pressed on the view, dragged off it and released far away: the stage hears it all.
        QTest::mousePress(_window.get(), Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(_window.get(), QPoint(800, 600));
        QTest::mouseRelease(_window.get(), Qt::LeftButton, {}, QPoint(1000, 900));
        // (Qt's test functions move the pointer to a press or release first.)
        QCOMPARE(seen,
                 (QStringList {"pointerMove 10,10", "pointerDown 10,10", "pointerMove 400,300",
                               "pointerMove 500,450", "pointerUp 500,450"}));
        QCOMPARE(viewUps, 1);
        QCOMPARE(_stage->pointerPosition(), QPointF(500, 450));
        // Other buttons are not the pointer's press.
        seen.clear();
        QTest::mousePress(_window.get(), Qt::RightButton, {}, QPoint(20, 20));
        QTest::mouseRelease(_window.get(), Qt::RightButton, {}, QPoint(20, 20));
        QCOMPARE(seen, QStringList {"pointerMove 10,10"});
        delete view;
    }

    void wheelNotchesGoToTheViewUnderThePointer()
    {
        auto *view = new View(_stage);
        auto *box = new RectangleShape(view);
        box->setObjectName("box");
        box->setSize(QSizeF(100, 100));
        box->setFillColor(Qt::red);
        QStringList seen;
        _stage->addEventListener(MouseEvent::MOUSE_WHEEL, [&seen](Event &event) {
            auto &wheel = static_cast<MouseEvent &>(event);
            auto *target = dynamic_cast<QObject *>(event.target());
            seen << QStringLiteral("%1 %2 at %3,%4")
                        .arg(target->objectName())
                        .arg(wheel.delta())
                        .arg(wheel.stagePosition().x())
                        .arg(wheel.stagePosition().y());
        });
        const auto turn = [this](const QPointF &at, int angle) {
            QWheelEvent wheel(at, _window->mapToGlobal(at), QPoint(), QPoint(0, angle),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(_window.get(), &wheel);
        };
        turn(QPointF(50, 50), 120); // away from the learner
        turn(QPointF(50, 50), -240); // two towards
        // A precise wheel's small steps add up to a notch; nothing is sent before that.
        turn(QPointF(50, 50), 60);
        turn(QPointF(50, 50), 50);
        turn(QPointF(50, 50), 10);
        // Where no view is, the stage itself gets the turn.
        turn(QPointF(600, 400), -120);
        // The deepest view is the target; the event bubbles from it to the stage.
        QCOMPARE(seen,
                 (QStringList {"box 1 at 50,50", "box -2 at 50,50", "box 1 at 50,50",
                               "stage -1 at 600,400"}));
        delete view;
    }

    void frameRateDrivesTheFrameTicks()
    {
        _stage->setFrameRate(50);
        QCOMPARE(Clock::instance().frameRate(), 50.0);
        QCOMPARE(_stage->frameRate(), 50.0);
        int ticks = 0;
        const auto id = Clock::instance().onFrame([&] { ++ticks; });
        Clock::instance().advance(1000);
        QCOMPARE(ticks, 50);
        _stage->setFrameRate(30);
        ticks = 0;
        Clock::instance().advance(1000);
        QCOMPARE(ticks, 30);
        Clock::instance().cancel(id);
    }

    void contentRaisesEventsOnTheStage()
    {
        QQmlEngine *engine = QmlEngines::shared();
        QQmlComponent component(engine);
        component.setData("import QtQuick\nimport Lectern.Movie\n"
                          "Item { function open() { Stage.dispatch('bookLoaded', { pages: 12 }) }\n"
                          "       property real sceneWidth: Stage.stageWidth }",
                          QUrl("qrc:/tests/inline.qml"));
        std::unique_ptr<QObject> item(component.create());
        QVERIFY2(item, qPrintable(component.errorString()));
        QCOMPARE(item->property("sceneWidth").toReal(), 1070.0);
        QVariant pages;
        _stage->addEventListener("bookLoaded", [&](Event &event) { pages = event.value("pages"); });
        QMetaObject::invokeMethod(item.get(), "open");
        QCOMPARE(pages.toInt(), 12);
    }

    // Qt Quick's own animations (a NumberAnimation, a Timeline run by its animation) move with
    // the virtual clock only: real time passing does not move them.
    void qtQuickAnimationsFollowTheVirtualClock()
    {
        QQmlComponent component(QmlEngines::shared());
        component.setData(R"(import QtQuick
import QtQuick.Timeline
Item {
    property real value: 0
    NumberAnimation on value { from: 0; to: 100; duration: 1000 }
    Rectangle { id: box; objectName: "box"; width: 10; height: 10 }
    Timeline {
        startFrame: 0; endFrame: 100; enabled: true
        animations: [ TimelineAnimation { from: 0; to: 100; duration: 2000; running: true } ]
        KeyframeGroup { target: box; property: "x"
            Keyframe { frame: 0; value: 0 } Keyframe { frame: 100; value: 400 } }
    }
})",
                          QUrl("qrc:/tests/animation.qml"));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(item, qPrintable(component.errorString()));
        item->setParentItem(_stage);
        auto *box = item->findChild<QQuickItem *>("box");
        Clock::instance().advance(0);
        const qreal start = item->property("value").toReal();
        QTest::qWait(100); // real time, which must not count
        QCOMPARE(item->property("value").toReal(), start);
        QCOMPARE(box->x(), 0.0);
        Clock::instance().advance(500);
        QCOMPARE(item->property("value").toReal(), 50.0);
        QCOMPARE(box->x(), 100.0);
        Clock::instance().advance(1500);
        QCOMPARE(item->property("value").toReal(), 100.0);
        QCOMPARE(box->x(), 400.0);
        delete item;
    }
};

QTEST_MAIN(TestStage)
#include "tst_stage.moc"
