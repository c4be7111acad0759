#include "platform/EventTarget.h"
#include "platform/Subscriptions.h"

#include <QTest>

#include <memory>

using platform::Event;
using platform::EventTarget;

// A chain of targets standing in for views, so bubbling can be tested without a display.
class Node : public EventTarget
{
public:
    explicit Node(Node *parent = nullptr)
        : _parent(parent)
    { }

protected:
    EventTarget *parentEventTarget() const override { return _parent; }

private:
    Node *_parent;
};

class TestEvents : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void bubblingEventsClimbTheChain()
    {
        Node root, child(&root), grandchild(&child);
        QStringList seen;
        auto record = [&](const QString &name) {
            return [&seen, name, &grandchild](Event &event) {
                QCOMPARE(event.target(), &grandchild);
                seen << name;
            };
        };
        root.addEventListener(QStringLiteral("ping"), record(QStringLiteral("root")));
        child.addEventListener(QStringLiteral("ping"), record(QStringLiteral("child")));
        grandchild.addEventListener(QStringLiteral("ping"), record(QStringLiteral("grandchild")));

        grandchild.dispatchEvent(Event(QStringLiteral("ping"), true));
        QCOMPARE(seen, (QStringList {"grandchild", "child", "root"}));

        seen.clear();
        grandchild.dispatchEvent(Event(QStringLiteral("ping"), false));
        QCOMPARE(seen, QStringList {"grandchild"});
    }

    void stopPropagationAndStopImmediate()
    {
        Node root, child(&root);
        QStringList seen;
        child.addEventListener(QStringLiteral("e"), [&](Event &event) {
            seen << QStringLiteral("child1");
            if (event.value(QStringLiteral("mode")) == QLatin1String("stop"))
                event.stopPropagation();
            else
                event.stopImmediatePropagation();
        });
        child.addEventListener(QStringLiteral("e"), [&](Event &event) {
            QCOMPARE(event.currentTarget(), &child);
            seen << QStringLiteral("child2");
        });
        root.addEventListener(QStringLiteral("e"),
                              [&](Event &) { seen << QStringLiteral("root"); });

        child.dispatchEvent(Event(QStringLiteral("e"), true, false, {{"mode", "stop"}}));
        QCOMPARE(seen, (QStringList {"child1", "child2"}));
        seen.clear();
        child.dispatchEvent(Event(QStringLiteral("e"), true, false, {{"mode", "immediate"}}));
        QCOMPARE(seen, QStringList {"child1"});
    }

    void listenersByTypeOnceAndRemoval()
    {
        Node node;
        int a = 0, b = 0, once = 0;
        const auto idA = node.addEventListener(QStringLiteral("a"), [&](Event &) { ++a; });
        node.addEventListener(QStringLiteral("b"), [&](Event &) { ++b; });
        node.addEventListenerOnce(QStringLiteral("a"), [&](Event &) { ++once; });
        node.dispatchEvent(Event(QStringLiteral("a")));
        node.dispatchEvent(Event(QStringLiteral("a")));
        QCOMPARE(a, 2);
        QCOMPARE(once, 1);
        QCOMPARE(b, 0);
        QVERIFY(node.removeEventListener(idA));
        QVERIFY(!node.removeEventListener(idA));
        node.dispatchEvent(Event(QStringLiteral("a")));
        QCOMPARE(a, 2);
        QVERIFY(!node.hasEventListener(QStringLiteral("a")));
        QVERIFY(node.hasEventListener(QStringLiteral("b")));
        node.removeEventListeners(QStringLiteral("b"));
        QVERIFY(!node.hasEventListener(QStringLiteral("b")));
    }

    void listenerChangesDuringDispatch()
    {
        Node node;
        QStringList seen;
        EventTarget::ListenerId second = 0;
        node.addEventListener(QStringLiteral("e"), [&](Event &) {
            seen << QStringLiteral("first");
            node.removeEventListener(second);
            // Adding listeners of many new types may rehash the table mid-dispatch.
            for (int i = 0; i < 100; ++i)
                node.addEventListener(QStringLiteral("t%1").arg(i), [](Event &) {});
        });
        second = node.addEventListener(QStringLiteral("e"), [&](Event &) { seen << "second"; });
        node.dispatchEvent(Event(QStringLiteral("e")));
        QCOMPARE(seen, QStringList {"first"});
    }

    void listenersHeldByAnOwnerGoWithIt()
    {
        Node node;
        int calls = 0;
        auto owner = std::make_unique<QObject>();
        auto doomed = std::make_unique<QObject>();
        node.addEventListener(
            QStringLiteral("e"), [&](Event &) { ++calls; }, owner.get());
        // An owner destroyed by an earlier listener of the same dispatch is not called either.
        node.addEventListener(QStringLiteral("e"), [&](Event &) { doomed.reset(); });
        node.addEventListener(
            QStringLiteral("e"), [&](Event &) { calls += 100; }, doomed.get());
        node.dispatchEvent(Event(QStringLiteral("e")));
        QCOMPARE(calls, 1);
        owner.reset();
        node.dispatchEvent(Event(QStringLiteral("e")));
        QCOMPARE(calls, 1);

        Node quiet;
        auto listener = std::make_unique<QObject>();
        quiet.addEventListener(
            QStringLiteral("e"), [&](Event &) { ++calls; }, listener.get());
        QVERIFY(quiet.hasEventListener(QStringLiteral("e")));
        listener.reset();
        QVERIFY(!quiet.hasEventListener(QStringLiteral("e")));
    }

    // A group's listeners go with it, or on clear(), from the targets that are still there; one
    // can go alone, and the others of the target stay.
    void subscriptionsGoTogether()
    {
        Node stage;
        auto other = std::make_unique<Node>();
        int calls = 0;
        stage.addEventListener(QStringLiteral("e"), [&](Event &) { calls += 100; });
        {
            platform::Subscriptions group;
            group.listen(stage, QStringLiteral("e"), [&](Event &) { ++calls; });
            const auto id = group.listen(stage, QStringLiteral("f"), [&](Event &) { ++calls; });
            group.listen(*other, QStringLiteral("e"), [&](Event &) { ++calls; });
            group.remove(id);
            stage.dispatchEvent(Event(QStringLiteral("f")));
            QCOMPARE(calls, 0);
            stage.dispatchEvent(Event(QStringLiteral("e")));
            QCOMPARE(calls, 101);
            other.reset(); // a target that goes first
            group.clear();
            QVERIFY(group.isEmpty());
            stage.dispatchEvent(Event(QStringLiteral("e")));
            QCOMPARE(calls, 201);
            group.listen(stage, QStringLiteral("e"), [&](Event &) { ++calls; });
        }
        stage.dispatchEvent(Event(QStringLiteral("e")));
        QCOMPARE(calls, 301);
        QVERIFY(stage.hasEventListener(QStringLiteral("e")));
    }

    void preventDefaultOnlyWhenCancelable()
    {
        Node node;
        node.addEventListener(QStringLiteral("e"), [](Event &event) { event.preventDefault(); });
        QVERIFY(!node.dispatchEvent(Event(QStringLiteral("e"), false, true)));
        QVERIFY(node.dispatchEvent(Event(QStringLiteral("e"), false, false)));
    }
};

QTEST_GUILESS_MAIN(TestEvents)
#include "tst_events.moc"
