#include "fixture.h"

#include "platform/Clock.h"
#include "platform/PageBridge.h"
#include "tracking/SCORM.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <type_traits>

using tracking::SCORM;

Q_DECLARE_METATYPE(std::optional<QString>)

// The facade is static only: it cannot be constructed, copied into or derived from usefully.
static_assert(!std::is_default_constructible_v<SCORM>);
static_assert(!std::is_constructible_v<SCORM, int>);

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A page whose dispatcher answers the availability command with a set value.
class ProbedPage : public platform::PageBridge
{
public:
    ProbedPage(bool available, QVariant answer)
        : _available(available)
        , _answer(std::move(answer))
    { }
    bool isAvailable() const override { return _available; }
    QVariant call(const QString &name, const QVariantList &arguments) override
    {
        calls << name + QLatin1Char('(') + QString::number(arguments.size()) + QLatin1Char(')');
        if (!arguments.isEmpty())
            firstArguments << arguments.first().toString();
        return _answer;
    }
    QStringList calls;
    QStringList firstArguments;

private:
    bool _available;
    QVariant _answer;
};

QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

RecordingBackend *installRecording()
{
    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend *raw = backend.get();
    SCORM::initializeWith(std::move(backend));
    raw->calls.clear();
    return raw;
}

} // namespace

