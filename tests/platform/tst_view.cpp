#include "sample/SampleCard.h"

#include "platform/Bitmap.h"
#include "platform/Clock.h"
#include "platform/Layouts.h"
#include "platform/Log.h"
#include "platform/MouseEvent.h"
#include "platform/MovieButton.h"
#include "platform/ShapeView.h"
#include "platform/Stage.h"
#include "platform/TextField.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqml.h>

using namespace platform;

namespace {

QStringList g_log;
void collectLog(const QString &line)
{
    g_log << line;
}

class CountingView : public View
{
public:
    using View::View;
    int added = 0;
    int removed = 0;

protected:
    void onAddedToStage() override { ++added; }
    void onRemovedFromStage() override { ++removed; }
};

// A shadowed view that counts how often it is drawn.
class CountingPaint : public PaintedView
{
public:
    using PaintedView::PaintedView;
    int paints = 0;
    void setColor(const QColor &color)
    {
        _color = color;
        repaint();
    }

protected:
    void paint(QPainter &painter) override
    {
        ++paints;
        painter.fillRect(QRectF(0, 0, width(), height()), _color);
    }

private:
    QColor _color = Qt::black;
};

// Colours are compared with a little room for anti-aliasing and rounding.
bool near(QRgb a, QColor b, int tolerance = 6)
{
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance
        && std::abs(qBlue(a) - b.blue()) <= tolerance;
}

RectangleShape *rectangle(QQuickItem *parent, const QRectF &box, const QColor &fill,
                          const QString &name = {})
{
    auto *shape = new RectangleShape(parent);
    shape->setObjectName(name);
    shape->setPosition(box.topLeft());
    shape->setSize(box.size());
    shape->setFillColor(fill);
    return shape;
}

// A plain Qt Quick item that takes presses itself, as an editor or an authored mouse area does.
class PressableItem : public QQuickItem
{
public:
    PressableItem(QQuickItem *parent, QStringList *presses)
        : QQuickItem(parent)
        , _presses(presses)
    {
        setFlag(ItemHasContents);
        setAcceptedMouseButtons(Qt::LeftButton);
        setAcceptHoverEvents(true);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        *_presses << objectName();
        event->accept();
    }

private:
    QStringList *_presses;
};

} // namespace

class TestView : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQuickWindow> _window;
    Stage *_stage = nullptr;

    QImage frame() { return _stage->grab(); }

