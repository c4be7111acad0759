#include "tracking/SCORMApi.h"
#include "tracking/Log.h"
#include "tracking/conversions.h"

#include "common/net/URLLoaderDeluxe.h"
#include "platform/Clock.h"
#include "platform/Log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace tracking {

namespace {

// Deletes a loader later: it may be announcing the very event that ends its exchange.
struct LoaderDisposal
{
    void operator()(common::URLLoaderDeluxe *loader) const
    {
        loader->disconnect();
        loader->close();
        loader->deleteLater();
    }
};

// A location as the server sent it; absent for a missing or null member.
std::optional<QString> locationText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return formatNumber(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return std::nullopt;
    }
}

// Tracking speaks to the address itself: a redirect is no answer of the tracking service (it
// could carry the learner's values to another host), and no cookie is kept or sent, since the
// session travels in the address.
platform::HttpLoader::Request request(const QUrl &url, platform::HttpLoader::Method method,
                                      const platform::HttpLoader::Form &form)
{
    platform::HttpLoader::Request request {url, method, form};
    request.followRedirects = false;
    request.cookies = false;
    return request;
}

bool isSuccess(int status)
{
    return status >= 200 && status < 300;
}

// How the hosting server answers a session it does not know (expired, or ended elsewhere): its
// sign-in page (a redirect), 401 or 403.
bool isSessionRefusal(int status)
{
    return (status >= 300 && status < 400) || status == 401 || status == 403;
}

} // namespace

struct SCORMApi::Exchange
{
    enum class Kind { Commit, Fetch };

    Kind kind = Kind::Commit;
    std::vector<Callback> callbacks;
    // Where it goes and whose values it carries, fixed when it starts.
    QUrl url;
    QString address;
    QString key;
    TrackedValues sent;
    std::unique_ptr<common::URLLoaderDeluxe, LoaderDisposal> loader;
    platform::Clock::TimerId deadline = 0;
    // A fetch's limit counts from the load that asked for it, waiting in the queue included.
    platform::Clock::TimerId loadDeadline = 0;
    int status = 0;
    QUrl finalUrl;

    ~Exchange()
    {
        if (deadline)
            platform::Clock::instance().cancel(deadline);
        if (loadDeadline)
            platform::Clock::instance().cancel(loadDeadline);
    }
};

SCORMApi::SCORMApi(const QString &apiUrl, const QString &learner)
    : _apiUrl(apiUrl)
    , _learner(learner)
    , _mirror(SO_NAME)
{
    _mirror.selectAccount(_apiUrl, _learner);
}

SCORMApi::~SCORMApi() = default;

void SCORMApi::note(const QString &operation, const QString &detail) const
{
    platform::logDebug(lcTracking(), name(), operation, detail);
}

void SCORMApi::setApiUrl(const QString &url)
{
    _apiUrl = url;
    _mirror.selectAccount(url, _learner);
    load();
}

void SCORMApi::setLearner(const QString &learner)
{
    _learner = learner;
    _mirror.selectAccount(_apiUrl, _learner);
}

void SCORMApi::load()
{
    // The fetch first: it names the session's learner, and only then is it known whose the
    // values waiting in the mirror are. They go out right after it (finishFetch).
    enqueueFetch();
}

// ---- values ----

QVariantMap SCORMApi::getVariables() const
{
    return _mirror.values().variables();
}

double SCORMApi::getVariable(const QString &name)
{
    return _mirror.values().variable(name);
}

void SCORMApi::setVariable(const QString &name, double value)
{
    const double current = getVariable(name);
    const bool same = !std::isnan(value) && !std::isnan(current) && value == current;
    if (same)
        return;
    _mirror.values().setUnsentVariable(name, value);
    markDirty();
}

std::optional<QString> SCORMApi::lessonStatus()
{
    // A status still to be sent, else the one the server holds: a delivered status stays the
    // course's status.
    const TrackedValues &values = _mirror.values();
    if ((values.lessonStatus && !values.lessonStatus->isEmpty()) || !values.serverLessonStatus)
        return values.lessonStatus;
    return values.serverLessonStatus;
}

void SCORMApi::setLessonStatus(const QString &value)
{
    if (_mirror.values().lessonStatus == value)
        return;
    _mirror.values().lessonStatus = value;
    markDirty();
    commit({});
}

std::optional<QString> SCORMApi::lessonLocation()
{
    return _mirror.values().lessonLocation;
}

void SCORMApi::setLessonLocation(const QString &value)
{
    if (_mirror.values().lessonLocation == value)
        return;
    _mirror.values().lessonLocation = value;
    markDirty();
}

