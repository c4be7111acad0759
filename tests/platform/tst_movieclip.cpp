#include "platform/Clock.h"
#include "platform/FrameScript.h"
#include "platform/Log.h"
#include "platform/MovieButton.h"
#include "platform/MovieClip.h"
#include "platform/QmlEngines.h"
#include "platform/TextField.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

using platform::Clock;
using platform::MovieClip;

namespace {
QStringList g_log;
void collectLog(const QString &line)
{
    g_log << line;
}
} // namespace

class TestMovieClip : public QObject
{
    Q_OBJECT

    QQmlEngine *_engine = nullptr;

    // A clip made from QML text; the test owns it.
    std::unique_ptr<MovieClip> movie(const QByteArray &body)
    {
        QQmlComponent component(_engine);
        component.setData("import QtQuick\nimport QtQuick.Timeline\nimport Lectern.Movie\n" + body,
                          QUrl(QStringLiteral("file:///movies/inline.qml")));
        std::unique_ptr<QObject> object(component.create());
        if (!object)
            qWarning() << component.errors();
        if (!qobject_cast<MovieClip *>(object.get()))
            return nullptr;
        return std::unique_ptr<MovieClip>(static_cast<MovieClip *>(object.release()));
    }

    void tick(int frames = 1) { Clock::instance().advanceFrames(frames); }

    static QStringList names(const QList<QQuickItem *> &items)
    {
        QStringList result;
        for (const QQuickItem *item : items)
            result << item->objectName();
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        Clock::useVirtualTime();
        _engine = new QQmlEngine(this);
        platform::QmlEngines::addImportPaths(_engine);
        platform::setLogSink(collectLog);
    }

    void init() { g_log.clear(); }

    void clipStoppedOnFrameOneStaysThere()
    {
        auto clip = movie(
            "MovieClip { id: m; totalFrames: 5; FrameScript { frame: 1; onEntered: m.stop() } }");
        QVERIFY(clip);
        QList<int> seen;
        connect(clip.get(), &MovieClip::enterFrame, this, [&] { seen << clip->currentFrame(); });
        tick(3);
        QCOMPARE(seen, (QList<int> {1, 1, 1}));
        QVERIFY(!clip->isPlaying());
    }

    void playingClipWrapsToFrameOne()
    {
        auto clip = movie("MovieClip { totalFrames: 3 }");
        QVERIFY(clip);
        QCOMPARE(clip->currentFrame(), 1);
        QVERIFY(clip->isPlaying());
        QList<int> seen;
        connect(clip.get(), &MovieClip::enterFrame, this, [&] { seen << clip->currentFrame(); });
        tick(5);
        QCOMPARE(seen, (QList<int> {2, 3, 1, 2, 3}));
    }

