#include "platform/ScriptWatchdog.h"

#include <QJSEngine>
#include <QTest>

using platform::ScriptWatchdog;

// Calls that spin get a short limit, so that they end quickly (the loops themselves are what
// takes the time; nothing here waits); calls that must not be cut off get a long one, so that a
// busy machine cannot make them look endless. A call's deadline is set when its scope begins.
constexpr int SHORT_MS = 50;
constexpr int LONG_MS = 30000;

class TestScriptWatchdog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCOMPARE(ScriptWatchdog::limit(), ScriptWatchdog::DEFAULT_LIMIT_MS); }
    void init() { ScriptWatchdog::setLimit(SHORT_MS); }
    void cleanupTestCase() { ScriptWatchdog::setLimit(ScriptWatchdog::DEFAULT_LIMIT_MS); }

    void endlessCallIsInterruptedAndTheNextRuns_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("loop") << "while (true) {}";
        QTest::newRow("allocating loop") << "var a = []; for (;;) a.push({ n: a.length });";
        QTest::newRow("catching the interruption")
            << "for (;;) { try { for (;;) {} } catch (e) {} }";
    }
    void endlessCallIsInterruptedAndTheNextRuns()
    {
        QFETCH(QString, program);
        QJSEngine engine;
        {
            ScriptWatchdog::Scope scope(&engine);
            const QJSValue result = engine.evaluate(program);
            QVERIFY(scope.interrupted());
            QVERIFY(result.isError());
        }
        ScriptWatchdog::setLimit(LONG_MS);
        ScriptWatchdog::Scope scope(&engine);
        QCOMPARE(engine.evaluate("6 * 7").toInt(), 42);
        QVERIFY(!scope.interrupted());
    }

    void shortCallIsLeftAlone()
    {
        ScriptWatchdog::setLimit(LONG_MS);
        QJSEngine engine;
        ScriptWatchdog::Scope scope(&engine);
        const QJSValue result
            = engine.evaluate("var s = 0; for (var i = 0; i < 1000; ++i) s += i; s");
        QCOMPARE(result.toInt(), 499500);
        QVERIFY(!scope.interrupted());
    }

    // A script called back from inside a guarded call does not get a fresh second.
    void nestedCallsShareTheOuterDeadline()
    {
        QJSEngine engine;
        ScriptWatchdog::Scope outer(&engine);
        {
            ScriptWatchdog::Scope inner(&engine);
            QVERIFY(engine.evaluate("for (;;) {}").isError());
            QVERIFY(inner.interrupted());
        }
        QVERIFY(outer.interrupted());
        // Still cut off until the outermost call ends.
        QVERIFY(engine.evaluate("1").isError());
    }

    void otherEnginesRunOn()
    {
        QJSEngine spinning;
        QJSEngine other;
        ScriptWatchdog::Scope spinningScope(&spinning);
        QVERIFY(spinning.evaluate("while (true) {}").isError());
        ScriptWatchdog::setLimit(LONG_MS);
        ScriptWatchdog::Scope otherScope(&other);
        QCOMPARE(other.evaluate("'still here'").toString(), QStringLiteral("still here"));
        QVERIFY(!otherScope.interrupted());
    }
};

QTEST_GUILESS_MAIN(TestScriptWatchdog)
#include "tst_scriptwatchdog.moc"
