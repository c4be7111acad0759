#include "fixture.h"

#include "tracking/SCORM.h"
#include "tracking/Variables.h"

#include <QTest>

#include <cmath>

using tracking::SCORM;
using tracking::Variables;

namespace {

course::VariableDeclaration declare(const char *name, const char *text)
{
    return {QString::fromLatin1(name), QString::fromLatin1(text)};
}

} // namespace

class TestVariables : public QObject
{
    Q_OBJECT
    std::unique_ptr<TrackingFixture> _fixture;

private Q_SLOTS:
    void init() { _fixture = std::make_unique<TrackingFixture>(); }
    void cleanup() { _fixture.reset(); }

    void readsTrackedValuesOverDefaults()
    {
        _fixture->writeStoreFile(R"({"a": 7, "b": "abc", "c": 0, "e": "12abc"})");
        SCORM::initialize();
        SCORM::load();
        Variables::setDeclarations({declare("a", "1"), declare("b", "2"), declare("c", "3"),
                                    declare("d", "x5"), declare("e", "0"), declare("f", " 2.5kg")});
        const Variables &model = Variables::getInstance();
        QCOMPARE(model.count(), 6u);
        // Tracked when a number (a stored 0 too), else the default; "x5" is no number: NaN.
        QCOMPARE(model.toString(), QStringLiteral("a:7, b:2, c:0, d:NaN, e:12, f:2.5"));
        const QVariantMap all = model.getAll();
        QCOMPARE(all.value(u"c"_qs).toDouble(), 0.0);
        QVERIFY(std::isnan(all.value(u"d"_qs).toDouble()));
    }

    void waitsForTheTrackingLoad()
    {
        _fixture->writeStoreFile(R"({"a": 7})");
        SCORM::initialize();
        Variables::setDeclarations({declare("a", "1")});
        const Variables &model = Variables::getInstance();
        QCOMPARE(model.count(), 0u);
        QVERIFY(model.getAll().isEmpty());
        SCORM::load();
        QCOMPARE(model.count(), 1u);
        QCOMPARE(model.toString(), QStringLiteral("a:7"));
        SCORM::load(); // a resume reloads tracking; the model is not read again
        QCOMPARE(model.count(), 1u);
    }

    void modelDroppedBeforeTheLoadIsLeftAlone()
    {
        SCORM::initialize();
        Variables::setDeclarations({declare("a", "1")});
        Variables::getInstance();
        Variables::reset();
        SCORM::load();
        QCOMPARE(Variables::getInstance().count(), 0u); // a fresh model without declarations
    }

    void noDeclarations()
    {
        SCORM::initialize();
        SCORM::load();
        const Variables &model = Variables::getInstance();
        QCOMPARE(model.count(), 0u);
        QCOMPARE(model.toString(), QString());
    }

    void setAllTakesKnownNamesAndAnnounces()
    {
        SCORM::initialize();
        SCORM::load();
        Variables::setDeclarations({declare("a", "1"), declare("b", "2"), declare("c", "3")});
        Variables &model = Variables::getInstance();
        int changes = 0;
        model.signalSet().change().add([&] { ++changes; });

        model.setAll({{u"a"_qs, 4}, {u"c"_qs, u" 5 "_qs}, {u"unknown"_qs, 9}});

        QCOMPARE(changes, 1);
        QCOMPARE(model.toString(), QStringLiteral("a:4, b:undefined, c:5"));
        const QVariantMap all = model.getAll();
        QVERIFY(!all.value(u"b"_qs).isValid());
        QVERIFY(!all.contains(u"unknown"_qs));
        // Tracking got every known variable, b as no value, and nothing else.
        QCOMPARE(SCORM::getVariable(u"a"_qs, 0), 4.0);
        QCOMPARE(SCORM::getVariable(u"b"_qs, -1), -1.0);
        QCOMPARE(SCORM::getVariable(u"c"_qs, 0), 5.0);
        QCOMPARE(_fixture->readStoreFile().keys(), (QStringList {"a", "b", "c"}));
    }

    void toStringWritesPlainNumbers()
    {
        SCORM::initialize();
        SCORM::load();
        Variables::setDeclarations({declare("big", "0"), declare("tenth", "0"),
                                    declare("negZero", "0"), declare("tiny", "0"),
                                    declare("huge", "0"), declare("inf", "0")});
        Variables &model = Variables::getInstance();
        model.setAll({{u"big"_qs, 1e8},
                      {u"tenth"_qs, 0.1},
                      {u"negZero"_qs, -0.0},
                      {u"tiny"_qs, 1e-7},
                      {u"huge"_qs, 1e21},
                      {u"inf"_qs, u"-Infinity"_qs}});
        QCOMPARE(model.toString(),
                 QStringLiteral(
                     "big:100000000, tenth:0.1, negZero:0, tiny:1e-07, huge:1e+21, inf:-Infinity"));
    }

    void getAllIsACopy()
    {
        SCORM::initialize();
        SCORM::load();
        Variables::setDeclarations({declare("a", "1")});
        Variables &model = Variables::getInstance();
        QVariantMap copy = model.getAll();
        copy.insert(u"a"_qs, 100);
        copy.insert(u"z"_qs, 1);
        QCOMPARE(model.toString(), QStringLiteral("a:1"));
        QCOMPARE(model.getAll().size(), 1);
    }
};

int runVariablesTests(int argc, char **argv)
{
    TestVariables test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_variables.moc"