class TestFacade : public QObject
{
    Q_OBJECT
    std::unique_ptr<TrackingFixture> _fixture;

private Q_SLOTS:
    void initTestCase()
    {
        // The time-of-day cases below are only meaningful off UTC.
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime).offsetFromUtc(), 19800);
    }
    void init() { _fixture = std::make_unique<TrackingFixture>(); }
    void cleanup() { _fixture.reset(); }

    void constants()
    {
        QCOMPARE(SCORM::LESSON_PASSED, QStringLiteral("passed"));
        QCOMPARE(SCORM::DAYS.size(), 7);
        QCOMPARE(SCORM::DAYS.first(), QStringLiteral("Sun"));
        QCOMPARE(SCORM::MONTHS.size(), 12);
        QCOMPARE(SCORM::MONTHS.at(11), QStringLiteral("Dec"));
    }

    void toUTC_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("example") << utc(2015, 1, 5, 9, 3, 7) << "Mon, 5 Jan 2015 09:03:07 UTC";
        QTest::newRow("midnight, two-digit day")
            << utc(2016, 2, 29, 0, 0, 0) << "Mon, 29 Feb 2016 00:00:00 UTC";
        QTest::newRow("Sunday, last second of year")
            << utc(2023, 12, 31, 23, 59, 59) << "Sun, 31 Dec 2023 23:59:59 UTC";
        QTest::newRow("Saturday, milliseconds dropped")
            << utc(2020, 8, 1, 12, 0, 9, 999) << "Sat, 1 Aug 2020 12:00:09 UTC";
        // 01:30 local on 5 January is 20:00 UTC the day before.
        QTest::newRow("local time converted")
            << QDateTime(QDate(2015, 1, 5), QTime(1, 30, 0), Qt::LocalTime)
            << "Sun, 4 Jan 2015 20:00:00 UTC";
        QTest::newRow("fixed offset converted")
            << QDateTime(QDate(2015, 1, 5), QTime(9, 3, 7), Qt::OffsetFromUTC, -3600)
            << "Mon, 5 Jan 2015 10:03:07 UTC";
        QTest::newRow("invalid") << QDateTime() << "";
    }
    void toUTC()
    {
        QFETCH(QDateTime, date);
        QFETCH(QString, expected);
        QCOMPARE(SCORM::toUTC(date), expected);
    }

    void getFormattedTime_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<bool>("isElapsed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("elapsed zero") << qint64(0) << true << "00:00:00.0";
        QTest::newRow("elapsed tenths only") << qint64(999) << true << "00:00:00.9";
        QTest::newRow("elapsed example") << qint64(3723456) << true << "01:02:03.4";
        QTest::newRow("elapsed last ms of a day") << qint64(86399999) << true << "23:59:59.9";
        QTest::newRow("elapsed 25 hours wraps") << qint64(90000000) << true << "01:00:00.0";
        // Local zone is UTC+05:30: the hour is local, minutes and seconds are those of UTC.
        const auto at = [](const QDateTime &d) {
            return d.toMSecsSinceEpoch();
        };
        QTest::newRow("time of day") << at(utc(2015, 1, 5, 9, 3, 7, 250)) << false << "14:03:07.2";
        QTest::newRow("time of day, local midnight hour")
            << at(utc(2015, 1, 5, 18, 45, 0)) << false << "00:45:00.0";
        QTest::newRow("time of day, minutes from UTC")
            << at(utc(2015, 1, 5, 10, 40, 0)) << false << "16:40:00.0";
        QTest::newRow("time of day, epoch") << qint64(0) << false << "05:00:00.0";
    }
    void getFormattedTime()
    {
        QFETCH(qint64, ms);
        QFETCH(bool, isElapsed);
        QFETCH(QString, expected);
        QCOMPARE(SCORM::getFormattedTime(ms, isElapsed), expected);
    }

    void interactionRecord_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QStringList() << "";
        QTest::newRow("one") << QStringList {"x"} << ";x";
        QTest::newRow("three") << QStringList {"a", "b", "c"} << ";a;b;c";
        QTest::newRow("empty fields kept") << QStringList {"", ""} << ";;";
        QTest::newRow("nine fields")
            << QStringList {"14:03:07.2", "q1",      "null", "true-false", "a",
                            "b",          "correct", "10",   "00:01:00.0"}
            << ";14:03:07.2;q1;null;true-false;a;b;correct;10;00:01:00.0";
    }
    void interactionRecord()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        RecordingBackend *backend = installRecording();
        SCORM::callInteraction(args);
        QCOMPARE(backend->calls, QStringList {QStringLiteral("callInteraction:") + expected});
    }

    void initializeRecordsBeginDateAndLastAccess()
    {
        platform::Clock::instance().advance(1234);
        const QDateTime now = platform::Clock::instance().currentDateTime();
        auto backend = std::make_unique<RecordingBackend>();
        RecordingBackend *raw = backend.get();
        SCORM::initializeWith(std::move(backend));
        QCOMPARE(SCORM::beginDate(), now);
        QCOMPARE(raw->calls, QStringList {QStringLiteral("setLastAccess:") + SCORM::toUTC(now)});
        QCOMPARE(SCORM::getInterface(), raw);
        QCOMPARE(SCORM::backendName(), QStringLiteral("RecordingBackend"));

        platform::Clock::instance().advance(61500);
        const qint64 elapsed
            = SCORM::beginDate().msecsTo(platform::Clock::instance().currentDateTime());
        QCOMPARE(SCORM::getFormattedTime(elapsed, true), QStringLiteral("00:01:01.5"));
    }

    void writesGoToTheBackendInOrder()
    {
        RecordingBackend *backend = installRecording();
        SCORM::setNewLessonLocation(QStringLiteral("s12"), 5);
        SCORM::setNewLessonLocation(QString(), 0); // the player's reset shortcut
        SCORM::completeLesson();
        SCORM::sendScore(85);
        SCORM::setVariable(QStringLiteral("points"), 2.5);
        SCORM::submitAssessment();
        SCORM::commit();
        SCORM::load();
        QCOMPARE(backend->calls,
                 (QStringList {"setNewLessonLocation:s12", "setLessonLocation:5",
                               "setNewLessonLocation:", "setLessonLocation:0",
                               "setLessonStatus:passed", "setScore:85", "setVariable:points=2.5",
                               "submitAssessment", "commit", "load"}));
    }

    void getVariableDefaults_data()
    {
        QTest::addColumn<double>("tracked");
        QTest::addColumn<double>("defaultValue");
        QTest::addColumn<double>("expected");
        QTest::newRow("no value") << NaN << 4.0 << 4.0;
        QTest::newRow("stored zero stays zero") << 0.0 << 4.0 << 0.0;
        QTest::newRow("stored value") << -1.5 << 4.0 << -1.5;
        QTest::newRow("no value, no default") << NaN << NaN << NaN;
    }
    void getVariableDefaults()
    {
        QFETCH(double, tracked);
        QFETCH(double, defaultValue);
        QFETCH(double, expected);
        RecordingBackend *backend = installRecording();
        if (!std::isnan(tracked))
            backend->variables.insert(QStringLiteral("v"), tracked);
        const double value = SCORM::getVariable(QStringLiteral("v"), defaultValue);
        if (std::isnan(expected))
            QVERIFY(std::isnan(value));
        else
            QCOMPARE(value, expected);
    }

    void lessonLocationConversion_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("absent") << std::optional<QString>() << 0;
        QTest::newRow("empty") << std::optional<QString>(u""_qs) << 0;
        QTest::newRow("index") << std::optional<QString>(u"7"_qs) << 7;
        QTest::newRow("blanks around") << std::optional<QString>(u" 7 "_qs) << 7;
        QTest::newRow("fraction dropped") << std::optional<QString>(u"12.9"_qs) << 12;
        QTest::newRow("negative fraction toward zero") << std::optional<QString>(u"-3.5"_qs) << -3;
        QTest::newRow("exponent") << std::optional<QString>(u"1e3"_qs) << 1000;
        QTest::newRow("not a number") << std::optional<QString>(u"abc"_qs) << 0;
        QTest::newRow("trailing garbage") << std::optional<QString>(u"12abc"_qs) << 0;
        QTest::newRow("beyond int") << std::optional<QString>(u"1e30"_qs) << 0;
        QTest::newRow("infinity") << std::optional<QString>(u"Infinity"_qs) << 0;
    }
    void lessonLocationConversion()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(int, expected);
        RecordingBackend *backend = installRecording();
        backend->location = stored;
        QCOMPARE(SCORM::getLessonLocation(), expected);
    }

    void lessonStatusIsPassedThrough()
    {
        RecordingBackend *backend = installRecording();
        QCOMPARE(SCORM::getLessonStatus(), std::nullopt);
        backend->status = SCORM::LESSON_PASSED;
        QVERIFY(SCORM::getLessonStatus() == SCORM::LESSON_PASSED);
    }

    void callsBeforeInitializeAnswerDefaults()
    {
        QCOMPARE(SCORM::getInterface(), nullptr);
        QCOMPARE(SCORM::backendName(), QString());
        QVERIFY(!SCORM::loaded());
        QCOMPARE(SCORM::getVariable(QStringLiteral("v"), 3), 3.0);
        QCOMPARE(SCORM::getLessonLocation(), 0);
        SCORM::setNewLessonLocation(QStringLiteral("s1"), 1);
        SCORM::commit();
        QVERIFY(TrackingFixture::log().contains(
            u"> SCORM > getVariable > called before initialize"_qs));
        QVERIFY(TrackingFixture::log().contains(
            u"> SCORM > setNewLessonLocation > called before initialize"_qs));
    }

    void backendChoice_data()
    {
        QTest::addColumn<QString>("apiUrl");
        QTest::addColumn<bool>("pageAvailable");
        QTest::addColumn<QVariant>("probeAnswer");
        QTest::addColumn<bool>("probed");
        QTest::addColumn<QString>("backend");
        const QString page = u"SCORMJavascript"_qs;
        const QString local = u"SCORMSharedObject"_qs;
        const QVariant yes(true);
        QTest::newRow("no URL, no page") << QString() << false << yes << false << local;
        QTest::newRow("empty URL as none") << u""_qs << false << yes << false << local;
        QTest::newRow("URL, page not asked")
            << u"https://learn.example.com/api/index.php/scorm/7"_qs << true << yes << false
            << u"SCORMApi"_qs;
        QTest::newRow("page answers true") << QString() << true << yes << true << page;
        QTest::newRow("page answers text")
            << QString() << true << QVariant(u"ok"_qs) << true << page;
        QTest::newRow("page answers object")
            << QString() << true << QVariant(QVariantMap {{"a", 1}}) << true << page;
        QTest::newRow("page answers a number") << QString() << true << QVariant(-2) << true << page;
        QTest::newRow("page answers empty text")
            << QString() << true << QVariant(u""_qs) << true << local;
        QTest::newRow("page answers 0") << QString() << true << QVariant(0) << true << local;
        QTest::newRow("page answers false")
            << QString() << true << QVariant(false) << true << local;
        QTest::newRow("page answers null")
            << QString() << true << QVariant::fromValue(nullptr) << true << local;
        QTest::newRow("page answers nothing") << QString() << true << QVariant() << true << local;
    }
    void backendChoice()
    {
        QFETCH(QString, apiUrl);
        QFETCH(bool, pageAvailable);
        QFETCH(QVariant, probeAnswer);
        QFETCH(bool, probed);
        QFETCH(QString, backend);
        auto page = std::make_shared<ProbedPage>(pageAvailable, probeAnswer);
        platform::PageBridge::install(page);

        SCORM::initialize(apiUrl);

        QCOMPARE(SCORM::backendName(), backend);
        const QStringList initLines = TrackingFixture::log().filter(u"> SCORM > initialize"_qs);
        QVERIFY2(initLines.isEmpty(), qPrintable(initLines.join(u'\n')));
        if (!probed) {
            QCOMPARE(page->calls, QStringList());
            return;
        }
        QCOMPARE(page->calls.value(0), u"voruride20_DoFSCommand(3)"_qs);
        QCOMPARE(page->firstArguments.value(0), u"APIOK"_qs);
        // The chosen page back-end's first act is the last access, through the page.
        if (backend == u"SCORMJavascript"_qs)
            QCOMPARE(page->firstArguments.value(1), u"LMSSetValue"_qs);
        else
            QCOMPARE(page->calls.size(), 1);
    }
};

int runFacadeTests(int argc, char **argv)
{
    TestFacade test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_facade.moc"
