/*
 * Checks what SCORMJavascript sends to the page and how it reads the page's answers. A
 * RecordingPage is installed first, then SCORM::initialize() probes it and selects this back-end,
 * and from there operations run through the facade or directly on the back-end while the page logs
 * them as text. The same page object also plays a slow connection: it holds back the readiness
 * callback and the handler for unconfirmed writes until a test calls them.
 */
#include "fixture.h"

#include "platform/PageBridge.h"
#include "tracking/SCORM.h"
#include "tracking/SCORMJavascript.h"
#include "tracking/conversions.h"

#include <QTest>

#include <cmath>
#include <limits>

using tracking::SCORM;
using tracking::SCORMJavascript;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A page that records every call as "COMMAND|first argument" and answers reads with a set value.
// A page that is not ready yet keeps load()'s wait until ready() is called.
class RecordingPage : public platform::PageBridge
{
public:
    bool available = true;
    bool readyNow = true;
    // The availability probe gets this answer as well. A non-empty text counts as yes, so a page
    // left as it is makes initialize() choose SCORMJavascript.
    QVariant answer = QStringLiteral("ok");
    QStringList calls;
    QStringList malformed; // calls that broke the convention
    // Kept beside calls because the text form hides the type: the number 88 and the text "88" are
    // logged alike.
    QList<QMetaType> firstTypes;
    std::function<void(bool)> waiting;
    std::function<void(bool)> unconfirmed;

    bool isAvailable() const override { return available; }
    bool isReady() const override { return readyNow; }
    // Runs the callback within this call when the page is ready. Otherwise it is stored, and a
    // later call would replace it, as there is room for just one.
    void whenReady(std::function<void(bool)> done) override
    {
        if (readyNow)
            done(true);
        else
            waiting = std::move(done);
    }
    // An empty function removes the handler, which the last test relies on to see that the
    // back-end has withdrawn it.
    void setUnconfirmedHandler(std::function<void(bool)> handler) override
    {
        unconfirmed = std::move(handler);
    }
    QVariant call(const QString &name, const QVariantList &arguments) override
    {
        // A well-formed call has the agreed function name and exactly three arguments, the third
        // an invalid QVariant. The size is tested before arguments[2] is touched, so a short list
        // is recorded and not read past its end.
        if (name != SCORMJavascript::JS_FS_COMMAND || arguments.size() != 3
            || arguments[2].isValid())
            malformed << name + QLatin1Char('/') + QString::number(arguments.size());
        const QString command = arguments.value(0).toString();
        const QVariant first = arguments.value(1);
        // A command without a first argument is logged with "-", which keeps it apart from one
        // sent with an empty text: "LMSCommit|-" against "LMSCommit|".
        calls << command + QLatin1Char('|') + (first.isValid() ? first.toString() : u"-"_qs);
        firstTypes << first.metaType();
        return answer;
    }
};

// Has to run before SCORM::initialize(), which looks for the page while choosing the back-end.
std::shared_ptr<RecordingPage> installPage()
{
    auto page = std::make_shared<RecordingPage>();
    platform::PageBridge::install(page);
    return page;
}

} // namespace

class TestJavascript : public QObject
{
    Q_OBJECT
    std::unique_ptr<TrackingFixture> _fixture;

private Q_SLOTS:
    void init() { _fixture = std::make_unique<TrackingFixture>(); }
    void cleanup() { _fixture.reset(); }

