#pragma once

#include "tracking/SCORMInterface.h"

#include <QDateTime>
#include <QStringList>

#include <memory>
#include <optional>

namespace tracking {

// The one way the room records the learner's progress. initialize() picks a back-end once for
// the run; every other call goes to it. Call initialize() before anything else: calls made
// before it are logged and answer defaults.
class SCORM
{
public:
    // Static only; the compiler's note on a construction attempt shows the line below.
    SCORM() = delete; // Cannot initialize instance of static class SCORM

    // The only lesson status the player writes.
    static inline const QString LESSON_PASSED = QStringLiteral("passed");
    // Indexed by weekday, Sunday = 0, and by month, January = 0.
    static const QStringList DAYS;
    static const QStringList MONTHS;

    // Chooses the back-end: the server's for a non-empty apiUrl, else the web page's when an
    // embedding page answers the probe, else the local store. Records beginDate and writes it to
    // the back-end's last access. Loads nothing. learner is the host's key of whoever is signed
    // in, under which the server back-end keeps what the server has not received yet.
    static void initialize(const QString &apiUrl = {}, const QString &learner = {});
    // Like initialize(), with a back-end the caller made (tests, a host with its own).
    static void initializeWith(std::unique_ptr<SCORMInterface> backend);
    // Forgets the back-end and beginDate (tests; a room that is torn down).
    static void reset();

    // The chosen back-end, nullptr before initialize(). Subscribe to its signalSet().loaded()
    // before calling load().
    static SCORMInterface *getInterface();
    // The chosen back-end's class name ("SCORMSharedObject"); empty before initialize().
    static QString backendName();

    static bool loaded();
    static void load();
    static QDateTime beginDate();

    static std::optional<QString> getLessonStatus();
    // Sets the lesson status to LESSON_PASSED.
    static void completeLesson();
    // The lesson location as an integer: 0 when absent or not a number.
    static int getLessonLocation();
    static std::optional<QString> getNewLessonLocation();
    // Writes the new lesson location (the screen id) first, then the location (the index).
    static void setNewLessonLocation(const QString &screenID, int screenIndex);

    // The tracked value when it is a number, else defaultValue. A stored 0 is 0.
    static double getVariable(const QString &name, double defaultValue);
    static void setVariable(const QString &name, double value);

    static void submitAssessment();
    // Joins the fields into one record (see interactionRecord) and passes it on.
    static void callInteraction(const QStringList &args);
    static void sendScore(qint32 ratio);
    // The score the learner's record holds, when the back-end knows it.
    static std::optional<qint32> getStoredScore();
    // The learner's name, when the back-end knows it.
    static std::optional<QString> getLearnerName();
    static void commit();

    // ";a;b;c" for a, b, c; ";x" for x; "" for no fields.
    static QString interactionRecord(const QStringList &args);
    // "Mon, 5 Jan 2015 09:03:07 UTC": every field in UTC, whatever the zone of date.
    static QString toUTC(const QDateTime &date);
    // "HH:MM:SS.t". Elapsed: hours wrap at 24. Time of day (ms since 1970): the hour in the
    // device's local zone, minutes and seconds counted from 1970 as in UTC.
    static QString getFormattedTime(qint64 ms, bool isElapsed);
};

} // namespace tracking
