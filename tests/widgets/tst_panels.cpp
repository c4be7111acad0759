#include "fixture.h"

#include "platform/Bitmap.h"
#include "platform/Clock.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "widgets/Button.h"
#include "widgets/DropDownPanel.h"
#include "widgets/ModuleEndPanel.h"

#include <QTest>

using platform::View;
using widgets::Button;
using widgets::DropDownPanel;
using widgets::ModuleEndPanel;

// The pointer enters (or leaves) the panel at a moment of a timeline, in milliseconds.
struct Pointer
{
    int at;
    bool inside;
};
// What the panel shows at a moment.
struct Probe
{
    int at;
    const char *window;
    const char *text;
};
Q_DECLARE_METATYPE(Pointer)
Q_DECLARE_METATYPE(Probe)

class TestPanels : public QObject
{
    Q_OBJECT

    std::unique_ptr<WidgetFixture> _fixture;

    DropDownPanel *panel(const QString &layout)
    {
        QQuickItem *scene = _fixture->make(layout);
        return scene ? qobject_cast<DropDownPanel *>(View::findItem(scene, "panel")) : nullptr;
    }
    // The panel of the layout, closed to its strip with its text faded out.
    DropDownPanel *closedPanel()
    {
        DropDownPanel *p = panel("DownPanel.qml");
        p->collapse(true);
        return p;
    }
    // A point of the panel as shown (the strip of a closed "down" panel is its bottom edge,
    // shown at its top).
    QPoint onStrip(DropDownPanel *p) const { return WidgetFixture::at(p, {100, 90}); }

    // Pictures blend the edges of text and outlines a little differently: each colour may move a
    // bit.
    static bool looksAlike(const QImage &a, const QImage &b)
    {
        if (a.size() != b.size())
            return false;
        int worst = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(p) - qRed(q)),
                                  std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            }
        }
        return worst <= 48;
    }

    static QRectF state(DropDownPanel *p, const char *transition)
    {
        return p->scrollRectStates().value(p->direction()).value(transition).rectangle;
    }
    void advance(int ms) { _fixture->advance(ms); }

