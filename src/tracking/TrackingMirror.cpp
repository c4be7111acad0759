#include "tracking/TrackingMirror.h"
#include "tracking/Log.h"
#include "tracking/conversions.h"

#include "platform/LocalStore.h"
#include "platform/Log.h"

#include <QCryptographicHash>
#include <QUrl>
#include <QUrlQuery>

#include <cmath>

namespace tracking {

namespace {

const QString CLASS_NAME = QStringLiteral("TrackingMirror");

// The further of two positions by the integer rule; on a tie the newer one (first) stays.
std::optional<QString> further(const std::optional<QString> &newer,
                               const std::optional<QString> &older)
{
    if (!newer)
        return older;
    if (!older)
        return newer;
    return locationToInt(older) > locationToInt(newer) ? older : newer;
}

// Folds the values kept for a session into its learner's account: positions by the larger,
// changes recorded under the session over the account's.
void fold(TrackedValues &account, const TrackedValues &session)
{
    account.lessonLocation = further(session.lessonLocation, account.lessonLocation);
    account.newLessonLocation = further(session.newLessonLocation, account.newLessonLocation);
    if (session.lessonStatus && !session.lessonStatus->isEmpty())
        account.lessonStatus = session.lessonStatus;
    if (session.score != 0)
        account.score = session.score;
    for (auto it = session.unsentVariables.cbegin(); it != session.unsentVariables.cend(); ++it)
        account.unsentVariables.insert(it.key(), it.value());
    for (auto it = session.serverVariables.cbegin(); it != session.serverVariables.cend(); ++it) {
        if (!account.serverVariables.contains(it.key()))
            account.serverVariables.insert(it.key(), it.value());
    }
    account.changed = account.changed || session.changed;
}

} // namespace

TrackingMirror::TrackingMirror(const QString &storeName)
    : _store(platform::LocalStore::open(storeName))
{ }

QString TrackingMirror::addressWithoutSession(const QString &apiUrl)
{
    QUrl url(apiUrl);
    QUrlQuery query(url);
    query.removeAllQueryItems(SESSION_PARAMETER);
    url.setQuery(query); // an empty query leaves no "?"
    return url.toString(QUrl::FullyEncoded);
}

QString TrackingMirror::sessionOf(const QString &apiUrl)
{
    return QUrlQuery(QUrl(apiUrl)).queryItemValue(SESSION_PARAMETER, QUrl::FullyDecoded);
}

QString TrackingMirror::sessionHash(const QString &apiUrl) const
{
    const QByteArray input
        = (addressWithoutSession(apiUrl) + QLatin1Char('\n') + sessionOf(apiUrl)).toUtf8();
    return QString::fromLatin1(
        QCryptographicHash::hash(input, QCryptographicHash::Sha256).toHex().left(32));
}

bool TrackingMirror::isLearnerKnown(const QString &apiUrl) const
{
    return _store.value(SESSIONS).toMap().contains(sessionHash(apiUrl));
}

QString TrackingMirror::accountKeyFor(const QString &apiUrl) const
{
    const QString address = addressWithoutSession(apiUrl);
    const QString hash = sessionHash(apiUrl);
    const QVariantMap sessions = _store.value(SESSIONS).toMap();
    // A space cannot occur in an encoded address, so it parts the address from the learner.
    if (const auto it = sessions.constFind(hash); it != sessions.constEnd())
        return address + QStringLiteral(" learner:") + it->toString();
    return address + QStringLiteral(" session:") + hash;
}

void TrackingMirror::selectAccount(const QString &apiUrl)
{
    const QString key = accountKeyFor(apiUrl);
    if (key == _key)
        return;
    _values = valuesOf(key);
    _key = key;
}

TrackedValues TrackingMirror::valuesOf(const QString &key) const
{
    if (key == _key)
        return _values;
    return TrackedValues::fromMap(_store.value(key).toMap());
}

void TrackingMirror::setValuesOf(const QString &key, const TrackedValues &values)
{
    if (key == _key)
        _values = values;
    _store.setValue(key, values.toMap());
    flush();
}

bool TrackingMirror::identifyLearner(const QString &apiUrl, const QString &learner)
{
    if (isLearnerKnown(apiUrl))
        return false;
    const QString sessionKey = accountKeyFor(apiUrl);
    const TrackedValues session = valuesOf(sessionKey);
    QVariantMap sessions = _store.value(SESSIONS).toMap();
    sessions.insert(sessionHash(apiUrl), learner);
    _store.setValue(SESSIONS, sessions);
    _store.remove(sessionKey);

    const QString learnerKey = accountKeyFor(apiUrl);
    TrackedValues account = valuesOf(learnerKey);
    const bool moved = session != TrackedValues();
    if (moved)
        fold(account, session);
    if (_key == sessionKey) {
        _key = learnerKey;
        _values = account;
    }
    if (moved) {
        setValuesOf(learnerKey, account);
        platform::logDebug(lcTracking(), CLASS_NAME, QStringLiteral("identifyLearner"),
                           QStringLiteral("values of the session joined the learner's account"));
    } else {
        flush();
    }
    return moved;
}

void TrackingMirror::save()
{
    if (_key.isEmpty())
        return;
    _store.setValue(_key, _values.toMap());
    flush();
}

void TrackingMirror::flush()
{
    if (!_store.flush())
        platform::logDebug(lcTracking(), CLASS_NAME, QStringLiteral("flush"), _store.lastError());
}

} // namespace tracking
