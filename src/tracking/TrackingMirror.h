#pragma once

#include "tracking/TrackedValues.h"

#include <QString>

namespace platform {
class LocalStore;
}

namespace tracking {

// The server back-end's local mirror: one store for the device, holding the tracked values of
// every learner and course that used it, so that unsent values are only ever sent for the
// learner and course they were recorded for.
//
// An account is named by the tracking address without its session part, plus the learner the
// host says is signed in (an opaque key, kept as a hash; one per address when the host names
// nobody). Sessions change at every login, so nothing is filed under them. The server has the
// last word on whose values they are: it names the session's learner in its fetch answer, and
// values an account holds for someone else are set aside for that learner, to join their
// account at this address when a fetch names them.
class TrackingMirror
{
public:
    static inline const QString SESSION_PARAMETER = QStringLiteral("PHPSESSID");

    explicit TrackingMirror(const QString &storeName);

    // The account that values recorded under apiUrl for learner belong to, from now on.
    void selectAccount(const QString &apiUrl, const QString &learner);
    // The current account's key in the store (logs, tests).
    const QString &accountKey() const { return _key; }
    static QString accountKeyFor(const QString &apiUrl, const QString &learner);

    // The server said that the session of apiUrl belongs to named (empty: it named nobody).
    // Values that the account key holds for another learner are set aside for them; values set
    // aside for named at this address join the account. Answers whether the account changed.
    bool identifyLearner(const QString &key, const QString &apiUrl, const QString &named);

    // The current account's values; save() writes them to disk.
    TrackedValues &values() { return _values; }
    const TrackedValues &values() const { return _values; }
    // The values of any account (the current one included).
    TrackedValues valuesOf(const QString &key) const;
    void setValuesOf(const QString &key, const TrackedValues &values);

    // Writes the current account to the store and flushes it. A failed flush leaves the values
    // in memory for the run; it is logged, not reported.
    void save();

    // The address without its session part, and the session id (empty when there is none).
    static QString addressWithoutSession(const QString &apiUrl);
    static QString sessionOf(const QString &apiUrl);

private:
    // Where values of the learner the server calls named wait, for an address.
    static QString learnerKeyFor(const QString &apiUrl, const QString &named);
    void flush();

    platform::LocalStore &_store;
    QString _key;
    TrackedValues _values;
};

} // namespace tracking
