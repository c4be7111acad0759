#include "fixture.h"

#include "platform/LocalStore.h"
#include "tracking/SCORM.h"
#include "tracking/SCORMSharedObject.h"
#include "tracking/Variables.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>

#include <cmath>
#include <limits>

using tracking::SCORM;
using tracking::Variables;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double DEFAULT = 99;

// The course the persistence test runs against.
const QList<course::VariableDeclaration> DECLARATIONS = {
    {QStringLiteral("points"), QStringLiteral("0")},
    {QStringLiteral("level"), QStringLiteral("1")},
};

void startLocal()
{
    SCORM::initialize();
    SCORM::load();
}

} // namespace

class TestSharedObject : public QObject
{
    Q_OBJECT
    std::unique_ptr<TrackingFixture> _fixture;

private Q_SLOTS:
    void init() { _fixture = std::make_unique<TrackingFixture>(); }
    void cleanup() { _fixture.reset(); }

    void loadOpensTheStoreAndAnnouncesEachTime()
    {
        SCORM::initialize();
        QVERIFY(!SCORM::loaded());
        QList<bool> announced;
        SCORM::getInterface()->signalSet().loaded().add([&](bool ok) { announced << ok; });
        SCORM::load();
        QVERIFY(SCORM::loaded());
        SCORM::load();
        QCOMPARE(announced, (QList<bool> {true, true}));
        // Opening writes nothing: a learner who only looked leaves no file behind.
        QVERIFY(!QFile::exists(_fixture->storeFile()));
    }

    void keepsOnlyPositionAndVariables()
    {
        startLocal();
        SCORM::setNewLessonLocation(QStringLiteral("s3"), 7);
        SCORM::setVariable(QStringLiteral("points"), 2.5);
        SCORM::completeLesson();
        SCORM::sendScore(80);
        SCORM::submitAssessment();
        SCORM::callInteraction({QStringLiteral("a"), QStringLiteral("b")});
        bool callbackRan = false;
        SCORM::getInterface()->commit([&] { callbackRan = true; });
        SCORM::commit();

        QCOMPARE(SCORM::getLessonStatus(),
                 std::nullopt); // a completed course is not passed next run
        QCOMPARE(SCORM::getInterface()->score(), 0);
        QCOMPARE(SCORM::getInterface()->lastAccess(), std::nullopt);
        QVERIFY(!callbackRan);
        QCOMPARE(SCORM::getLessonLocation(), 7);
        QVERIFY(SCORM::getNewLessonLocation() == QStringLiteral("s3"));

        const QJsonObject file = _fixture->readStoreFile();
        QCOMPARE(file.keys(), (QStringList {"lessonLocation", "newLessonLocation", "points"}));
        QCOMPARE(file.value(u"lessonLocation").toVariant(), QVariant(u"7"_qs));
        QCOMPARE(file.value(u"newLessonLocation").toVariant(), QVariant(u"s3"_qs));
        QCOMPARE(file.value(u"points").toDouble(), 2.5);
    }

    void resetShortcutStoresEmptyIdAndZero()
    {
        startLocal();
        SCORM::setNewLessonLocation(QStringLiteral("s9"), 20);
        SCORM::setNewLessonLocation(QString(), 0);
        QVERIFY(SCORM::getNewLessonLocation() == QString());
        QCOMPARE(SCORM::getLessonLocation(), 0);
        const QJsonObject file = _fixture->readStoreFile();
        QCOMPARE(file.value(u"newLessonLocation").toVariant(), QVariant(u""_qs));
        QCOMPARE(file.value(u"lessonLocation").toVariant(), QVariant(u"0"_qs));
    }

