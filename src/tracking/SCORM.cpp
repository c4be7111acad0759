#include "tracking/SCORM.h"
#include "tracking/Log.h"
#include "tracking/SCORMApi.h"
#include "tracking/SCORMJavascript.h"
#include "tracking/SCORMSharedObject.h"
#include "tracking/conversions.h"

#include "platform/Clock.h"
#include "platform/Log.h"

#include <cmath>

namespace tracking {

const QStringList SCORM::DAYS = {
    QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
    QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"),
};
const QStringList SCORM::MONTHS = {
    QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
    QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
    QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec"),
};

namespace {

const QString CLASS_NAME = QStringLiteral("SCORM");

struct FacadeState
{
    std::unique_ptr<SCORMInterface> backend;
    QDateTime beginDate;
};

FacadeState &state()
{
    static FacadeState s;
    return s;
}

// The back-end, or nullptr (with a log line) for a call made before initialize().
SCORMInterface *backendFor(const char *operation)
{
    SCORMInterface *backend = state().backend.get();
    if (!backend)
        platform::logDebug(lcTracking(), CLASS_NAME, QString::fromLatin1(operation),
                           QStringLiteral("called before initialize"));
    return backend;
}

// The one place that knows the back-ends.
std::unique_ptr<SCORMInterface> chooseBackend(const QString &apiUrl, const QString &learner)
{
    if (!apiUrl.isEmpty())
        return std::make_unique<SCORMApi>(apiUrl, learner);
    if (SCORMJavascript::available())
        return std::make_unique<SCORMJavascript>();
    return std::make_unique<SCORMSharedObject>();
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Division and remainder that round towards minus infinity, so that times before 1970 still
// give fields in range.
qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

qint64 floorMod(qint64 a, qint64 b)
{
    return a - floorDiv(a, b) * b;
}

} // namespace

void SCORM::initialize(const QString &apiUrl, const QString &learner)
{
    initializeWith(chooseBackend(apiUrl, learner));
}

void SCORM::initializeWith(std::unique_ptr<SCORMInterface> backend)
{
    FacadeState &s = state();
    if (s.backend)
        platform::logDebug(lcTracking(), CLASS_NAME, QStringLiteral("initialize"),
                           QStringLiteral("replacing back-end ") + s.backend->name());
    s.backend = std::move(backend);
    s.beginDate = platform::Clock::instance().currentDateTime();
    if (s.backend)
        s.backend->setLastAccess(toUTC(s.beginDate));
}

void SCORM::reset()
{
    state().backend.reset();
    state().beginDate = QDateTime();
}

SCORMInterface *SCORM::getInterface()
{
    return state().backend.get();
}

QString SCORM::backendName()
{
    const SCORMInterface *backend = state().backend.get();
    return backend ? backend->name() : QString();
}

bool SCORM::loaded()
{
    SCORMInterface *backend = backendFor("loaded");
    return backend && backend->loaded();
}

void SCORM::load()
{
    if (SCORMInterface *backend = backendFor("load"))
        backend->load();
}

QDateTime SCORM::beginDate()
{
    return state().beginDate;
}

std::optional<QString> SCORM::getLessonStatus()
{
    SCORMInterface *backend = backendFor("getLessonStatus");
    return backend ? backend->lessonStatus() : std::nullopt;
}

void SCORM::completeLesson()
{
    if (SCORMInterface *backend = backendFor("completeLesson")) {
        // The local store keeps no status, so the line is the one trace of the completion there.
        platform::logDebug(lcTracking(), CLASS_NAME, QStringLiteral("completeLesson"),
                           LESSON_PASSED);
        backend->setLessonStatus(LESSON_PASSED);
    }
}

int SCORM::getLessonLocation()
{
    SCORMInterface *backend = backendFor("getLessonLocation");
    return backend ? locationToInt(backend->lessonLocation()) : 0;
}

std::optional<QString> SCORM::getNewLessonLocation()
{
    SCORMInterface *backend = backendFor("getNewLessonLocation");
    return backend ? backend->newLessonLocation() : std::nullopt;
}

void SCORM::setNewLessonLocation(const QString &screenID, int screenIndex)
{
    if (SCORMInterface *backend = backendFor("setNewLessonLocation")) {
        backend->setNewLessonLocation(screenID);
        backend->setLessonLocation(QString::number(screenIndex));
    }
}

double SCORM::getVariable(const QString &name, double defaultValue)
{
    SCORMInterface *backend = backendFor("getVariable");
    if (!backend)
        return defaultValue;
    const double value = backend->getVariable(name);
    return std::isnan(value) ? defaultValue : value;
}

void SCORM::setVariable(const QString &name, double value)
{
    if (SCORMInterface *backend = backendFor("setVariable"))
        backend->setVariable(name, value);
}

void SCORM::submitAssessment()
{
    if (SCORMInterface *backend = backendFor("submitAssessment"))
        backend->submitAssessment();
}

void SCORM::callInteraction(const QStringList &args)
{
    if (SCORMInterface *backend = backendFor("callInteraction"))
        backend->callInteraction(interactionRecord(args));
}

void SCORM::sendScore(qint32 ratio)
{
    if (SCORMInterface *backend = backendFor("sendScore"))
        backend->setScore(ratio);
}

std::optional<qint32> SCORM::getStoredScore()
{
    SCORMInterface *backend = backendFor("getStoredScore");
    return backend ? backend->storedScore() : std::nullopt;
}

std::optional<QString> SCORM::getLearnerName()
{
    SCORMInterface *backend = backendFor("getLearnerName");
    return backend ? backend->learnerName() : std::nullopt;
}

void SCORM::commit()
{
    if (SCORMInterface *backend = backendFor("commit"))
        backend->commit({});
}

QString SCORM::interactionRecord(const QStringList &args)
{
    if (args.isEmpty())
        return QString();
    return QLatin1Char(';') + args.join(QLatin1Char(';'));
}

QString SCORM::toUTC(const QDateTime &date)
{
    if (!date.isValid())
        return QString();
    const QDateTime utc = date.toUTC();
    const QDate day = utc.date();
    const QTime time = utc.time();
    return DAYS.at(day.dayOfWeek() % 7) + QStringLiteral(", ") + QString::number(day.day())
        + QLatin1Char(' ') + MONTHS.at(day.month() - 1) + QLatin1Char(' ')
        + QStringLiteral("%1").arg(day.year(), 4, 10, QLatin1Char('0')) + QLatin1Char(' ')
        + twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute()) + QLatin1Char(':')
        + twoDigits(time.second()) + QStringLiteral(" UTC");
}

QString SCORM::getFormattedTime(qint64 ms, bool isElapsed)
{
    const qint64 totalSeconds = floorDiv(ms, 1000);
    const qint64 totalMinutes = floorDiv(totalSeconds, 60);
    const qint64 totalHours = floorDiv(totalMinutes, 60);
    const int seconds = int(floorMod(totalSeconds, 60));
    const int minutes = int(floorMod(totalMinutes, 60));
    const int milliseconds = int(floorMod(ms, 1000));
    const int hours = isElapsed ? int(floorMod(totalHours, 24))
                                : QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).time().hour();
    // Three digits of milliseconds, then the last two dropped: tenths of a second remain.
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':')
        + twoDigits(seconds) + QLatin1Char('.') + QString::number(milliseconds / 100);
}

} // namespace tracking