private Q_SLOTS:
    void initTestCase()
    {
        Clock::useVirtualTime();
        setLogSink(collectLog);
    }

    void init()
    {
        _window = std::make_unique<QQuickWindow>();
        _window->resize(Stage::DEFAULT_WIDTH, Stage::DEFAULT_HEIGHT);
        _window->setColor(Qt::white);
        _stage = new Stage(_window.get());
        _window->show();
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
        g_log.clear();
    }

    void cleanup()
    {
        delete _stage;
        _window.reset();
    }

    void childrenAreFoundByName()
    {
        View root;
        auto *panel = new View(&root);
        panel->setObjectName("panel");
        auto *wrapper = new QQuickItem(panel);
        auto *label = new TextField(wrapper);
        label->setObjectName("label");
        auto *other = new View(&root);
        other->setObjectName("label");

        QCOMPARE(root.child<View>("panel"), panel);
        QCOMPARE(root.child("label"), other); // direct children only
        QCOMPARE(root.child<TextField>("label"), nullptr); // right name, wrong kind
        QCOMPARE(root.find<TextField>("panel/label"), label);
        QCOMPARE(root.find("panel/missing"), nullptr);
        QCOMPARE(panel->find<TextField>("label"), label);
    }

    void accessibilityNames()
    {
        auto *view = new View(_stage);
        view->setAccessibleName("Title");
        view->setAccessibleDescription("The screen's title");
        QCOMPARE(view->accessibleName(), QStringLiteral("Title"));
        // The names reach Qt Quick's accessibility of the item.
        QObject *accessible = qmlAttachedPropertiesObject(
            view,
            qmlAttachedPropertiesFunction(
                nullptr, QMetaType::fromName("QQuickAccessibleAttached*").metaObject()),
            false);
        QVERIFY(accessible);
        QCOMPARE(accessible->property("name").toString(), QStringLiteral("Title"));
        QCOMPARE(accessible->property("description").toString(),
                 QStringLiteral("The screen's title"));
        delete view;
    }

    void stageHooksFollowTheWindow()
    {
        auto *view = new CountingView;
        auto *inner = new CountingView(view);
        int events = 0;
        inner->addEventListener(View::ADDED_TO_STAGE, [&](Event &) { ++events; });
        QVERIFY(!view->isOnStage());
        _stage->addChild(view);
        QCOMPARE(view->added, 1);
        QCOMPARE(inner->added, 1);
        QCOMPARE(events, 1);
        QCOMPARE(inner->stage(), _stage);
        view->setParentItem(nullptr);
        QCOMPARE(view->removed, 1);
        QCOMPARE(inner->removed, 1);
        QCOMPARE(inner->stage(), nullptr);
        delete view;
    }

    void eventsBubbleToTheStage_data()
    {
        QTest::addColumn<QString>("stopAt");
        QTest::addColumn<bool>("bubbles");
        QTest::addColumn<QStringList>("reached");
        QTest::newRow("all the way")
            << QString() << true << QStringList {"grandchild", "child", "view", "stage"};
        QTest::newRow("stopped at child") << "child" << true << QStringList {"grandchild", "child"};
        QTest::newRow("not bubbling") << QString() << false << QStringList {"grandchild"};
    }

    void eventsBubbleToTheStage()
    {
        QFETCH(QString, stopAt);
        QFETCH(bool, bubbles);
        QFETCH(QStringList, reached);
        auto *view = new View;
        auto *child = new View(view);
        // A plain item between views does not stop the event.
        auto *plain = new QQuickItem(child);
        auto *grandchild = new View(plain);
        _stage->addChild(view);
        QStringList seen;
        EventTarget *target = nullptr;
        auto listen = [&](EventTarget *on, const QString &name) {
            on->addEventListener("ping", [&, name, on](Event &event) {
                seen << name;
                target = event.target();
                QCOMPARE(event.currentTarget(), on);
                if (name == stopAt)
                    event.stopPropagation();
            });
        };
        listen(grandchild, "grandchild");
        listen(child, "child");
        listen(view, "view");
        listen(_stage, "stage");
        grandchild->dispatchEvent(Event("ping", bubbles));
        QCOMPARE(seen, reached);
        QCOMPARE(target, grandchild);
        delete view;
    }

    void pointerEventsGoToTheViewUnderThePointer()
    {
        auto *below = rectangle(_stage, {0, 0, 400, 400}, Qt::gray, "below");
        auto *container = new View(_stage); // draws nothing itself
        container->setSize(QSizeF(1070, 650));
        auto *button = rectangle(container, {100, 100, 80, 40}, Qt::red, "button");
        QStringList seen;
        auto record = [&](EventTarget *on, const QString &name, const QString &type) {
            on->addEventListener(type, [&seen, name, type](Event &event) {
                auto &mouse = static_cast<MouseEvent &>(event);
                seen << QStringLiteral("%1 %2 on %3 at %4,%5")
                            .arg(name, type, static_cast<View *>(event.target())->objectName())
                            .arg(mouse.localPosition().x())
                            .arg(mouse.localPosition().y());
            });
        };
        for (const char *type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK}) {
            record(container, "container", type);
            record(below, "below", type);
        }
        QTest::mouseClick(_window.get(), Qt::LeftButton, {}, QPoint(110, 105));
        QCOMPARE(seen,
                 (QStringList {"container mouseDown on button at 10,5",
                               "container mouseUp on button at 10,5",
                               "container click on button at 10,5"}));
        seen.clear();
        // Where the container has nothing, the pointer reaches what lies below it.
        QTest::mouseClick(_window.get(), Qt::LeftButton, {}, QPoint(300, 300));
        QCOMPARE(seen.size(), 3);
        QVERIFY(seen.first().startsWith("below mouseDown on below"));

        // Roll-over and roll-out reach each view entered and left, without bubbling: moving
        // between two children of the container does not roll out of the container.
        seen.clear();
        auto *second = rectangle(container, {180, 100, 80, 40}, Qt::red, "second");
        QStringList rolls;
        for (View *view : std::initializer_list<View *> {container, button, second}) {
            view->addEventListener(MouseEvent::ROLL_OVER, [&rolls, view](Event &event) {
                QCOMPARE(event.target(), view);
                rolls << view->objectName() + " over";
            });
            view->addEventListener(MouseEvent::ROLL_OUT, [&rolls, view](Event &) {
                rolls << view->objectName() + " out";
            });
        }
        container->setObjectName("container");
        QTest::mouseMove(_window.get(), QPoint(600, 600));
        QTest::mouseMove(_window.get(), QPoint(120, 110));
        QTest::mouseMove(_window.get(), QPoint(200, 110));
        QTest::mouseMove(_window.get(), QPoint(600, 600));
        QTRY_COMPARE(rolls,
                     (QStringList {"container over", "button over", "button out", "second over",
                                   "second out", "container out"}));
        delete container;
        delete below;
    }

    void pointerSettings_data()
    {
        QTest::addColumn<bool>("ignores");
        QTest::addColumn<bool>("childrenIgnore");
        // Who takes a press on the panel's own drawing, on its child view, on a child view added
        // after the settings, and on a plain item inside it.
        QTest::addColumn<QStringList>("pressed");
        QTest::newRow("takes the pointer")
            << false << false << QStringList {"panel", "child", "late", "plain"};
        QTest::newRow("ignores the pointer")
            << true << false << QStringList {"below", "child", "late", "below"};
        QTest::newRow("children ignore the pointer")
            << false << true << QStringList {"panel", "panel", "panel", "panel"};
        QTest::newRow("both") << true << true << QStringList {"below", "below", "below", "below"};
    }

    void pointerSettings()
    {
        QFETCH(bool, ignores);
        QFETCH(bool, childrenIgnore);
        QFETCH(QStringList, pressed);
        QStringList presses;
        auto *below = rectangle(_stage, {0, 0, 600, 600}, Qt::lightGray, "below");
        auto *panel = rectangle(_stage, {100, 100, 400, 200}, Qt::gray, "panel");
        rectangle(panel, {10, 10, 50, 50}, Qt::red, "child");
        auto *plain = new PressableItem(panel, &presses);
        plain->setObjectName("plain");
        plain->setPosition(QPointF(300, 10));
        plain->setSize(QSizeF(50, 50));
        panel->setIgnoresPointer(ignores);
        panel->setChildrenIgnorePointer(childrenIgnore);
        rectangle(panel, {100, 10, 50, 50}, Qt::blue, "late");
        _stage->addEventListener(MouseEvent::MOUSE_DOWN, [&presses](Event &event) {
            presses
                << static_cast<QQuickItem *>(dynamic_cast<View *>(event.target()))->objectName();
        });
        for (const QPoint &at :
             {QPoint(150, 250), QPoint(120, 120), QPoint(220, 120), QPoint(420, 120)})
            QTest::mouseClick(_window.get(), Qt::LeftButton, {}, at);
        QCOMPARE(presses, pressed);
        // None of it takes focus or keys from the view.
        QVERIFY(panel->isEnabled());
        panel->forceActiveFocus();
        QVERIFY(panel->hasActiveFocus());

        // Back to the defaults, everything takes the pointer again.
        panel->setIgnoresPointer(false);
        panel->setChildrenIgnorePointer(false);
        presses.clear();
        for (const QPoint &at :
             {QPoint(150, 250), QPoint(120, 120), QPoint(220, 120), QPoint(420, 120)})
            QTest::mouseClick(_window.get(), Qt::LeftButton, {}, at);
        QCOMPARE(presses, (QStringList {"panel", "child", "late", "plain"}));
        _stage->removeEventListeners(MouseEvent::MOUSE_DOWN);
        delete panel;
        delete below;
    }

    void oneTargetRollsAsAWhole()
    {
        auto *button = new View(_stage);
        button->setObjectName("button");
        button->setChildrenIgnorePointer(true);
        button->setHandCursor(true);
        auto *left = rectangle(button, {100, 100, 50, 50}, Qt::red, "left");
        auto *right = rectangle(button, {150, 100, 50, 50}, Qt::blue, "right");
        QStringList rolls;
        for (View *view : std::initializer_list<View *> {button, left, right}) {
            view->addEventListener(MouseEvent::ROLL_OVER, [&rolls, view](Event &) {
                rolls << view->objectName() + " over";
            });
            view->addEventListener(MouseEvent::ROLL_OUT, [&rolls, view](Event &) {
                rolls << view->objectName() + " out";
            });
        }
        QTest::mouseMove(_window.get(), QPoint(600, 600));
        QTest::mouseMove(_window.get(), QPoint(120, 120));
        QCOMPARE(_window->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseMove(_window.get(), QPoint(180, 120));
        QTest::mouseMove(_window.get(), QPoint(600, 600));
        QTRY_COMPARE(rolls, (QStringList {"button over", "button out"}));
        delete button;
    }

    void handCursorShowsOverTheViewsChildren()
    {
        auto *view = new View(_stage);
        rectangle(view, {50, 50, 100, 100}, Qt::red);
        view->setHandCursor(true);
        QCOMPARE(view->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseMove(_window.get(), QPoint(100, 100));
        QCOMPARE(_window->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseMove(_window.get(), QPoint(300, 300));
        QCOMPARE(_window->cursor().shape(), Qt::ArrowCursor);
        view->setIgnoresPointer(true);
        QTest::mouseMove(_window.get(), QPoint(101, 101));
        QCOMPARE(_window->cursor().shape(), Qt::ArrowCursor);
        view->setHandCursor(false);
        QCOMPARE(view->cursor().shape(), Qt::ArrowCursor);
        delete view;
    }

    void shapesDraw_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QPoint>("inside");
        QTest::addColumn<QPoint>("outside");
        // Shapes in the box (100, 100) to (300, 200).
        QTest::newRow("rectangle") << "rectangle" << QPoint(102, 102) << QPoint(98, 150);
        QTest::newRow("rounded") << "rounded" << QPoint(200, 102) << QPoint(102, 102);
        QTest::newRow("ellipse") << "ellipse" << QPoint(200, 150) << QPoint(110, 110);
        QTest::newRow("triangle") << "triangle" << QPoint(200, 190) << QPoint(110, 110);
        QTest::newRow("right triangle") << "triangleRight" << QPoint(110, 150) << QPoint(280, 110);
    }

    void shapesDraw()
    {
        QFETCH(QString, kind);
        QFETCH(QPoint, inside);
        QFETCH(QPoint, outside);
        ShapeView *shape = nullptr;
        if (kind == "rectangle" || kind == "rounded") {
            auto *rect = new RectangleShape(_stage);
            rect->setRadius(kind == "rounded" ? 30 : 0);
            shape = rect;
        } else if (kind == "ellipse") {
            shape = new EllipseShape(_stage);
        } else {
            auto *triangle = new TriangleShape(_stage);
            if (kind == "triangleRight")
                triangle->setDirection(TriangleShape::Right);
            shape = triangle;
        }
        shape->setPosition(QPointF(100, 100));
        shape->setSize(QSizeF(200, 100));
        shape->setFillColor(QColor("#2060d0"));
        QImage image = frame();
        QVERIFY(near(image.pixel(inside), QColor("#2060d0")));
        QVERIFY(near(image.pixel(outside), Qt::white));
        // The hit test follows the shape, not its box.
        QVERIFY(shape->contains(shape->mapFromScene(inside)));
        QVERIFY(!shape->contains(shape->mapFromScene(outside)));

        // An outline without fill: the edge is drawn, the inside is not.
        shape->setFillColor(Qt::transparent);
        shape->setLineColor(Qt::black);
        shape->setLineWidth(4);
        image = frame();
        QVERIFY(near(image.pixel(200, 150), Qt::white));
        if (kind == "rectangle")
            QVERIFY(near(image.pixel(100, 150), Qt::black, 20));
        delete shape;
    }

    void shadowAndTint()
    {
        auto *shape = rectangle(_stage, {100, 100, 100, 100}, QColor("#d03030"));
        shape->shadow()->enabled = true;
        shape->shadow()->distance = 10;
        shape->shadow()->angle = 45;
        shape->shadow()->blurX = shape->shadow()->blurY = 2;
        shape->shadow()->color = Qt::black;
        Q_EMIT shape->shadow()->changed();
        QImage image = frame();
        QVERIFY(near(image.pixel(150, 150), QColor("#d03030")));
        // Down and to the right of the shape lies its shadow; up and left is clear.
        QVERIFY(qGray(image.pixel(205, 205)) < 60);
        QVERIFY(near(image.pixel(95, 95), Qt::white));

        // A knocked-out shadow shows only around the shape.
        shape->shadow()->knockout = true;
        Q_EMIT shape->shadow()->changed();
        image = frame();
        QVERIFY(near(image.pixel(150, 150), Qt::white));
        QVERIFY(qGray(image.pixel(205, 205)) < 60);
        shape->shadow()->knockout = false;
        shape->shadow()->enabled = false;
        Q_EMIT shape->shadow()->changed();

        // A full tint replaces the colour and keeps the shape; half a tint mixes.
        shape->tint()->color = QColor("#0000ff");
        Q_EMIT shape->tint()->changed();
        image = frame();
        QVERIFY(near(image.pixel(150, 150), QColor("#0000ff")));
        QVERIFY(near(image.pixel(95, 150), Qt::white));
        shape->tint()->amount = 0.5;
        Q_EMIT shape->tint()->changed();
        image = frame();
        QVERIFY(near(image.pixel(150, 150), QColor(0xd0 / 2, 0x30 / 2, (0x30 + 0xff) / 2), 8));

        // Pictures take effects too.
        QImage green(20, 20, QImage::Format_ARGB32_Premultiplied);
        green.fill(Qt::green);
        auto *bitmap = new Bitmap(green, _stage);
        bitmap->setPosition(QPointF(400, 100));
        bitmap->tint()->color = Qt::red;
        Q_EMIT bitmap->tint()->changed();
        image = frame();
        QVERIFY(near(image.pixel(410, 110), Qt::red));
        delete bitmap;
        delete shape;
    }

    // A drawing and its shadow are made once and shown until the view, its effects or the
    // scale it is shown at change.
    void drawingsAreKeptUntilTheyChange()
    {
        auto *view = new CountingPaint(_stage);
        view->setPosition(QPointF(100, 100));
        view->setSize(QSizeF(100, 100));
        view->shadow()->enabled = true;
        view->shadow()->distance = 10;
        view->shadow()->blurX = view->shadow()->blurY = 4;
        Q_EMIT view->shadow()->changed();
        frame();
        QCOMPARE(view->paints, 1);
        view->update();
        view->setPosition(QPointF(120, 100));
        view->setOpacity(0.9);
        QImage image = frame();
        QCOMPARE(view->paints, 1);
        QVERIFY(near(image.pixel(170, 150), QColor(26, 26, 26), 8));
        view->setColor(Qt::red);
        image = frame();
        QCOMPARE(view->paints, 2);
        QVERIFY(qRed(image.pixel(170, 150)) > 200 && qGreen(image.pixel(170, 150)) < 60);
        view->setSize(QSizeF(50, 100));
        frame();
        QCOMPARE(view->paints, 3);
        view->shadow()->distance = 2;
        Q_EMIT view->shadow()->changed();
        frame();
        QCOMPARE(view->paints, 4);
        _window->resize(2140, 1300);
        QTRY_COMPARE(_stage->sceneScale(), 2.0);
        frame();
        QCOMPARE(view->paints, 5);
        delete view;
    }

    void shapesFollowTheStageScale()
    {
        // Painted views draw at the resolution they are shown at: no blurred edges when scaled.
        auto *shape = rectangle(_stage, {100, 100, 50, 50}, Qt::black);
        frame();
        _window->resize(2140, 1300);
        QTRY_COMPARE(_stage->sceneScale(), 2.0);
        const QImage image = frame();
        // The edge falls between two pixels, with nothing smeared on either side.
        QVERIFY(near(image.pixel(200, 250), Qt::black, 2));
        QVERIFY(near(image.pixel(199, 250), Qt::white, 2));
        QVERIFY(near(image.pixel(299, 250), Qt::black, 2));
        QVERIFY(near(image.pixel(300, 250), Qt::white, 2));
        delete shape;
    }

    void visibleWindowShowsAndHitsOnlyItsPart()
    {
        // Red above, blue below; only the lower half is in the window.
        auto *view = new View(_stage);
        view->setPosition(QPointF(100, 100));
        view->setSize(QSizeF(200, 100));
        rectangle(view, {0, 0, 200, 50}, Qt::red);
        rectangle(view, {0, 50, 200, 50}, Qt::blue);
        int presses = 0;
        view->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event &) { ++presses; });
        view->setScrollRect(QRectF(0, 50, 200, 50));
        QImage shot = frame();
        QVERIFY(near(shot.pixel(150, 110), Qt::blue)); // shown at the view's own place
        QVERIFY(near(shot.pixel(150, 160), Qt::white));
        QCOMPARE(view->position(), QPointF(100, 100));
        QTest::mousePress(_window.get(), Qt::LeftButton, {}, QPoint(150, 110));
        QTest::mouseRelease(_window.get(), Qt::LeftButton, {}, QPoint(150, 110));
        QTest::mousePress(_window.get(), Qt::LeftButton, {}, QPoint(150, 170));
        QTest::mouseRelease(_window.get(), Qt::LeftButton, {}, QPoint(150, 170));
        QCOMPARE(presses, 1);

        // Each change of the window shows at once; a null window shows the whole view again.
        view->setScrollRect(QRectF(0, 0, 200, 20));
        shot = frame();
        QVERIFY(near(shot.pixel(150, 110), Qt::red));
        QVERIFY(near(shot.pixel(150, 130), Qt::white));
        view->setScrollRect(QRectF());
        shot = frame();
        QVERIFY(near(shot.pixel(150, 130), Qt::red));
        QVERIFY(near(shot.pixel(150, 190), Qt::blue));
        QVERIFY(!view->clip());
        delete view;
    }

    void maskClipsAViewAsItMoves()
    {
        auto *mask = rectangle(_stage, {400, 100, 100, 100}, Qt::red, "mask");
        auto *body = new View(_stage);
        body->setPosition(QPointF(400, 100));
        rectangle(body, {0, 0, 100, 300}, QColor("#30a050"));
        int presses = 0;
        body->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event &) { ++presses; });
        body->setMask(mask);
        QCOMPARE(mask->opacity(), 0.0); // a mask is not drawn
        QVERIFY(mask->ignoresPointer());
        QImage shot = frame();
        QVERIFY(near(shot.pixel(450, 150), QColor("#30a050")));
        QVERIFY(near(shot.pixel(450, 250), Qt::white));
        QTest::mouseClick(_window.get(), Qt::LeftButton, {}, QPoint(450, 250));
        QCOMPARE(presses, 0);

        // Scrolling the body moves it under the mask; moving the mask moves the clip.
        body->setY(20);
        shot = frame();
        QVERIFY(near(shot.pixel(450, 110), QColor("#30a050")));
        QVERIFY(near(shot.pixel(450, 210), Qt::white));
        mask->setY(150);
        shot = frame();
        QVERIFY(near(shot.pixel(450, 140), Qt::white));
        QVERIFY(near(shot.pixel(450, 240), QColor("#30a050")));
        QTest::mouseClick(_window.get(), Qt::LeftButton, {}, QPoint(450, 240));
        QCOMPARE(presses, 1);

        body->setMask(nullptr);
        QCOMPARE(mask->opacity(), 1.0);
        QVERIFY(!mask->ignoresPointer());
        QVERIFY(!body->clip());
        // A mask that goes away takes its clip with it.
        auto *other = rectangle(_stage, {0, 0, 10, 10}, Qt::red);
        body->setMask(other);
        delete other;
        QVERIFY(!body->mask());
        QVERIFY(near(frame().pixel(450, 300), QColor("#30a050")));
        delete body;
        delete mask;
    }

    void maskClipsTextAsItScrolls_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("paragraphs");
        QTest::newRow("large text, several moves") << 30 << 7 << 8 << 4;
        QTest::newRow("a line just out of the mask") << 15 << 18 << 1 << 4;
        QTest::newRow("part of a line out") << 15 << 9 << 1 << 4;
        // Qt Quick draws only what is in view of a long text.
        QTest::newRow("a long text, far down") << 15 << 25 << 40 << 160;
    }
    void maskClipsTextAsItScrolls()
    {
        QFETCH(int, size);
        QFETCH(int, step);
        QFETCH(int, steps);
        QFETCH(int, paragraphs);
        auto *room = new View(_stage);
        room->setSize(QSizeF(1070, 650));
        room->setClip(true);
        auto *mask = rectangle(room, {100, 100, 300, 60}, Qt::red, "mask");
        auto *body = new View(room);
        body->setPosition(QPointF(100, 100));
        auto *text = new TextField(body);
        text->setWidth(300);
        text->setMultiline(true);
        text->setWordWrap(true);
        text->setAutoSize(TextField::Left);
        const QString line
            = QStringLiteral("<P><FONT SIZE=\"%1\">gggg yyyy pppp</FONT></P>").arg(size);
        text->setHtmlText(line.repeated(paragraphs));
        body->setSize(text->size());
        // A panel that passes its width on, as the screen's body does.
        connect(body, &QQuickItem::widthChanged, text, [=] { text->setWidth(body->width()); });
        body->setMask(mask);
        frame();
        // The clip follows without the body's size changing, so the text is not laid out.
        QSignalSpy widths(body, &QQuickItem::widthChanged);
        QSignalSpy heights(body, &QQuickItem::heightChanged);
        QSignalSpy layouts(text, &TextField::textLayoutChanged);
        for (int n = 1; n <= steps; ++n) {
            body->setY(100 - n * step);
            frame();
        }
        QCOMPARE(widths.count() + heights.count() + layouts.count(), 0);
        QCOMPARE(body->width(), text->width());
        const QImage shot = frame();
        int inked = 0;
        for (int y = 40; y < 100; ++y) {
            for (int x = 100; x < 400; ++x)
                inked += !near(shot.pixel(x, y), Qt::white);
        }
        QCOMPARE(inked, 0);
        // What has come into the mask shows.
        int shown = 0;
        for (int y = 100; y < 160; ++y) {
            for (int x = 100; x < 400; ++x)
                shown += !near(shot.pixel(x, y), Qt::white);
        }
        QVERIFY(shown > 100);
        delete room;
    }

    void snapshotOfAView()
    {
        auto *view = new View(_stage);
        view->setPosition(QPointF(300, 300));
        view->setSize(QSizeF(40, 30));
        rectangle(view, {0, 0, 40, 30}, QColor("#30a050"));
        QImage picture;
        bool done = false;
        view->snapshot([&](const QImage &image) {
            picture = image;
            done = true;
        });
        QTRY_VERIFY(done); // the grab completes with the next rendered frame
        QCOMPARE(picture.size(), QSize(40, 30));
        QVERIFY(near(picture.pixel(20, 15), QColor("#30a050")));
        delete view;

        View away;
        bool called = false;
        away.snapshot([&](const QImage &image) { called = image.isNull(); });
        QVERIFY(called);
    }

    void layoutPartsAreFoundByName()
    {
        std::unique_ptr<SampleCard> card(SampleCard::create());
        QVERIFY(card);
        QVERIFY(card->background());
        QVERIFY(card->titleField());
        QVERIFY(card->closeButton());
        QCOMPARE(card->background()->fillColor(), QColor("#fafafa"));
        card->setTitle("Hello <B>there</B>");
        QCOMPARE(card->titleField()->text(), QStringLiteral("Hello there"));

        _stage->addChild(card.get());
        card->setPosition(QPointF(100, 100));
        QTest::mouseClick(_window.get(), Qt::LeftButton, {}, QPoint(100 + 262 + 13, 100 + 10 + 13));
        QCOMPARE(card->closeClicks(), 1);
        QTest::mouseClick(_window.get(), Qt::LeftButton, {}, QPoint(100 + 150, 100 + 150));
        QCOMPARE(card->closeClicks(), 1);
        card->setParentItem(nullptr);

        // The wrong root class, or a layout that does not exist, gives nothing and says why.
        QCOMPARE(Layouts::create<MovieButton>("sample/SampleCard"), nullptr);
        QVERIFY(g_log.join('\n').contains("the root is a SampleCard, not a platform::MovieButton"));
        QCOMPARE(Layouts::create<View>("sample/NoSuchLayout"), nullptr);
    }

    void movieButtonStates()
    {
        auto *button = new MovieButton;
        rectangle(button, {0, 0, 60, 30}, Qt::red, "up");
        rectangle(button, {0, 0, 60, 30}, Qt::green, "over");
        rectangle(button, {0, 0, 60, 30}, Qt::blue, "down");
        button->setPosition(QPointF(500, 500));
        _stage->addChild(button);
        QSignalSpy clicked(button, &MovieButton::clicked);
        QSignalSpy over(button, &MovieButton::rolledOver);
        QSignalSpy out(button, &MovieButton::rolledOut);
        QVERIFY(button->handCursor());
        // Looks switch with the pointer.
        QTest::mouseMove(_window.get(), QPoint(10, 10));
        QTest::mouseMove(_window.get(), QPoint(510, 510));
        QCOMPARE(button->buttonState(), MovieButton::Over);
        QVERIFY(near(frame().pixel(530, 515), Qt::green));
        QTest::mousePress(_window.get(), Qt::LeftButton, {}, QPoint(510, 510));
        QCOMPARE(button->buttonState(), MovieButton::Down);
        QVERIFY(near(frame().pixel(530, 515), Qt::blue));
        QTest::mouseRelease(_window.get(), Qt::LeftButton, {}, QPoint(510, 510));
        QCOMPARE(button->buttonState(), MovieButton::Over);
        QCOMPARE(clicked.size(), 1);
        QTest::mouseMove(_window.get(), QPoint(10, 10));
        QCOMPARE(button->buttonState(), MovieButton::Up);
        QVERIFY(near(frame().pixel(530, 515), Qt::red));
        QCOMPARE(over.size(), 1);
        QCOMPARE(out.size(), 1);

        // Pressed, dragged out and released outside: no click.
        QTest::mousePress(_window.get(), Qt::LeftButton, {}, QPoint(510, 510));
        QTest::mouseRelease(_window.get(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicked.size(), 1);

        // The keyboard's focus shows the over look, as the pointer does.
        QTest::mouseMove(_window.get(), QPoint(510, 510));
        QTest::mouseMove(_window.get(), QPoint(10, 10));
        QVERIFY(near(frame().pixel(530, 515), Qt::red));
        button->setTabIndex(1);
        QVERIFY(_stage->moveTabFocus());
        QVERIFY(near(frame().pixel(530, 515), Qt::green));
        _stage->forceActiveFocus();
        QVERIFY(near(frame().pixel(530, 515), Qt::red));
        delete button;
    }
};

QTEST_MAIN(TestView)
#include "tst_view.moc"
