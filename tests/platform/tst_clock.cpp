#include "platform/Clock.h"
#include "platform/Tween.h"

#include <QPropertyAnimation>
#include <QTest>
#include <QTimeZone>
#include <QVariantAnimation>

using platform::Clock;
using platform::Tween;

class Target : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double x MEMBER x)
    Q_PROPERTY(double alpha MEMBER alpha)
public:
    double x = 0;
    double alpha = 1;
};

class TestClock : public QObject
{
    Q_OBJECT
    Clock &clock() { return Clock::instance(); }

private Q_SLOTS:
    void initTestCase()
    {
        Clock::useVirtualTime();
        QVERIFY(clock().isVirtual());
    }

    void singleShotFiresExactlyWhenDue()
    {
        QList<qint64> firedAt;
        const qint64 start = clock().now();
        clock().singleShot(300, [&] { firedAt << clock().now() - start; });
        clock().singleShot(100, [&] { firedAt << clock().now() - start; });
        clock().advance(99);
        QVERIFY(firedAt.isEmpty());
        clock().advance(1);
        QCOMPARE(firedAt, QList<qint64> {100});
        clock().advance(1000);
        QCOMPARE(firedAt, (QList<qint64> {100, 300}));
        QCOMPARE(clock().now() - start, 1100);
    }

    void theDateCanBeSetAndMovesWithTheClock()
    {
        const QDateTime set(QDate(2024, 2, 3), QTime(9, 5), Qt::UTC);
        clock().advance(40);
        clock().setCurrentDateTime(set);
        QCOMPARE(clock().currentDateTime(), set);
        clock().advance(1500);
        QCOMPARE(clock().currentDateTime(), set.addMSecs(1500));
    }

    void zeroDelayFiresOnTheNextStep()
    {
        int fired = 0;
        clock().singleShot(0, [&] { ++fired; });
        QCOMPARE(fired, 0);
        clock().advance(0);
        QCOMPARE(fired, 1);
    }

    void cancelledAndGuardedTimersDoNotFire()
    {
        int fired = 0;
        const auto id = clock().singleShot(50, [&] { ++fired; });
        QVERIFY(clock().isActive(id));
        QVERIFY(clock().cancel(id));
        QVERIFY(!clock().isActive(id));
        auto *context = new QObject;
        clock().singleShot(50, context, [&] { ++fired; });
        delete context;
        clock().advance(100);
        QCOMPARE(fired, 0);
    }

    void aTimerCancelledByAnAnimationAtItsMomentDoesNotFire()
    {
        // The clock brings animations to a timer's moment before firing it; an animation that
        // cancels the timer on the way must leave nothing to fire.
        int fired = 0;
        const qint64 start = clock().now();
        const auto id = clock().singleShot(100, [&] { ++fired; });
        QVariantAnimation animation;
        animation.setDuration(1000);
        animation.setStartValue(0.0);
        animation.setEndValue(1.0);
        QObject::connect(&animation, &QVariantAnimation::valueChanged, [&] {
            if (clock().now() - start >= 100)
                clock().cancel(id);
        });
        animation.start();
        clock().advance(50);
        QVERIFY(clock().isActive(id));
        clock().advance(100);
        QVERIFY(!clock().isActive(id));
        QCOMPARE(fired, 0);
        // The clock goes on as before.
        clock().singleShot(10, [&] { ++fired; });
        clock().advance(10);
        QCOMPARE(fired, 1);
    }

    void repeatingTimerAndTimersSetFromCallbacks()
    {
        QList<qint64> ticks;
        const qint64 start = clock().now();
        Clock::TimerId id = 0;
        id = clock().repeating(40, [&] {
            ticks << clock().now() - start;
            if (ticks.size() == 3) {
                clock().cancel(id);
                // A timer set from a callback counts from the callback's moment.
                clock().singleShot(5, [&] { ticks << clock().now() - start; });
            }
        });
        clock().advance(1000);
        QCOMPARE(ticks, (QList<qint64> {40, 80, 120, 125}));
    }