    // The back-end's own reading (NaN: no number), and what the facade makes of it.
    void handEditedValues_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<double>("variable");
        QTest::addColumn<int>("location");
        QTest::newRow("nothing stored") << QByteArray("{}") << NaN << 0;
        QTest::newRow("numbers") << QByteArray(R"({"v": 3.5, "lessonLocation": 7})") << 3.5 << 7;
        QTest::newRow("stored zero")
            << QByteArray(R"({"v": 0, "lessonLocation": "0"})") << 0.0 << 0;
        QTest::newRow("leading number of a text")
            << QByteArray(R"({"v": "12abc", "lessonLocation": "12abc"})") << 12.0 << 0;
        QTest::newRow("blanks, sign, exponent")
            << QByteArray(R"({"v": "  -2.5e1x", "lessonLocation": " 4 "})") << -25.0 << 4;
        QTest::newRow("text without number")
            << QByteArray(R"({"v": "abc", "lessonLocation": "abc"})") << NaN << 0;
        QTest::newRow("flag and null")
            << QByteArray(R"({"v": true, "lessonLocation": null})") << NaN << 0;
        QTest::newRow("nested objects")
            << QByteArray(R"({"v": {"x": 1}, "lessonLocation": [5]})") << NaN << 0;
    }
    void handEditedValues()
    {
        QFETCH(QByteArray, json);
        QFETCH(double, variable);
        QFETCH(int, location);
        _fixture->writeStoreFile(json);
        startLocal();
        const double raw = SCORM::getInterface()->getVariable(QStringLiteral("v"));
        const double read = SCORM::getVariable(QStringLiteral("v"), DEFAULT);
        if (std::isnan(variable)) {
            QVERIFY(std::isnan(raw));
            QCOMPARE(read, DEFAULT);
        } else {
            QCOMPARE(raw, variable);
            QCOMPARE(read, variable);
        }
        QCOMPARE(SCORM::getLessonLocation(), location);
    }

    void garbageFileStartsAfresh()
    {
        _fixture->writeStoreFile("{\"lessonLocation\": \"5\", garbage");
        startLocal();
        QCOMPARE(SCORM::getLessonLocation(), 0);
        QCOMPARE(SCORM::getNewLessonLocation(), std::nullopt);
        QCOMPARE(SCORM::getVariable(QStringLiteral("lessonLocation"), DEFAULT), DEFAULT);
        QVERIFY(QFile::exists(_fixture->storeFile() + QStringLiteral(".corrupt")));

        SCORM::setNewLessonLocation(QStringLiteral("2"), 1);
        QCOMPARE(_fixture->readStoreFile().keys(),
                 (QStringList {"lessonLocation", "newLessonLocation"}));
    }

    void variableNamedLikeALocationKeySharesIt()
    {
        startLocal();
        SCORM::setVariable(QStringLiteral("lessonLocation"), 5);
        QCOMPARE(SCORM::getLessonLocation(), 5);
        SCORM::setNewLessonLocation(QStringLiteral("s1"), 2);
        QCOMPARE(SCORM::getVariable(QStringLiteral("lessonLocation"), DEFAULT), 2.0);
    }

    void notANumberIsStoredAsNoValue()
    {
        startLocal();
        SCORM::setVariable(QStringLiteral("v"), NaN);
        QCOMPARE(SCORM::getVariable(QStringLiteral("v"), DEFAULT), DEFAULT);
        QVERIFY(_fixture->readStoreFile().value(u"v").isNull());
        platform::LocalStore::closeAll();
        SCORM::reset();
        startLocal();
        QCOMPARE(SCORM::getVariable(QStringLiteral("v"), DEFAULT), DEFAULT);
    }

    void failedFlushKeepsTheValueForTheRun()
    {
        // A data folder that cannot be created: a plain file stands where its parent should be.
        const QString blocker = QDir(_fixture->dataDir()).filePath(QStringLiteral("blocker"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        platform::LocalStore::setDataDirectory(blocker + QStringLiteral("/data"));

        startLocal();
        SCORM::setVariable(QStringLiteral("points"), 4);
        SCORM::setNewLessonLocation(QStringLiteral("s2"), 3);

        QCOMPARE(SCORM::getVariable(QStringLiteral("points"), DEFAULT), 4.0);
        QCOMPARE(SCORM::getLessonLocation(), 3);
        QVERIFY(SCORM::getNewLessonLocation() == QStringLiteral("s2"));
        QCOMPARE(TrackingFixture::log().filter(u"> SCORMSharedObject > flush > "_qs).size(), 3);
    }

    void persistsAcrossProcesses()
    {
        startLocal();
        Variables::setDeclarations(DECLARATIONS);
        Variables::getInstance().setAll(
            {{QStringLiteral("points"), 42.5}, {QStringLiteral("level"), 3}});
        SCORM::setNewLessonLocation(QStringLiteral("s12"), 7);

        const QJsonObject file = _fixture->readStoreFile();
        QCOMPARE(file.keys(),
                 (QStringList {"lessonLocation", "level", "newLessonLocation", "points"}));

        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--persistence-child"), _fixture->dataDir()});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
        const QJsonObject read = QJsonDocument::fromJson(child.readAllStandardOutput()).object();
        QCOMPARE(read.value(u"backend").toString(), QStringLiteral("SCORMSharedObject"));
        QCOMPARE(read.value(u"lessonLocation").toInt(), 7);
        QCOMPARE(read.value(u"newLessonLocation").toString(), QStringLiteral("s12"));
        QVERIFY(read.value(u"lessonStatus").isNull());
        QCOMPARE(read.value(u"count").toInt(), 2);
        QCOMPARE(read.value(u"variables").toString(), QStringLiteral("points:42.5, level:3"));
        // The child only read: the file is as the first process left it.
        QCOMPARE(_fixture->readStoreFile(), file);
    }
};

int runSharedObjectTests(int argc, char **argv)
{
    TestSharedObject test;
    return QTest::qExec(&test, argc, argv);
}

int runPersistenceChild(const QString &dataDir)
{
    platform::LocalStore::setDataDirectory(dataDir);
    SCORM::initialize();
    SCORM::load();
    Variables::setDeclarations(DECLARATIONS);
    const Variables &variables = Variables::getInstance();
    const std::optional<QString> status = SCORM::getLessonStatus();
    const QJsonObject out {
        {QStringLiteral("backend"), SCORM::backendName()},
        {QStringLiteral("lessonLocation"), SCORM::getLessonLocation()},
        {QStringLiteral("newLessonLocation"), SCORM::getNewLessonLocation().value_or(QString())},
        {QStringLiteral("lessonStatus"), status ? QJsonValue(*status) : QJsonValue()},
        {QStringLiteral("count"), int(variables.count())},
        {QStringLiteral("variables"), variables.toString()},
    };
    QFile stdOut;
    if (!stdOut.open(stdout, QIODevice::WriteOnly))
        return 2;
    stdOut.write(QJsonDocument(out).toJson(QJsonDocument::Compact));
    return 0;
}

#include "tst_sharedobject.moc"