    // Every operation of the back-end, as the facade makes it, and what reaches the page.
    void commands_data()
    {
        // The text in this column is the key that commands() uses to select the call, so a new row
        // also needs a branch there.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("read last access")
            << u"lastAccess"_qs << QStringList {u"LMSGetValue|lrn.item.lastaccess"_qs};
        // Name and value travel in one argument joined by a comma. The date brings a comma of its
        // own, which is passed on unchanged.
        QTest::newRow("write last access")
            << u"setLastAccess"_qs
            << QStringList {u"LMSSetValue|lrn.item.lastaccess,Mon, 5 Jan 2015 09:03:07 UTC"_qs};
        QTest::newRow("read a variable")
            << u"getVariable"_qs << QStringList {u"LMSGetValue|cmi.vars.points"_qs};
        QTest::newRow("write a variable")
            << u"setVariable"_qs << QStringList {u"LMSSetValue|cmi.vars.points,2.5"_qs};
        QTest::newRow("read the status")
            << u"lessonStatus"_qs << QStringList {u"LMSGetValue|cmi.core.lesson_status"_qs};
        // The status "passed" reaches the page as "p", and a commit follows without a separate
        // request.
        QTest::newRow("complete the lesson")
            << u"completeLesson"_qs
            << QStringList {u"MM_cmiSetLessonStatus|p"_qs, u"LMSCommit|-"_qs};
        // Repeating a status is not suppressed: both rounds send the status and the commit.
        QTest::newRow("the same status twice")
            << u"completeTwice"_qs
            << QStringList {u"MM_cmiSetLessonStatus|p"_qs, u"LMSCommit|-"_qs,
                            u"MM_cmiSetLessonStatus|p"_qs, u"LMSCommit|-"_qs};
        QTest::newRow("read the location")
            << u"getLessonLocation"_qs << QStringList {u"LMSGetValue|cmi.core.lesson_location"_qs};
        QTest::newRow("read the new location")
            << u"getNewLessonLocation"_qs
            << QStringList {u"LMSGetValue|cmi.core.lesson_location_new"_qs};
        // The text location is an ordinary value write, while the numeric one has a command of its
        // own. The order is the one in which the facade calls the back-end.
        QTest::newRow("write both locations")
            << u"setNewLessonLocation"_qs
            << QStringList {u"LMSSetValue|cmi.core.lesson_location_new,12"_qs,
                            u"CMISetLocation|5"_qs};
        QTest::newRow("commit") << u"commit"_qs << QStringList {u"LMSCommit|-"_qs};
        // The facade makes a single submitAssessment() call, so it is the back-end that adds the
        // passed status and the commit after it.
        QTest::newRow("submit the assessment")
            << u"submitAssessment"_qs
            << QStringList {u"top.submitAssessment|-"_qs, u"MM_cmiSetLessonStatus|p"_qs,
                            u"LMSCommit|-"_qs};
        QTest::newRow("an interaction")
            << u"callInteraction"_qs
            << QStringList {u"MM_cmiSendInteractionInfo|;10:00:00.0;Q1;null;true-false"_qs};
        QTest::newRow("the score") << u"sendScore"_qs << QStringList {u"MM_cmiSendScore|88"_qs};
        // The page is ready in this test, and load() finishes without sending it any command.
        QTest::newRow("load asks nothing") << u"load"_qs << QStringList();
    }
    void commands()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, expected);
        auto page = installPage();
        SCORM::initialize();
        QCOMPARE(SCORM::backendName(), u"SCORMJavascript"_qs);
        // initialize() has already sent the probe and the last-access write. Both logs are emptied
        // together so that their indexes still match.
        page->calls.clear();
        page->firstTypes.clear();
        auto *backend = SCORM::getInterface();

        // The last access is read and written on the back-end itself, the other operations through
        // the facade. The final branch fails on an unknown key; without it a misspelt row that
        // expects no calls would pass.
        if (operation == u"lastAccess")
            backend->lastAccess();
        else if (operation == u"setLastAccess")
            backend->setLastAccess(
                SCORM::toUTC(QDateTime(QDate(2015, 1, 5), QTime(9, 3, 7), Qt::UTC)));
        else if (operation == u"getVariable")
            SCORM::getVariable(u"points"_qs, 1);
        else if (operation == u"setVariable")
            SCORM::setVariable(u"points"_qs, 2.5);
        else if (operation == u"lessonStatus")
            SCORM::getLessonStatus();
        else if (operation == u"completeLesson")
            SCORM::completeLesson();
        else if (operation == u"completeTwice") {
            SCORM::completeLesson();
            SCORM::completeLesson();
        } else if (operation == u"getLessonLocation")
            SCORM::getLessonLocation();
        else if (operation == u"getNewLessonLocation")
            SCORM::getNewLessonLocation();
        else if (operation == u"setNewLessonLocation")
            SCORM::setNewLessonLocation(u"12"_qs, 5);
        else if (operation == u"commit")
            SCORM::commit();
        else if (operation == u"submitAssessment")
            SCORM::submitAssessment();
        else if (operation == u"callInteraction")
            SCORM::callInteraction({u"10:00:00.0"_qs, u"Q1"_qs, u"null"_qs, u"true-false"_qs});
        else if (operation == u"sendScore")
            SCORM::sendScore(88);
        else if (operation == u"load")
            SCORM::load();
        else
            QFAIL("unknown operation");

        QCOMPARE(page->calls, expected);
        QCOMPARE(page->malformed, QStringList());
        // The list above shows "88" for a number and a text alike, so the type is checked
        // separately: the score must arrive as an int.
        if (operation == u"sendScore")
            QCOMPARE(page->firstTypes.value(0), QMetaType::fromType<int>());
    }

    // A page's answer as a variable (through the facade, default 99) and as a location or status.
    void conversions_data()
    {
        // The variable column follows JavaScript's number conversion: empty text and null give 0,
        // true gives 1, while no value, an object or "12abc" give NaN, which the facade replaces
        // with 99. The text column treats null differently, as absent. The location is parsed from
        // the text, so true becomes "true" and then 0.
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<double>("variable");
        QTest::addColumn<QString>("text"); // "<absent>" for none
        QTest::addColumn<int>("location");
        const QString absent = u"<absent>"_qs;
        QTest::newRow("a number") << QVariant(7) << 7.0 << u"7"_qs << 7;
        QTest::newRow("a fraction") << QVariant(2.5) << 2.5 << u"2.5"_qs << 2;
        QTest::newRow("a numeric text with blanks")
            << QVariant(u" 12 "_qs) << 12.0 << u" 12 "_qs << 12;
        QTest::newRow("the empty text reads 0, not the default")
            << QVariant(u""_qs) << 0.0 << u""_qs << 0;
        QTest::newRow("blanks only") << QVariant(u"  "_qs) << 0.0 << u"  "_qs << 0;
        QTest::newRow("a text with a number in front")
            << QVariant(u"12abc"_qs) << 99.0 << u"12abc"_qs << 0;
        QTest::newRow("a status") << QVariant(u"passed"_qs) << 99.0 << u"passed"_qs << 0;
        QTest::newRow("no value") << QVariant() << 99.0 << absent << 0;
        QTest::newRow("null") << QVariant::fromValue(nullptr) << 0.0 << absent << 0;
        QTest::newRow("true") << QVariant(true) << 1.0 << u"true"_qs << 0;
        QTest::newRow("false") << QVariant(false) << 0.0 << u"false"_qs << 0;
        QTest::newRow("an object") << QVariant(QVariantMap {{u"a"_qs, 1}}) << 99.0 << absent << 0;
    }
    void conversions()
    {
        QFETCH(QVariant, answer);
        QFETCH(double, variable);
        QFETCH(QString, text);
        QFETCH(int, location);
        auto page = installPage();
        SCORM::initialize();
        // Set only after initialize(), because the probe reads the same field. With an empty text,
        // false or null in place earlier, a different back-end would have been chosen.
        page->answer = answer;

        QCOMPARE(SCORM::getVariable(u"points"_qs, 99), variable);
        // Replacing an absent value with "<absent>" keeps it distinct from an empty text, which is
        // a valid answer with its own row.
        const std::optional<QString> status = SCORM::getLessonStatus();
        QCOMPARE(status.value_or(u"<absent>"_qs), text);
        QCOMPARE(SCORM::getNewLessonLocation().value_or(u"<absent>"_qs), text);
        QCOMPARE(SCORM::getLessonLocation(), location);
        QCOMPARE(SCORM::getInterface()->lastAccess().value_or(u"<absent>"_qs), text);
        // Whatever the page answers, the score is the page's business.
        QCOMPARE(SCORM::getInterface()->score(), 0);
    }

    void withoutAPageNothingIsCalled()
    {
        auto page = installPage();
        page->available = false;
        QVERIFY(!SCORMJavascript::available());
        // Built directly, since initialize() would not choose this back-end while the page is
        // unavailable. Writes then do nothing, a variable reads as NaN and the status is absent;
        // the default for NaN is added by the facade, not here.
        SCORMJavascript backend;
        backend.setVariable(u"points"_qs, 3);
        backend.submitAssessment();
        QVERIFY(std::isnan(backend.getVariable(u"points"_qs)));
        QCOMPARE(backend.lessonStatus(), std::nullopt);
        QCOMPARE(page->calls, QStringList());
    }

    // A page over a connection: loaded follows its values, and its unconfirmed writes show the
    // offline notice.
    void loadWaitsForThePage_data()
    {
        // A page that never comes is announced too, with false, so listeners hear an outcome in
        // all three rows.
        QTest::addColumn<bool>("readyNow");
        QTest::addColumn<QList<bool>>("ends"); // what the page's readiness reports, in turn
        QTest::addColumn<QList<bool>>("announced");
        QTest::newRow("ready page: at once") << true << QList<bool>() << QList<bool> {true};
        QTest::newRow("page comes later") << false << QList<bool> {true} << QList<bool> {true};
        QTest::newRow("page never came") << false << QList<bool> {false} << QList<bool> {false};
    }
    void loadWaitsForThePage()
    {
        QFETCH(bool, readyNow);
        QFETCH(QList<bool>, ends);
        QFETCH(QList<bool>, announced);
        auto page = installPage();
        page->readyNow = readyNow;
        SCORM::initialize();
        QList<bool> heard;
        // The listener has to be added before load(), because a ready page makes the signal fire
        // inside that call.
        SCORM::getInterface()->signalSet().loaded().add([&](bool ok) { heard << ok; });
        SCORM::load();
        QCOMPARE(SCORM::loaded(), readyNow);
        // Plays the page's later report. The check comes first because calling an empty
        // std::function throws.
        for (bool end : ends) {
            QVERIFY(page->waiting);
            page->waiting(end);
        }
        QCOMPARE(heard, announced);
    }

    // initialize() is enough to register the handler with the page; load() is not needed. The
    // page's true and false are passed on in order as the offline notice going on and off.
    void unconfirmedWritesShowTheNotice()
    {
        auto page = installPage();
        SCORM::initialize();
        QList<bool> heard;
        SCORM::getInterface()->signalSet().offlineData().add([&](bool on) { heard << on; });
        QVERIFY(page->unconfirmed);
        page->unconfirmed(true);
        page->unconfirmed(false);
        QCOMPARE(heard, (QList<bool> {true, false}));

        // A page that becomes ready after its back-end went finds nobody to tell.
        page->readyNow = false;
        // load() leaves its callback with the page, and reset() then drops the back-end and clears
        // the unconfirmed handler. The readiness callback stays with the page, so it must cope
        // with a back-end that no longer exists; the test passes if calling it simply returns.
        SCORM::load();
        SCORM::reset();
        QVERIFY(!page->unconfirmed);
        QVERIFY(page->waiting);
        page->waiting(true);
    }
};

// Gives back Qt Test's failure count, so 0 means that all tests in this class passed.
int runJavascriptTests(int argc, char **argv)
{
    TestJavascript test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_javascript.moc"