std::optional<QString> SCORMApi::newLessonLocation()
{
    return _mirror.values().newLessonLocation;
}

void SCORMApi::setNewLessonLocation(const QString &value)
{
    if (_mirror.values().newLessonLocation == value)
        return;
    _mirror.values().newLessonLocation = value;
    markDirty();
}

qint32 SCORMApi::score()
{
    return _mirror.values().score;
}

void SCORMApi::setScore(qint32 value)
{
    _mirror.values().score = value;
    markDirty();
}

std::optional<qint32> SCORMApi::storedScore()
{
    const TrackedValues &values = _mirror.values();
    return values.score != 0 ? std::optional<qint32>(values.score) : values.serverScore;
}

void SCORMApi::submitAssessment()
{
    setLessonStatus(QStringLiteral("passed"));
}

void SCORMApi::markDirty()
{
    _mirror.values().changed = true;
    _mirror.save();
    if (_offline)
        setIndicator(true);
}

void SCORMApi::setIndicator(bool shown)
{
    if (_indicatorShown == shown)
        return;
    _indicatorShown = shown;
    note(QStringLiteral("offlineDataAlert"),
         shown ? QStringLiteral("shown") : QStringLiteral("hidden"));
    signalSet().offlineData().dispatch(shown);
}

platform::HttpLoader::Form SCORMApi::sendForm(const TrackedValues &values)
{
    platform::HttpLoader::Form form;
    const auto add = [&form](const QString &field, const QString &value) {
        form.append({field, value});
    };
    add(TrackedValues::fieldName(LESSON_LOCATION), values.lessonLocation.value_or(QString()));
    add(TrackedValues::fieldName(LESSON_LOCATION_NEW),
        values.newLessonLocation.value_or(QString()));
    const QString varsField = TrackedValues::fieldName(VARS_NS);
    for (auto it = values.unsentVariables.cbegin(); it != values.unsentVariables.cend(); ++it)
        add(varsField + it.key(), formatNumber(toNumber(it.value())));
    if (values.lessonStatus && !values.lessonStatus->isEmpty())
        add(TrackedValues::fieldName(LESSON_STATUS), *values.lessonStatus);
    if (values.score != 0)
        add(TrackedValues::fieldName(SCORE), QString::number(values.score));
    return form;
}

// ---- exchanges ----

void SCORMApi::commit(Callback callback)
{
    enqueueCommit(std::move(callback));
}

void SCORMApi::enqueueCommit(Callback callback)
{
    // A commit still waiting for its turn will send the newest values anyway: join it.
    if (!_queue.empty() && _queue.back()->kind == Exchange::Kind::Commit) {
        if (callback)
            _queue.back()->callbacks.push_back(std::move(callback));
        return;
    }
    auto exchange = std::make_unique<Exchange>();
    exchange->kind = Exchange::Kind::Commit;
    if (callback)
        exchange->callbacks.push_back(std::move(callback));
    _queue.push_back(std::move(exchange));
    startNext();
}

void SCORMApi::enqueueFetch()
{
    auto exchange = std::make_unique<Exchange>();
    exchange->kind = Exchange::Kind::Fetch;
    Exchange *fetch = exchange.get();
    fetch->loadDeadline = platform::Clock::instance().singleShot(LOAD_LIMIT, [this, fetch] {
        fetch->loadDeadline = 0;
        giveUpFetch(fetch);
    });
    _queue.push_back(std::move(exchange));
    startNext();
}

void SCORMApi::giveUpFetch(Exchange *fetch)
{
    note(QStringLiteral("fetch"), QStringLiteral("no answer within %1 ms").arg(LOAD_LIMIT));
    if (_current.get() == fetch) {
        finishFetch(Outcome::Failure, {});
        return;
    }
    // Still waiting behind another exchange: it goes, and the load fails as a fetch would.
    const auto waiting = std::find_if(_queue.begin(), _queue.end(), [fetch](const auto &queued) {
        return queued.get() == fetch;
    });
    if (waiting == _queue.end())
        return;
    _queue.erase(waiting);
    _offline = true;
    _loaded = true;
    signalSet().loaded().dispatch(false);
}

