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
// An account is named by the tracking address without its session part, plus the learner. The
// address does not name the learner, so the server tells who a session belongs to (in its
// fetch answer); until it has, values are kept for the session itself and join the learner's
// account once the session is known. A server that names no learner gives one account per
// address. Session ids are kept only as hashes.
class TrackingMirror
{
public:
    static inline const QString SESSIONS = QStringLiteral("sessions");
    static inline const QString SESSION_PARAMETER = QStringLiteral("PHPSESSID");

    explicit TrackingMirror(const QString &storeName);

    // The account that values recorded under apiUrl belong to, from now on.
    void selectAccount(const QString &apiUrl);
    // The current account's key in the store (logs, tests).
    const QString &accountKey() const { return _key; }
    // The account key for apiUrl as things stand (an exchange remembers it when it starts).
    QString accountKeyFor(const QString &apiUrl) const;
    bool isLearnerKnown(const QString &apiUrl) const;

    // The server said that apiUrl's session belongs to learner (empty: it named nobody). Values
    // kept for the session move into the learner's account. Answers whether anything moved.
    bool identifyLearner(const QString &apiUrl, const QString &learner);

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
    QString sessionHash(const QString &apiUrl) const;
    void flush();

    platform::LocalStore &_store;
    QString _key;
    TrackedValues _values;
};

} // namespace tracking
