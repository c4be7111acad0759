#include "platform/ScriptWatchdog.h"

#include <QJSEngine>
#include <QTest>

using platform::ScriptWatchdog;

// The limit is lowered so that the endless scripts end quickly; the loops themselves are what
// takes the time, nothing here waits.
class TestScriptWatchdog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(ScriptWatchdog::limit(), ScriptWatchdog::DEFAULT_LIMIT_MS);
        ScriptWatchdog::setLimit(50);
    }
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
        ScriptWatchdog::Scope scope(&engine);
        QCOMPARE(engine.evaluate("6 * 7").toInt(), 42);
        QVERIFY(!scope.interrupted());
    }

    void shortCallIsLeftAlone()
    {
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
        ScriptWatchdog::Scope otherScope(&other);
        QCOMPARE(other.evaluate("'still here'").toString(), QStringLiteral("still here"));
        QVERIFY(!otherScope.interrupted());
    }
};

QTEST_GUILESS_MAIN(TestScriptWatchdog)
#include "tst_scriptwatchdog.moc"