    void labels_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("currentLabel");
        QTest::addColumn<QString>("currentFrameLabel");
        QTest::newRow("before any label") << 1 << QString() << QString();
        QTest::newRow("on a label") << 3 << "intro"
                                    << "intro";
        QTest::newRow("after a label") << 6 << "intro" << QString();
        QTest::newRow("on the next") << 8 << "step0"
                                     << "step0";
        QTest::newRow("last frame") << 12 << "step1" << QString();
    }

    void labels()
    {
        QFETCH(int, frame);
        QFETCH(QString, currentLabel);
        QFETCH(QString, currentFrameLabel);
        // Declared out of order: the list comes back in frame order.
        auto clip = movie(
            "MovieClip { totalFrames: 12; labels: [ FrameLabel { name: 'step1'; frame: 10 },"
            " FrameLabel { name: 'intro'; frame: 3 }, FrameLabel { name: 'step0'; frame: 8 } ] }");
        QVERIFY(clip);
        QCOMPARE(clip->currentLabels(), (QStringList {"intro", "step0", "step1"}));
        clip->gotoAndStop(frame);
        QCOMPARE(clip->currentFrame(), frame);
        QCOMPARE(clip->currentLabel(), currentLabel);
        QCOMPARE(clip->currentFrameLabel(), currentFrameLabel);
    }

    void gotoByLabelAndNumber()
    {
        auto clip = movie(
            "MovieClip { totalFrames: 20; labels: [ FrameLabel { name: 'b'; frame: 7 } ] }");
        QVERIFY(clip);
        clip->gotoAndStop(QStringLiteral("b"));
        QCOMPARE(clip->currentFrame(), 7);
        QVERIFY(!clip->isPlaying());
        tick();
        QCOMPARE(clip->currentFrame(), 7);

        clip->gotoAndPlay(QStringLiteral("nowhere"));
        QCOMPARE(clip->currentFrame(), 7);
        QVERIFY(g_log.join('\n').contains("> MovieClip > gotoAndPlay > no frame label nowhere"));

        // From a script, a text is a label and a number a frame.
        clip->gotoAndStop(1);
        QVERIFY(clip->callOperation("gotoAndStop", {QStringLiteral("b")}).isNull());
        QCOMPARE(clip->currentFrame(), 7);
        clip->callOperation("gotoAndStop", {3});
        QCOMPARE(clip->currentFrame(), 3);

        clip->gotoAndPlay(15);
        tick();
        QCOMPARE(clip->currentFrame(), 16);
        clip->gotoAndStop(99); // past the end: the last frame
        QCOMPARE(clip->currentFrame(), 20);
        clip->prevFrame();
        QCOMPARE(clip->currentFrame(), 19);
        clip->nextFrame();
        QCOMPARE(clip->currentFrame(), 20);
    }

    void presenceDecidesWhatLookupsFind_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<QStringList>("present");
        QTest::newRow("1") << 1 << QStringList {"always", "early"};
        QTest::newRow("3") << 3 << QStringList {"always", "early", "button", "field"};
        QTest::newRow("5") << 5 << QStringList {"always", "button", "field", "input", "inner"};
        QTest::newRow("8") << 8 << QStringList {"always", "field", "input", "inner"};
    }

    void presenceDecidesWhatLookupsFind()
    {
        QFETCH(int, frame);
        QFETCH(QStringList, present);
        auto clip = movie(R"(MovieClip { totalFrames: 8
            Item { objectName: "always" }
            Item { objectName: "early"; Frames.to: 3 }
            MovieButton { objectName: "button"; Frames.from: 3; Frames.to: 6 }
            TextField { objectName: "field"; Frames.from: 3 }
            TextField { objectName: "input"; input: true; Frames.from: 5 }
            MovieClip { objectName: "inner"; Frames.from: 5 }
        })");
        QVERIFY(clip);
        clip->gotoAndStop(frame);
        // Present children keep their authored order.
        QCOMPARE(names(clip->presentChildren()), present);
        for (const QString name : {"always", "early", "button", "field", "input", "inner"})
            QCOMPARE(clip->childByName(name) != nullptr, present.contains(name));
        QCOMPARE(clip->buttons().size(), present.contains("button") ? 1 : 0);
        QCOMPARE(clip->textFields().size(),
                 int(present.contains("field")) + int(present.contains("input")));
        QCOMPARE(clip->inputFields().size(), present.contains("input") ? 1 : 0);
        QCOMPARE(clip->clips().size(), present.contains("inner") ? 1 : 0);
    }

    void enterFrameComesAfterPresenceAndScripts()
    {
        auto clip = movie(R"(MovieClip { id: m; totalFrames: 4
            Item { objectName: "late"; Frames.from: 3 }
            FrameScript { frame: 3 }
        })");
        QVERIFY(clip);
        QStringList order;
        connect(clip.get(), &MovieClip::enterFrame, this, [&] {
            order << QStringLiteral("enterFrame %1 %2")
                         .arg(clip->currentFrame())
                         .arg(clip->childByName("late") ? "late present" : "late absent");
        });
        QObject::connect(
            clip->findChild<platform::FrameScript *>(), &platform::FrameScript::entered, this, [&] {
                order << QStringLiteral("script %1 %2")
                             .arg(clip->currentFrame())
                             .arg(clip->childByName("late") ? "late present" : "late absent");
            });
        tick(2);
        QCOMPARE(order,
                 (QStringList {"enterFrame 2 late absent", "script 3 late present",
                               "enterFrame 3 late present"}));

        // The per-frame event reaches listeners on the clip too, once when asked.
        int once = 0;
        clip->addEventListenerOnce(MovieClip::ENTER_FRAME, [&](platform::Event &) { ++once; });
        tick(2);
        QCOMPARE(once, 1);
    }

    void frameScriptMayMoveThePlayhead()
    {
        auto clip = movie(R"(MovieClip { id: m; totalFrames: 10
            property var entered: []
            FrameScript { frame: 2; onEntered: { m.entered.push(2); m.gotoAndStop(6) } }
            FrameScript { frame: 2; onEntered: m.entered.push(-2) }
            FrameScript { frame: 6; onEntered: m.entered.push(6) }
            FrameScript { frame: 8; onEntered: m.gotoAndPlay(9) }
            FrameScript { frame: 9; onEntered: m.gotoAndPlay(8) }
        })");
        QVERIFY(clip);
        tick();
        QCOMPARE(clip->currentFrame(), 6);
        QVERIFY(!clip->isPlaying());
        // The rest of frame 2's scripts do not run once the playhead has left it.
        QCOMPARE(clip->readProperty("entered").toList(), (QVariantList {2, 6}));

        // Scripts that send each other back and forth are cut off.
        clip->gotoAndPlay(8);
        QVERIFY(clip->currentFrame() == 8 || clip->currentFrame() == 9);
        QVERIFY(g_log.join('\n').contains("frame scripts keep moving the playhead"));
    }

    void nestedClipTicksOnItsOwn()
    {
        auto clip = movie(R"(MovieClip { id: m; totalFrames: 6
            FrameScript { frame: 1; onEntered: m.stop() }
            Item { MovieClip { objectName: "deep"; totalFrames: 10 } }
            MovieClip { objectName: "inner"; totalFrames: 4; Frames.to: 3 }
        })");
        QVERIFY(clip);
        auto *inner = clip->findChild<MovieClip *>("inner");
        auto *deep = clip->findChild<MovieClip *>("deep");
        QVERIFY(inner && deep);
        tick(2);
        QCOMPARE(clip->currentFrame(), 1);
        QCOMPARE(inner->currentFrame(), 3);
        QCOMPARE(deep->currentFrame(), 3);

        inner->stop();
        clip->play();
        tick(1); // parent 2, inner stays, deep plays on
        QCOMPARE(clip->currentFrame(), 2);
        QCOMPARE(inner->currentFrame(), 3);
        QCOMPARE(deep->currentFrame(), 4);

        tick(2); // parent on 4: inner has left and does not tick
        QCOMPARE(clip->currentFrame(), 4);
        QVERIFY(!inner->parentItem());
        QCOMPARE(inner->currentFrame(), 3);
        tick(3); // parent wraps to 1: inner comes back from its frame 1, playing
        QCOMPARE(clip->currentFrame(), 1);
        QCOMPARE(inner->parentItem(), clip.get());
        QCOMPARE(inner->currentFrame(), 1);
        QVERIFY(inner->isPlaying());
        tick();
        QCOMPARE(inner->currentFrame(), 2);
    }

    void propertiesOperationsAndEventsByName()
    {
        auto clip = movie(R"(MovieClip { id: m; totalFrames: 2
            property string pathPrefix: "none"
            function init(prefix, count) { pathPrefix = prefix; return prefix + ":" + count }
            function raise() { m.dispatch("answered", { value: 42 }) }
        })");
        QVERIFY(clip);
        QCOMPARE(clip->readProperty("pathPrefix").toString(), QStringLiteral("none"));
        QVERIFY(clip->writeProperty("pathPrefix", QStringLiteral("a/")));
        QCOMPARE(clip->readProperty("pathPrefix").toString(), QStringLiteral("a/"));
        QVERIFY(!clip->writeProperty("noSuchProperty", 1));
        QVERIFY(!clip->readProperty("noSuchProperty").isValid());

        QVERIFY(clip->hasOperation("init"));
        QVERIFY(clip->hasOperation("gotoAndStop"));
        QVERIFY(!clip->hasOperation("noSuchOperation"));
        bool ok = false;
        QCOMPARE(clip->callOperation("init", {QStringLiteral("course/"), 3}, &ok).toString(),
                 QStringLiteral("course/:3"));
        QVERIFY(ok);
        QCOMPARE(clip->readProperty("pathPrefix").toString(), QStringLiteral("course/"));
        clip->callOperation("noSuchOperation", {}, &ok);
        QVERIFY(!ok);

        // dispatch reaches the host listening on the movie or above it.
        platform::View host;
        clip->setParentItem(&host);
        QVariant value;
        QString target;
        host.addEventListener("answered", [&](platform::Event &event) {
            value = event.value("value");
            target = event.target() == clip.get() ? "movie" : "other";
        });
        clip->callOperation("raise");
        QCOMPARE(value.toInt(), 42);
        QCOMPARE(target, QStringLiteral("movie"));
        clip->setParentItem(nullptr);
    }

    void timelineFollowsThePlayhead()
    {
        auto clip = movie(R"(MovieClip { id: m; totalFrames: 11
            Item { id: box; objectName: "box" }
            Timeline { startFrame: 1; endFrame: 11; enabled: true; currentFrame: m.currentFrame
                KeyframeGroup { target: box; property: "x"; Keyframe { frame: 1; value: 0 } Keyframe { frame: 11; value: 100 } } }
        })");
        QVERIFY(clip);
        auto *box = clip->childByName("box");
        QCOMPARE(box->x(), 0.0);
        tick(5);
        QCOMPARE(box->x(), 50.0);
        clip->gotoAndStop(11);
        QCOMPARE(box->x(), 100.0);
    }
};

QTEST_MAIN(TestMovieClip)
#include "tst_movieclip.moc"