    void frameTicksAtTheFrameRate()
    {
        clock().setFrameRate(30);
        QList<qint64> ticks;
        const qint64 start = clock().now();
        const auto id = clock().onFrame([&] { ticks << clock().now() - start; });
        clock().advance(100);
        // 30 frames a second: 33.3 ms apart, rounded to the millisecond.
        QCOMPARE(ticks, (QList<qint64> {33, 67, 100}));
        clock().setFrameRate(50);
        ticks.clear();
        const qint64 restart = clock().now();
        clock().advanceFrames(3);
        QCOMPARE(clock().now() - restart, 60);
        QCOMPARE(ticks.size(), 3);
        clock().cancel(id);
        ticks.clear();
        clock().advance(100);
        QVERIFY(ticks.isEmpty());
        clock().setFrameRate(Clock::DEFAULT_FRAME_RATE);
    }

    void frameListenersShareOneTick()
    {
        const qint64 before = clock().frameCount();
        int a = 0, b = 0;
        const auto first = clock().onFrame([&] { ++a; });
        const auto second = clock().onFrame([&] { ++b; });
        clock().advanceFrames(4);
        QCOMPARE(a, 4);
        QCOMPARE(b, 4);
        QCOMPARE(clock().frameCount() - before, 4);
        clock().cancel(first);
        clock().cancel(second);
    }

    void qtAnimationsFollowTheVirtualClock()
    {
        Target target;
        QPropertyAnimation animation(&target, "x");
        animation.setDuration(1000);
        animation.setStartValue(0.0);
        animation.setEndValue(100.0);
        animation.start();
        clock().advance(250);
        QCOMPARE(target.x, 25.0);
        QTest::qWait(30); // real time passing moves nothing
        QCOMPARE(target.x, 25.0);
        clock().advance(750);
        QCOMPARE(target.x, 100.0);
        QCOMPARE(animation.state(), QAbstractAnimation::Stopped);
    }

    void tweenWithDelayEasingAndCompletion()
    {
        Target target;
        int completed = 0;
        Tween::to(&target, 0.5, {{"x", 200.0}, {"alpha", 0.0}}, QEasingCurve::Linear, 0.2,
                  [&] { ++completed; });
        QVERIFY(Tween::isTweening(&target));
        clock().advance(200);
        QCOMPARE(target.x, 0.0);
        clock().advance(250);
        QCOMPARE(target.x, 100.0);
        QCOMPARE(target.alpha, 0.5);
        QCOMPARE(completed, 0);
        clock().advance(250);
        QCOMPARE(target.x, 200.0);
        QCOMPARE(target.alpha, 0.0);
        QCOMPARE(completed, 1);
        QVERIFY(!Tween::isTweening(&target));
    }

    void newTweenOfAPropertyReplacesTheRunningOne()
    {
        Target target;
        int firstDone = 0, secondDone = 0;
        Tween::to(&target, 1.0, {{"x", 100.0}, {"alpha", 0.0}}, QEasingCurve::Linear, 0,
                  [&] { ++firstDone; });
        clock().advance(500);
        QCOMPARE(target.x, 50.0);
        // x goes back from where it stands; alpha carries on with the first tween.
        Tween::to(&target, 0.5, {{"x", 0.0}}, QEasingCurve::Linear, 0, [&] { ++secondDone; });
        clock().advance(250);
        QCOMPARE(target.x, 25.0);
        QCOMPARE(target.alpha, 0.25);
        clock().advance(250);
        QCOMPARE(target.x, 0.0);
        QCOMPARE(target.alpha, 0.0);
        QCOMPARE(firstDone, 1);
        QCOMPARE(secondDone, 1);
    }

    void killStopsWhereItStandsWithoutCompletion()
    {
        Target target;
        int completed = 0;
        Tween::to(&target, 1.0, {{"x", 100.0}}, QEasingCurve::OutQuad, 0, [&] { ++completed; });
        clock().advance(500);
        const double halfway = target.x;
        QCOMPARE(halfway, 75.0); // out-quad: 1 - (1 - 0.5)^2
        Tween::kill(&target);
        QVERIFY(!Tween::isTweening(&target));
        clock().advance(1000);
        QCOMPARE(target.x, halfway);
        QCOMPARE(completed, 0);
    }

    void targetDestroyedWhileTweening()
    {
        auto *target = new Target;
        bool completed = false;
        Tween::to(target, 1.0, {{"x", 10.0}}, QEasingCurve::Linear, 0, [&] { completed = true; });
        clock().advance(100);
        delete target;
        QVERIFY(!Tween::isTweening(target));
        clock().advance(2000);
        QVERIFY(!completed);
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