void SCORMApi::startNext()
{
    while (!_current && !_queue.empty()) {
        _current = std::move(_queue.front());
        _queue.pop_front();
        _current->url = QUrl(_apiUrl);
        _current->address = _apiUrl;
        _current->key = _mirror.accountKey();
        if (_current->kind == Exchange::Kind::Commit && !_mirror.values().changed) {
            // Nothing to send: the callbacks run at once.
            const std::vector<Callback> callbacks = std::move(_current->callbacks);
            _current.reset();
            for (const Callback &callback : callbacks)
                callback();
            continue;
        }
        auto *loader = new common::URLLoaderDeluxe(TIMEOUT);
        loader->setMaximumSize(MAX_FETCH_BYTES);
        _current->loader.reset(loader);
        Exchange *exchange = _current.get();
        const auto failed = [this, exchange](const QString &why) {
            if (_current.get() != exchange)
                return;
            note(exchange->kind == Exchange::Kind::Commit ? QStringLiteral("commit")
                                                          : QStringLiteral("fetch"),
                 why);
            if (exchange->kind == Exchange::Kind::Commit)
                finishCommit(Outcome::Failure);
            else
                finishFetch(Outcome::Failure, {});
        };
        QObject::connect(loader, &platform::HttpLoader::httpStatus, loader,
                         [exchange](int status, const QUrl &finalUrl) {
                             exchange->status = status;
                             exchange->finalUrl = finalUrl;
                         });
        QObject::connect(loader, &platform::HttpLoader::completed, loader,
                         [this, exchange, failed](const QByteArray &body) {
                             if (_current.get() != exchange)
                                 return;
                             // A redirect (a login page after the session expired) or an
                             // error status is no answer of the tracking service.
                             if (exchange->finalUrl != exchange->url) {
                                 failed(QStringLiteral("redirected"));
                             } else if (!isSuccess(exchange->status)) {
                                 failed(QStringLiteral("status %1").arg(exchange->status));
                             } else if (exchange->kind == Exchange::Kind::Commit) {
                                 finishCommit(Outcome::Success);
                             } else {
                                 finishFetch(Outcome::Success, body);
                             }
                         });
        QObject::connect(
            loader, &platform::HttpLoader::ioError, loader,
            [exchange, failed](const QString &message) {
                failed(exchange->status
                           ? QStringLiteral("status %1: %2").arg(exchange->status).arg(message)
                           : message);
            });
        QObject::connect(loader, &platform::HttpLoader::securityError, loader, failed);
        QObject::connect(loader, &common::URLLoaderDeluxe::loaderTimeout, loader, [failed] {
            failed(QString::fromLatin1(common::URLLoaderDeluxe::TIMEOUT));
        });
        exchange->deadline
            = platform::Clock::instance().singleShot(EXCHANGE_LIMIT, loader, [exchange, failed] {
                  exchange->deadline = 0;
                  failed(QStringLiteral("no whole answer within %1 ms").arg(EXCHANGE_LIMIT));
              });
        if (_current->kind == Exchange::Kind::Commit)
            sendCommit(*_current);
        else
            sendFetch(*_current);
    }
}

void SCORMApi::sendCommit(Exchange &exchange)
{
    exchange.sent = _mirror.values();
    note(QStringLiteral("commit"));
    exchange.loader->load(
        request(exchange.url, platform::HttpLoader::Method::Post, sendForm(exchange.sent)));
}

void SCORMApi::sendFetch(Exchange &exchange)
{
    note(QStringLiteral("fetch"));
    exchange.loader->load(request(exchange.url, platform::HttpLoader::Method::Get, {}));
}

void SCORMApi::noteSession(const Exchange &exchange)
{
    // A refusal of an address replaced since says nothing of the one in use.
    if (exchange.address != _apiUrl || exchange.status == 0)
        return;
    bool refused = false;
    if (isSessionRefusal(exchange.status)
        || (exchange.finalUrl.isValid() && exchange.finalUrl != exchange.url))
        refused = true;
    else if (!isSuccess(exchange.status))
        return;
    if (refused == _sessionRefused)
        return;
    _sessionRefused = refused;
    note(QStringLiteral("session"),
         refused ? QStringLiteral("refused by the server; the values wait")
                 : QStringLiteral("answered again"));
    signalSet().sessionRefused().dispatch(refused);
}