private Q_SLOTS:
    void initTestCase() { platform::Clock::useVirtualTime(); }
    void init()
    {
        platform::Stage::overrideHasPointer(true);
        _fixture = std::make_unique<WidgetFixture>();
    }
    void cleanup()
    {
        _fixture.reset();
        platform::Stage::overrideHasPointer(std::nullopt);
    }

    void partsDirectionAndStates_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("transition");
        QTest::addColumn<QRectF>("window");
        // H = 100, m = 22 (down); H = 120 (up).
        QTest::newRow("down show") << "DownPanel.qml"
                                   << "down"
                                   << "message"
                                   << "show" << QRectF(0, 78, 200, 22);
        QTest::newRow("down hide") << "DownPanel.qml"
                                   << "down"
                                   << "message"
                                   << "hide" << QRectF(0, 100, 200, 0);
        QTest::newRow("down expand") << "DownPanel.qml"
                                     << "down"
                                     << "message"
                                     << "expand" << QRectF(0, 0, 200, 100);
        QTest::newRow("down collapse") << "DownPanel.qml"
                                       << "down"
                                       << "message"
                                       << "collapse" << QRectF(0, 78, 200, 22);
        QTest::newRow("up show") << "UpPanel.qml"
                                 << "up"
                                 << "message"
                                 << "show" << QRectF(0, -98, 240, 120);
        QTest::newRow("up hide") << "UpPanel.qml"
                                 << "up"
                                 << "message"
                                 << "hide" << QRectF(0, -120, 240, 120);
        QTest::newRow("up expand") << "UpPanel.qml"
                                   << "up"
                                   << "message"
                                   << "expand" << QRectF(0, 0, 240, 120);
        QTest::newRow("up collapse") << "UpPanel.qml"
                                     << "up"
                                     << "message"
                                     << "collapse" << QRectF(0, -98, 240, 120);
    }

    void partsDirectionAndStates()
    {
        QFETCH(QString, layout);
        QFETCH(QString, direction);
        QFETCH(QString, text);
        QFETCH(QString, transition);
        QFETCH(QRectF, window);
        DropDownPanel *p = panel(layout);
        QVERIFY(p);
        QCOMPARE(p->direction(), direction);
        QCOMPARE(p->text()->objectName(), text);
        QCOMPARE(p->minY(), p->bg()->height() - 22);
        // Open at first, with the hand cursor; the parts leave the pointer to the panel.
        QCOMPARE(p->scrollRect(), QRectF(0, 0, p->width(), p->height()));
        QVERIFY(p->handCursor());
        QVERIFY(p->childrenIgnorePointer());
        QCOMPARE(state(p, qPrintable(transition)), window);
        // With now, a transition takes no time.
        if (transition == "show")
            p->show(true);
        else if (transition == "hide")
            p->hide(true);
        else if (transition == "expand")
            p->expand(true);
        else
            p->collapse(true);
        QCOMPARE(p->scrollRect(), window);
        QCOMPARE(p->scrollRect(), window);
    }

    // Pointer timelines at the default speed (0.7 s) and delay (200 ms): where the pointer goes
    // when, and what the panel shows at given moments. Window: "closed" (the strip), "open",
    // "moving" (between the two); text: 0, 1 or "fading" (between).
    void timing_data()
    {
        QTest::addColumn<bool>("startsOpen");
        QTest::addColumn<QList<Pointer>>("pointer");
        QTest::addColumn<QList<Probe>>("probes");
        QTest::newRow("opens 200 ms after entry, text from 515 ms")
            << false << QList<Pointer> {{0, true}}
            << QList<Probe> {{199, "closed", "0"},    {250, "moving", "0"},
                             {514, "moving", "0"},    {530, "moving", "fading"},
                             {900, "open", "fading"}, {1040, "open", "1"}};
        QTest::newRow("entering and leaving within 200 ms never opens")
            << false << QList<Pointer> {{0, true}, {150, false}}
            << QList<Probe> {{199, "closed", "0"}, {350, "closed", "0"}, {2000, "closed", "0"}};
        QTest::newRow("on exit the text fades from 480 ms, the panel closes from 550 ms")
            << true << QList<Pointer> {{0, true}, {0, false}}
            << QList<Probe> {{479, "open", "1"},
                             {500, "open", "fading"},
                             {560, "moving", "fading"},
                             {1250, "closed", "0"}};
        QTest::newRow("coming back before it closes keeps it open")
            << true << QList<Pointer> {{0, true}, {0, false}, {150, true}}
            << QList<Probe> {{400, "open", "1"}, {2000, "open", "1"}};
    }
    void timing()
    {
        QFETCH(bool, startsOpen);
        QFETCH(QList<Pointer>, pointer);
        QFETCH(QList<Probe>, probes);
        // The pointer starts away from where an earlier test may have left it.
        _fixture->move(QPoint(900, 600));
        DropDownPanel *p = panel("DownPanel.qml");
        if (startsOpen)
            p->expand(true);
        else
            p->collapse(true);
        const QPoint inside = startsOpen ? WidgetFixture::at(p, {100, 50}) : onStrip(p);
        const auto windowState = [&] {
            if (p->scrollRect() == state(p, "expand"))
                return QStringLiteral("open");
            return p->scrollRect() == state(p, "collapse") ? QStringLiteral("closed")
                                                           : QStringLiteral("moving");
        };
        const auto textState = [&] {
            const qreal alpha = p->text()->opacity();
            return alpha == 0 ? QStringLiteral("0")
                : alpha == 1  ? QStringLiteral("1")
                              : QStringLiteral("fading");
        };
        int now = 0;
        const auto advanceTo = [&](int ms) {
            advance(ms - now);
            now = ms;
        };
        for (int probe = 0, move = 0; probe < probes.size();) {
            if (move < pointer.size() && pointer[move].at <= probes[probe].at) {
                advanceTo(pointer[move].at);
                _fixture->move(pointer[move].inside ? inside : QPoint(900, 600));
                QCOMPARE(p->dots()->currentFrame(), pointer[move].inside ? 2 : 1);
                ++move;
                continue;
            }
            advanceTo(probes[probe].at);
            QCOMPARE(windowState(), QLatin1String(probes[probe].window));
            QCOMPARE(textState(), QLatin1String(probes[probe].text));
            ++probe;
        }
        QVERIFY(!p->hasPendingAction());
    }

    void expandNowOpensAndShowsTextAtOnce()
    {
        DropDownPanel *p = closedPanel();
        p->expand(true);
        QCOMPARE(p->scrollRect(), state(p, "expand"));
        QCOMPARE(p->text()->opacity(), 1.0);
        QVERIFY(!p->hasPendingAction());
    }

    void clickTogglesSnapshotMode()
    {
        DropDownPanel *p = panel("DownPanel.qml");
        const QList<QQuickItem *> parts = p->childItems();
        QCOMPARE(parts.size(), 5);
        const QRect shown(102, 102, 196, 96); // inside the outline
        const QImage before = _fixture->stage()->grab().copy(shown);
        const QPoint inside = WidgetFixture::at(p, {100, 50});
        QTest::mouseClick(_fixture->window(), Qt::LeftButton, {}, inside);
        QTRY_VERIFY(p->isSnapshotActive());
        // The pictures look like the parts they stand in for.
        QVERIFY(looksAlike(_fixture->stage()->grab().copy(shown), before));
        QCOMPARE(p->rawChildren(), parts);
        QCOMPARE(p->childItems().size(), 2);
        QCOMPARE(p->childItems().first(), p->snapshotHolder());
        QCOMPARE(p->childItems().last(), p->fadeHolder()); // the text's picture on top
        QCOMPARE(p->snapshot().size(), QSize(200, 100));
        QCOMPARE(p->fadeHolder()->position(), p->text()->position());
        QVERIFY(!p->fadeSnapshot().isNull());
        // The text's picture fades in its place.
        p->hideText(true);
        QCOMPARE(p->fadeHolder()->opacity(), 0.0);

        QTest::mouseClick(_fixture->window(), Qt::LeftButton, {}, inside);
        QVERIFY(!p->isSnapshotActive());
        QCOMPARE(p->childItems(), parts);
        QCOMPARE(p->text()->opacity(), 0.0);

        // Closed to its strip, the pictures are of the whole panel, shown through its window.
        p->collapse(true);
        const QRect strip(102, 102, 196, 18);
        const QImage closed = _fixture->stage()->grab().copy(strip);
        QTest::mouseClick(_fixture->window(), Qt::LeftButton, {}, onStrip(p));
        QTRY_VERIFY(p->isSnapshotActive());
        QVERIFY(looksAlike(_fixture->stage()->grab().copy(strip), closed));
        p->expand(true);
        QVERIFY(looksAlike(_fixture->stage()->grab().copy(shown), before));
    }

    void aClickWhileTheTextFadesLetsTheFadeFinish_data()
    {
        QTest::addColumn<bool>("showing");
        QTest::newRow("fading in") << true;
        QTest::newRow("fading out") << false;
    }
    void aClickWhileTheTextFadesLetsTheFadeFinish()
    {
        // A tap on a panel whose message is fading switches to its pictures; the message's
        // picture must go on to where the message was going, not stay as it was at the tap.
        QFETCH(bool, showing);
        DropDownPanel *p = showing ? closedPanel() : panel("DownPanel.qml");
        if (showing)
            p->showText();
        else
            p->hideText();
        advance(150);
        const qreal during = p->text()->opacity();
        QVERIFY(during > 0 && during < 1);
        p->toggleSnapshot(); // what a click does
        QTRY_VERIFY(p->isSnapshotActive());
        advance(1000);
        QCOMPARE(p->fadeHolder()->opacity(), showing ? 1.0 : 0.0);
        QCOMPARE(p->textAlpha(), showing ? 1.0 : 0.0);
        // And back to the real parts while the next fade runs.
        if (showing)
            p->hideText();
        else
            p->showText();
        advance(150);
        p->toggleSnapshot();
        QVERIFY(!p->isSnapshotActive());
        advance(1000);
        QCOMPARE(p->text()->opacity(), showing ? 0.0 : 1.0);
        QCOMPARE(p->textAlpha(), showing ? 0.0 : 1.0);
    }

    void moduleEndPanelClosesItsPanelAndRises()
    {
        QQuickItem *scene = _fixture->make("EndPanel.qml");
        auto *end = qobject_cast<ModuleEndPanel *>(View::findItem(scene, "end"));
        QVERIFY(end);
        DropDownPanel *inner = end->endPanel();
        QVERIFY(!end->isVisible());
        QCOMPARE(end->scrollRect(), QRectF(0, 0, 320, 200));
        QCOMPARE(inner->direction(), QStringLiteral("up"));
        // The inner panel closes to its strip 200 ms after construction.
        QVERIFY(inner->hasPendingAction());
        advance(1250);
        QCOMPARE(inner->scrollRect(), state(inner, "collapse"));

        end->setVisible(true);
        end->show();
        QCOMPARE(end->scrollRect(), QRectF(0, -120, 320, 120)); // below its window
        advance(500);
        QVERIFY(end->scrollRect().y() > -120 && end->scrollRect().y() < 0);
        advance(500);
        QCOMPARE(end->scrollRect(), QRectF(0, 0, 320, 120));

        end->setScrollRect(QRectF(0, 0, 320, 200));
        end->show(true);
        QCOMPARE(end->scrollRect(), QRectF(0, 0, 320, 120));
    }

    void buttonFollowsThePointer_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<int>("frame");
        QTest::newRow("at rest") << QStringList {} << 1;
        QTest::newRow("over") << QStringList {"over"} << 4;
        QTest::newRow("pressed") << QStringList {"over", "press"} << 6;
        QTest::newRow("released") << QStringList {"over", "press", "release"} << 4;
        QTest::newRow("out") << QStringList {"over", "out"} << 2;
    }

    void buttonFollowsThePointer()
    {
        QFETCH(QStringList, actions);
        QFETCH(int, frame);
        for (const bool touch : {false, true}) {
            platform::Stage::overrideHasPointer(!touch);
            auto *button = _fixture->make<Button>("FourStateButton.qml");
            QVERIFY(button);
            QCOMPARE(button->handCursor(), !touch);
            QVERIFY(!button->isPlaying());
            const QPoint on = WidgetFixture::at(button, {60, 20});
            for (const QString &action : std::as_const(actions)) {
                if (action == "over")
                    _fixture->move(on);
                else if (action == "press")
                    _fixture->press(on);
                else if (action == "release")
                    _fixture->release(on);
                else
                    _fixture->move(QPoint(900, 600));
            }
            // On a touch screen the button never leaves its first frame.
            QCOMPARE(button->currentFrame(), touch ? 1 : frame);
            _fixture->move(QPoint(900, 600));
            delete button;
        }
    }
};

QTEST_MAIN(TestPanels)
#include "tst_panels.moc"
