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

// The further of two positions by the rule; on a tie the newer one (first) stays.
std::optional<QString> further(const std::optional<QString> &newer,
                               const std::optional<QString> &older,
                               int (*measure)(const std::optional<QString> &))
{
    if (!newer)
        return older;
    if (!older)
        return newer;
    return measure(older) > measure(newer) ? older : newer;
}

// Folds older values into newer ones: positions by the larger, the newer changes over the
// older ones.
void fold(TrackedValues &newer, const TrackedValues &older)
{
    newer.lessonLocation = further(newer.lessonLocation, older.lessonLocation, locationToInt);
    newer.newLessonLocation
        = further(newer.newLessonLocation, older.newLessonLocation, screenNumber);
    if ((!newer.lessonStatus || newer.lessonStatus->isEmpty()) && older.lessonStatus
        && !older.lessonStatus->isEmpty())
        newer.lessonStatus = older.lessonStatus;
    if (newer.score == 0)
        newer.score = older.score;
    if (!newer.serverScore)
        newer.serverScore = older.serverScore;
    if (!newer.serverLessonStatus)
        newer.serverLessonStatus = older.serverLessonStatus;
    for (auto it = older.unsentVariables.cbegin(); it != older.unsentVariables.cend(); ++it) {
        if (!newer.unsentVariables.contains(it.key()))
            newer.unsentVariables.insert(it.key(), it.value());
    }
    for (auto it = older.serverVariables.cbegin(); it != older.serverVariables.cend(); ++it) {
        if (!newer.serverVariables.contains(it.key()))
            newer.serverVariables.insert(it.key(), it.value());
    }
    newer.changed = newer.changed || older.changed;
}

QString hash(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

void note(const QString &operation, const QString &detail)
{
    platform::logDebug(lcTracking(), CLASS_NAME, operation, detail);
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

QString TrackingMirror::accountKeyFor(const QString &apiUrl, const QString &learner)
{
    // A space cannot occur in an encoded address, so it parts the address from the learner.
    return addressWithoutSession(apiUrl) + QStringLiteral(" key:") + hash(learner);
}

QString TrackingMirror::learnerKeyFor(const QString &apiUrl, const QString &named)
{
    return addressWithoutSession(apiUrl) + QStringLiteral(" learner:") + named;
}

void TrackingMirror::selectAccount(const QString &apiUrl, const QString &learner)
{
    const QString key = accountKeyFor(apiUrl, learner);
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

bool TrackingMirror::identifyLearner(const QString &key, const QString &apiUrl,
                                     const QString &named)
{
    if (named.isEmpty())
        return false;
    TrackedValues account = valuesOf(key);
    bool changed = false;
    if (!account.owner.isEmpty() && account.owner != named) {
        // Recorded for somebody else (another learner signed in under the same key): theirs.
        const QString asideKey = learnerKeyFor(apiUrl, account.owner);
        TrackedValues aside = valuesOf(asideKey);
        TrackedValues theirs = account;
        fold(theirs, aside);
        _store.setValue(asideKey, theirs.toMap());
        account = TrackedValues();
        changed = true;
        note(QStringLiteral("identifyLearner"),
             QStringLiteral("values of another learner are kept for them"));
    }
    account.owner = named;
    const QString mineKey = learnerKeyFor(apiUrl, named);
    if (_store.contains(mineKey)) {
        fold(account, valuesOf(mineKey));
        _store.remove(mineKey);
        changed = true;
        note(QStringLiteral("identifyLearner"),
             QStringLiteral("values kept for the learner join their account"));
    }
    setValuesOf(key, account);
    return changed;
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
