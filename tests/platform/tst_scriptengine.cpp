#include "platform/ScriptEngine.h"
#include "platform/ScriptWatchdog.h"
#include "platform/TypeAnnotations.h"

#include <QCoreApplication>
#include <QTest>

using platform::ScriptEngine;
using platform::ScriptWatchdog;
using platform::TypeAnnotations;
using Outcome = ScriptEngine::Outcome;

Q_DECLARE_METATYPE(ScriptEngine::Outcome)

class TestScriptEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        ScriptWatchdog::setLimit(ScriptWatchdog::DEFAULT_LIMIT_MS);
        ScriptWatchdog::setMemoryBudget(ScriptWatchdog::DEFAULT_MEMORY_BUDGET);
    }

    void annotationsAreStripped_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("stripped");
        QTest::newRow("variable") << "var n:Number = 1;"
                                  << "var n = 1;";
        QTest::newRow("list") << "var a:int = f(1, 2), b:String = 'x:y', c:*;"
                              << "var a = f(1, 2), b = 'x:y', c;";
        QTest::newRow("object value") << "const o:Object = {a: 1, b: [2, 3]};"
                                      << "const o = {a: 1, b: [2, 3]};";
        QTest::newRow("function") << "function f(a:int, b:String = \"c\", ...rest:Array):void {}"
                                  << "function f(a, b = \"c\", ...rest) {}";
        QTest::newRow("default with colons")
            << "function g(a:Object = {k: c ? 1 : 2}, b:uint):Boolean { return a; }"
            << "function g(a = {k: c ? 1 : 2}, b) { return a; }";
        QTest::newRow("expression") << "var h:Function = function (x:Number):Number { return x; };"
                                    << "var h = function (x) { return x; };";
        QTest::newRow("qualified and generic")
            << "var s:flash.display.Sprite, v:Vector.<Vector.<int>> = null;"
            << "var s, v = null;";
        QTest::newRow("catch") << "try { x(); } catch (e:Error) { }"
                               << "try { x(); } catch (e) { }";
        QTest::newRow("loops") << "for (var i:int = 0; i < 3; i++) { for (var k:String in o) {} }"
                               << "for (var i = 0; i < 3; i++) { for (var k in o) {} }";
        QTest::newRow("line kept") << "var a:\nint = 1;\nx();"
                                   << "var a\n = 1;\nx();";
        QTest::newRow("division, then a variable") << "q = a / b; var y:int = 2; // y:int"
                                                   << "q = a / b; var y = 2; // y:int";
        QTest::newRow("statement ends at the line") << "var a:int = 1\nouter: for (;;) break outer;"
                                                    << "var a = 1\nouter: for (;;) break outer;";
        // Colons that are no annotations, and annotation look-alikes inside literals and comments.
        const QStringList untouched {
            "var o = {a: 1, b: c ? d : e};",
            "outer: for (;;) { break outer; }",
            "switch (x) { case 1: y(); break; default: z(); }",
            "s = 'var q:int = 1'; t = \"function f(a:int)\"; // var r:int",
            "/* function g(a:int):void */ u = 1;",
            "t = `var ${n}:int ${ {a: 1}.a } function f(b:int)`;",
            "r = /var x:int/g.test(s) ? 1 : 0;",
            "o.f = function (a, b) { return {a: a}; };",
        };
        for (const QString &source : untouched)
            QTest::newRow(qPrintable("untouched: " + source)) << source << source;
    }

    void annotationsAreStripped()
    {
        QFETCH(QString, source);
        QFETCH(QString, stripped);
        QCOMPARE(TypeAnnotations::strip(source), stripped);
    }

    void scriptsRun_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("line");
        // The returned value, or the error's message (empty: any message).
        QTest::addColumn<QString>("value");
        QTest::newRow("value") << "return 1 + 2;" << Outcome::Done << "" << 0 << "3";
        QTest::newRow("annotated")
            << "var n:int = 2;\nfunction twice(a:Number):Number { return a * 2; }\n"
               "var o:Object = {k: n > 1 ? 'big' : 'small'};\nreturn twice(n) + o.k;"
            << Outcome::Done << "" << 0 << "4big";
        QTest::newRow("type error") << "var a = 1;\nnull.x;" << Outcome::Error << "TypeError" << 2
                                    << "Cannot read property 'x' of null";
        QTest::newRow("thrown text") << "throw 'oops';" << Outcome::Error << "Error" << 0 << "oops";
        QTest::newRow("thrown error")
            << "\n\nthrow new RangeError('far');" << Outcome::Error << "RangeError" << 3 << "far";
        QTest::newRow("syntax error") << "var a = 1;\nvar = ;" << Outcome::SyntaxError
                                      << "SyntaxError" << 2 << "Expected token `identifier'";
        QTest::newRow("no Qt") << "Qt.openUrlExternally('https://example.com/');" << Outcome::Error
                               << "ReferenceError" << 1 << "Qt is not defined";
        QTest::newRow("no XMLHttpRequest")
            << "var r = new XMLHttpRequest();\nr.open('GET', 'https://example.com/');"
            << Outcome::Error << "ReferenceError" << 1 << "XMLHttpRequest is not defined";
        // The parser's words differ between these two; what matters is that neither compiles.
        QTest::newRow("no import")
            << "import('file:///etc/hosts');" << Outcome::SyntaxError << "SyntaxError" << 1 << "";
        QTest::newRow("no module import")
            << "import x from 'y';" << Outcome::SyntaxError << "SyntaxError" << 1 << "";
        // The built-ins that are replaced (CourseBuiltins) keep their meaning...
        QTest::newRow("sort as texts")
            << "var a = [3, undefined, 10, , 2, 1]; a.sort();\n"
               "return a.join() + '|' + a.length + '|' + (4 in a) + (5 in a);"
            << Outcome::Done << "" << 0 << "1,10,2,3,,|6|truefalse";
        QTest::newRow("sort with a comparison, stable")
            << "return [{k: 2, n: 'a'}, {k: 1, n: 'b'}, {k: 2, n: 'c'}, {k: 1, n: 'd'}]"
               ".sort(function (x, y) { return x.k - y.k; }).map(function (o) { return o.n; })"
               ".join('');"
            << Outcome::Done << "" << 0 << "bdac";
        QTest::newRow("replace")
            << "return 'a-b-c'.replace(/(\\w)-/g, '$1$$[$&]') + '|' + 'xax'.replace('a', "
               "function (m, at) { return m.toUpperCase() + at; }) + '|' + 'aa'.replace(/a/g, "
               "'$`');"
            << Outcome::Done << "" << 0 << "a$[a-]b$[b-]c|xA1x|a";
        QTest::newRow("split, repeat, join") << "return 'a,b'.split(',').concat(['c']).join('-') + "
                                                "'x'.repeat(3) + 'y'.padStart(3, '.');"
                                             << Outcome::Done << "" << 0 << "a-b-cxxx..y";
        // ...and refuse to build what would take the device's memory in one step.
        QTest::newRow("repeat too long") << "return 'ab'.repeat(1e9).length;" << Outcome::Error
                                         << "RangeError" << 1 << "Invalid string length";
        QTest::newRow("replace too long")
            << "return 'a'.repeat(1e4).replace(/a/g, 'b'.repeat(1e5)).length;" << Outcome::Error
            << "RangeError" << 1 << "Invalid string length";
        QTest::newRow("replace by a function too long")
            << "var big = 'x'.repeat(1e7);\nreturn 'aaaa'.replace(/a/g, function () { return big; "
               "});"
            << Outcome::Error << "RangeError" << 2 << "Invalid string length";
        QTest::newRow("join of a sparse array")
            << "return new Array(1e9).join('-').length;" << Outcome::Error << "RangeError" << 1
            << "Invalid array length";
        QTest::newRow("pad too long") << "return 'a'.padEnd(2e9, 'b').length;" << Outcome::Error
                                      << "RangeError" << 1 << "Invalid string length";
        QTest::newRow("a huge buffer") << "return new Float64Array(1e9).length;" << Outcome::Error
                                       << "RangeError" << 1 << "Invalid array buffer length";
    }

    void scriptsRun()
    {
        QFETCH(QString, source);
        QFETCH(Outcome, outcome);
        QFETCH(QString, name);
        QFETCH(int, line);
        QFETCH(QString, value);
        ScriptEngine engine;
        const ScriptEngine::Result result = engine.evaluate(source);
        QCOMPARE(result.outcome, outcome);
        QCOMPARE(result.name, name);
        QCOMPARE(result.line, line);
        if (!value.isEmpty())
            QCOMPARE(result.ok() ? result.value.toString() : result.message, value);
        else
            QVERIFY(!result.message.isEmpty());
    }

    void compilingRunsNothing()
    {
        ScriptEngine engine;
        // A source that would close the function it is compiled into and run code beside it.
        const ScriptEngine::Program program
            = engine.compile(QStringLiteral("}); leaked = 1; (function () {"));
        QVERIFY(!program.ok());
        QCOMPARE(program.error.outcome, Outcome::SyntaxError);
        QCOMPARE(engine.evaluate(QStringLiteral("return typeof leaked;")).value.toString(),
                 QStringLiteral("undefined"));
        // A good program runs only when asked to, as often as asked.
        const ScriptEngine::Program counter = engine.compile(
            QStringLiteral("this.count = (this.count || 0) + 1; return this.count;"));
        QVERIFY(counter.ok());
        QCOMPARE(engine.evaluate(QStringLiteral("return typeof count;")).value.toString(),
                 QStringLiteral("undefined"));
        engine.run(counter);
        QCOMPARE(engine.run(counter).value.toInt(), 2);
    }

    void globalsStayPut()
    {
        ScriptEngine engine;
        QJSValue data = engine.engine().newObject();
        data.setProperty(QStringLiteral("n"), 1);
        engine.setGlobal(QStringLiteral("data"), data);
        const auto result = engine.evaluate(QStringLiteral(
            "data.n += 1; data = null; delete data; Function = null; return typeof data;"));
        QVERIFY2(result.ok(), qPrintable(result.describe()));
        QCOMPARE(result.value.toString(), QStringLiteral("object"));
        QCOMPARE(data.property(QStringLiteral("n")).toInt(), 2);
        // The engine compiles with the built-ins it took at the start.
        QVERIFY(engine.evaluate(QStringLiteral("return 1;")).ok());
    }

    void endlessScriptsAreStopped_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("memory"); // stopped for its memory, well before the time limit
        QTest::newRow("loop") << "while (true) {}" << false;
        QTest::newRow("caught loop")
            << "try { for (;;) {} } catch (e) { } return 'caught';" << false;
        QTest::newRow("recursion in a loop")
            << "function f(n) { return n > 0 ? f(n - 1) : 0; } for (;;) f(50);" << false;
        // The built-in sort runs as script code, so the limit holds inside it.
        QTest::newRow("sorting three million numbers")
            << "var a = []; for (var i = 0; i < 3e6; ++i) a.push(Math.random()); a.sort();"
            << false;
        QTest::newRow("keeping more and more")
            << "var kept = []; for (;;) kept.push(new Array(1e5).fill(1.5));" << true;
    }

    void endlessScriptsAreStopped()
    {
        QFETCH(QString, source);
        QFETCH(bool, memory);
        ScriptWatchdog::setLimit(memory ? 60000 : 100);
        ScriptEngine engine;
        const ScriptEngine::Result result = engine.evaluate(source);
        QCOMPARE(result.outcome, Outcome::Interrupted);
        QCOMPARE(result.message,
                 memory ? ScriptWatchdog::memoryErrorText() : ScriptWatchdog::errorText());
        // The engine runs the next script as usual.
        QCOMPARE(engine.evaluate(QStringLiteral("return 'next';")).value.toString(),
                 QStringLiteral("next"));
    }
};

QTEST_GUILESS_MAIN(TestScriptEngine)
#include "tst_scriptengine.moc"