void SCORMApi::finishCommit(Outcome outcome)
{
    const std::unique_ptr<Exchange> exchange = std::move(_current);
    noteSession(*exchange);
    TrackedValues values = _mirror.valuesOf(exchange->key);
    if (outcome == Outcome::Success) {
        _offline = false;
        const TrackedValues &sent = exchange->sent;
        // Only what went out and has not changed since is delivered; the rest stays dirty.
        if (sent.lessonStatus && !sent.lessonStatus->isEmpty())
            values.serverLessonStatus = sent.lessonStatus;
        if (values.lessonStatus == sent.lessonStatus)
            values.lessonStatus = QString();
        if (sent.score != 0)
            values.serverScore = sent.score;
        if (values.score == sent.score)
            values.score = 0;
        for (auto it = sent.unsentVariables.cbegin(); it != sent.unsentVariables.cend(); ++it) {
            const auto now = values.unsentVariables.constFind(it.key());
            if (now != values.unsentVariables.constEnd() && *now == *it) {
                values.unsentVariables.remove(it.key());
                values.serverVariables.insert(it.key(), it.value());
            }
        }
        values.changed = values.lessonLocation != sent.lessonLocation
            || values.newLessonLocation != sent.newLessonLocation || values.hasUnsentExtras();
        _mirror.setValuesOf(exchange->key, values);
        note(QStringLiteral("commit"),
             values.changed ? QStringLiteral("sent; newer changes wait") : QStringLiteral("sent"));
        setIndicator(false);
    } else {
        _offline = true;
        values.changed = true;
        _mirror.setValuesOf(exchange->key, values);
        setIndicator(true);
    }
    for (const Callback &callback : exchange->callbacks)
        callback();
    startNext();
}

void SCORMApi::finishFetch(Outcome outcome, const QByteArray &body)
{
    const std::unique_ptr<Exchange> exchange = std::move(_current);
    noteSession(*exchange);
    bool ok = outcome == Outcome::Success;
    if (ok) {
        _offline = false;
        QJsonParseError error;
        QJsonDocument document = QJsonDocument::fromJson(body, &error);
        // The reader takes only an object or an array as a whole document; a lone value (null,
        // 5, true, "text") is valid JSON too, and is read inside an array.
        if (error.error != QJsonParseError::NoError) {
            QJsonParseError inArray;
            const QJsonDocument wrapped = QJsonDocument::fromJson('[' + body + ']', &inArray);
            if (inArray.error == QJsonParseError::NoError && wrapped.array().size() == 1) {
                error = inArray;
                document = QJsonDocument();
            }
        }
        if (body.trimmed().isEmpty()) {
            note(QStringLiteral("fetch"), QStringLiteral("empty answer"));
            ok = false;
        } else if (error.error != QJsonParseError::NoError) {
            note(QStringLiteral("fetch"),
                 QStringLiteral("answer is not JSON: ") + error.errorString());
            ok = false;
        } else {
            // A JSON value that is not an object names nothing.
            const QJsonObject answer = document.object();
            const QJsonValue learner = answer.value(STUDENT_ID);
            // The name is shown (on the certificate): a text of reasonable length only.
            if (const QJsonValue name = answer.value(STUDENT_NAME);
                name.isString() && !name.toString().trimmed().isEmpty())
                _learnerName = name.toString().simplified().left(MAX_LEARNER_NAME);
            _mirror.identifyLearner(exchange->key, exchange->address,
                                    learner.isString() || learner.isDouble()
                                        ? learner.toVariant().toString()
                                        : QString());
            if (merge(exchange->key, answer))
                note(QStringLiteral("fetch"), QStringLiteral("the mirror is further; kept"));
        }
    }
    if (!ok)
        _offline = true;
    _loaded = true;
    // What waits for the learner goes out now, not at the next pause.
    if (ok && _mirror.values().changed)
        enqueueCommit({});
    signalSet().loaded().dispatch(ok);
    startNext();
}

bool SCORMApi::merge(const QString &key, const QJsonObject &answer)
{
    TrackedValues values = _mirror.valuesOf(key);
    bool further = false;
    const auto mergeLocation = [&](std::optional<QString> &mine, const QString &element,
                                   int (*measure)(const std::optional<QString> &)) {
        const std::optional<QString> theirs = locationText(answer.value(element));
        if (measure(mine) > measure(theirs))
            further = true;
        else
            mine = theirs;
    };
    // Screen IDs by their number ("s" IDs too), positions as integers.
    mergeLocation(values.newLessonLocation, LESSON_LOCATION_NEW, screenNumber);
    mergeLocation(values.lessonLocation, LESSON_LOCATION, locationToInt);
    if (const QJsonValue score = answer.value(SCORE); !score.isUndefined() && !score.isNull())
        values.serverScore = TrackedValues::wholeScore(score.toVariant());
    if (const QJsonValue status = answer.value(LESSON_STATUS); status.isString())
        values.serverLessonStatus = status.toString();
    for (auto it = answer.constBegin(); it != answer.constEnd(); ++it) {
        if (!it.key().startsWith(VARS_NS) || it.key().size() == VARS_NS.size())
            continue;
        values.serverVariables.insert(it.key().mid(VARS_NS.size()),
                                      TrackedValues::storedNumber(toNumber(it->toVariant())));
    }
    if (further)
        values.changed = true;
    _mirror.setValuesOf(key, values);
    return further;
}

} // namespace tracking
