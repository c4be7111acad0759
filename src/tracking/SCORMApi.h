#pragma once

#include "tracking/SCORMBase.h"
#include "tracking/TrackingMirror.h"

#include "platform/HttpLoader.h"

#include <QUrl>

#include <deque>
#include <memory>
#include <vector>

namespace common {
class URLLoaderDeluxe;
}

namespace tracking {

// The back-end for a room given a tracking address: the hosting server's JSON interface, with a
// local mirror that keeps working offline. A GET of the address fetches the learner's values, a
// POST sends the changed ones. When the server cannot be reached the values stay in the mirror
// (on disk, with the dirty flag), the offline-data indicator shows, and the next successful
// commit sends them.
//
// Exchanges run one at a time in the order asked for, each for the address and account that
// were current when it started. A commit succeeds only on a 2xx answer from the address itself;
// anything else leaves the values dirty. What changes while a commit is on its way stays dirty
// for the next one: only what was sent, and has not changed since, counts as delivered.
class SCORMApi : public SCORMBase
{
public:
    static inline const QString SO_NAME = QStringLiteral("room_api");
    // Milliseconds to wait for the server's first sign of life, for both requests.
    static constexpr int TIMEOUT = 5000;
    // Milliseconds a whole exchange may take once the server has shown life: a server that
    // answers and then trickles its body must not hold the course (nor every later commit).
    static constexpr int EXCHANGE_LIMIT = 30000;
    // Milliseconds a load may take in all, from the call to the end of its fetch, whatever the
    // server does and whatever waits before it: then the load fails (the room goes on with the
    // mirror's values, which it keeps).
    static constexpr int LOAD_LIMIT = 15000;
    // A fetch answer longer than this is no learner's tracking data.
    static constexpr qint64 MAX_FETCH_BYTES = 1 << 20;
    // The element by which the server names the session's learner in its fetch answer.
    static inline const QString STUDENT_ID = QStringLiteral("cmi.core.student_id");
    static inline const QString STUDENT_NAME = QStringLiteral("cmi.core.student_name");
    static constexpr int MAX_LEARNER_NAME = 120;

    // Opens the mirror and keeps the address and the learner the host says is signed in (an
    // opaque key; empty when the host names nobody); nothing is requested.
    explicit SCORMApi(const QString &apiUrl, const QString &learner = {});
    ~SCORMApi() override;

    QString apiUrl() const override { return _apiUrl; }
    // Replaces the address (a fresh session, typically) and loads at once.
    void setApiUrl(const QString &url) override;
    // Another learner signed in: what is recorded from now on is theirs.
    void setLearner(const QString &learner) override;

    // Fetches, then sends at once what the mirror holds for the learner the server names; the
    // fetch's end is announced through loaded.
    void load() override;
    bool loaded() const override { return _loaded; }

    std::optional<QString> lastAccess() override { return _lastAccess; }
    void setLastAccess(const QString &value) override { _lastAccess = value; }

    // Every variable the mirror holds for this learner, as numbers.
    QVariantMap getVariables() const;
    double getVariable(const QString &name) override;
    // Stores a value that differs from the current one (NaN always differs) and marks dirty.
    void setVariable(const QString &name, double value) override;

    std::optional<QString> lessonStatus() override;
    // A different status is stored, marked dirty and committed at once.
    void setLessonStatus(const QString &value) override;
    std::optional<QString> lessonLocation() override;
    void setLessonLocation(const QString &value) override;
    std::optional<QString> newLessonLocation() override;
    void setNewLessonLocation(const QString &value) override;
    qint32 score() override;
    // Every write is stored and marks dirty, also of the same value.
    void setScore(qint32 value) override;
    // The unsent score, else the one the server holds (from the fetch or the last send).
    std::optional<qint32> storedScore() override;
    std::optional<QString> learnerName() const override { return _learnerName; }

    // The lesson is passed (which commits when the status changes).
    void submitAssessment() override;
    // Interactions are not sent to the server.
    void callInteraction(const QString &) override { }
    // Sends the mirror's values when they are dirty; callback runs when the exchange has ended,
    // either way (at once when there is nothing to send).
    void commit(Callback callback) override;

    bool isOffline() const { return _offline; }
    bool isOfflineDataShown() const override { return _indicatorShown; }
    bool isSessionRefused() const override { return _sessionRefused; }
    bool hasPendingData() const override { return _mirror.values().changed; }
    bool isExchanging() const override { return _current || !_queue.empty(); }
    const TrackingMirror &mirror() const { return _mirror; }

    QString name() const override { return QStringLiteral("SCORMApi"); }

    // The form of a send of these values (fields named by the "__" rule).
    static platform::HttpLoader::Form sendForm(const TrackedValues &values);

private:
    struct Exchange;
    enum class Outcome { Success, Failure };

    void enqueueCommit(Callback callback);
    void enqueueFetch();
    void startNext();
    void sendCommit(Exchange &exchange);
    void sendFetch(Exchange &exchange);
    void finishCommit(Outcome outcome);
    void finishFetch(Outcome outcome, const QByteArray &body);
    void giveUpFetch(Exchange *fetch);
    bool merge(const QString &key, const QJsonObject &answer);
    void markDirty();
    void setIndicator(bool shown);
    // What the exchange's answer says of the session it carried.
    void noteSession(const Exchange &exchange);
    void note(const QString &operation, const QString &detail = {}) const;

    QString _apiUrl;
    QString _learner;
    // From the last fetch that named the learner.
    std::optional<QString> _learnerName;
    TrackingMirror _mirror;
    std::optional<QString> _lastAccess;
    bool _loaded = false;
    bool _offline = false;
    bool _indicatorShown = false;
    bool _sessionRefused = false;

    std::deque<std::unique_ptr<Exchange>> _queue;
    std::unique_ptr<Exchange> _current;
};

} // namespace tracking
