/*
 * Runs one login request at a time and keeps its outcome on the device. onLoad() must come first,
 * since it opens the store and the keychain on which the rest depends. verify() and login() lead
 * to a single POST, which ends in onAnswer() for a completed exchange or in fail() for an error or
 * a time-out; both tear the request down, set the status and then announce completion. Loss and
 * return of the network, and a confirmed logout, arrive through the signal set.
 */
#include "shell/LoginState.h"
#include "shell/Addresses.h"
#include "shell/Log.h"

#include "common/net/URLLoaderDeluxe.h"
#include "common/utils/numbers.h"
#include "platform/CredentialStore.h"
#include "platform/LocalStore.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace shell {

namespace {

const QString SID = QStringLiteral("sid");
const QString EMAIL = QStringLiteral("email");
const QString PASSWORD = QStringLiteral("password");
const QString URL = QStringLiteral("url");

// A session id longer than this is no answer of a hosting server.
constexpr qsizetype MAX_SESSION_ID = 1024;

// A function's static is made on first use, so the setting can be written at any point of
// start-up. It holds for the whole process, not for one LoginState.
bool &allowInsecureSlot()
{
    static bool allow = false;
    return allow;
}

void log(const QString &operation, const QString &detail)
{
    platform::logDebug(lcShell(), QStringLiteral("LoginState"), operation, detail);
}

// The answer's "status" as a status value: a whole number, or a text holding one ("1").
std::optional<int> statusOf(const QJsonValue &value)
{
    std::optional<double> number;
    if (value.isDouble())
        number = value.toDouble();
    else if (value.isString())
        number = common::parseWholeNumber(value.toString());
    // Compared as a number first: one far outside int's range has no int value.
    if (!number
        || (*number != LoginState::CHANGE_PASSWORD && *number != LoginState::VERIFIED
            && *number != LoginState::INVALID))
        return std::nullopt;
    // The comparison above lets only the exact values 0, 1 and 2 through, so this cast loses
    // nothing: 1.5 or 1e300 has already returned no status.
    return int(*number);
}

} // namespace

void LoginState::setAllowInsecure(bool allow)
{
    allowInsecureSlot() = allow;
}

LoginState::LoginState(QObject *parent)
    : QObject(parent)
{
    _signals.connectionStatus().add([this](bool reachable) { onConnectionStatus(reachable); });
    _signals.confirmLogout().add([this](bool confirmed) { onConfirmLogout(confirmed); });
}

LoginState::~LoginState() = default;

QString LoginState::sessionId() const
{
    // Before onLoad() there is no store, and a stored value that is not text counts as absent;
    // both give an empty string.
    const QVariant value = _store ? _store->value(SID) : QVariant();
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QString LoginState::email() const
{
    const QVariant value = _store ? _store->value(EMAIL) : QVariant();
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QString LoginState::userUrl() const
{
    const QVariant value = _store ? _store->value(URL) : QVariant();
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

int LoginState::firstStatus() const
{
    return email().isEmpty() ? NOT_ATTEMPTED : UNVERIFIED;
}

bool LoginState::isBusy() const
{
    return _credentials && _credentials->isBusy();
}

void LoginState::onLoad(const QString &courseId)
{
    _courseId = courseId;
    _store = &platform::LocalStore::open(courseId);
    _credentials = std::make_unique<platform::CredentialStore>(QCoreApplication::applicationName());
    // keepPassword() and onConfirmLogout() build the same key, course id plus "password". All
    // three must agree, or a saved password is neither found nor removed.
    const QString key = courseId + PASSWORD;

    const QVariant stored = _store->value(PASSWORD);
    if (stored.isValid()) {
        // A password in the store (kept there by an older version) moves to the keychain and
        // leaves the file at once, whether or not a keychain takes it.
        _store->remove(PASSWORD);
        flush("password moved");
        // An empty or non-text value gives no password, yet the read counts as done, so that
        // verify() ends with a log line instead of waiting for a keychain answer that was never
        // requested.
        if (stored.typeId() == QMetaType::QString && !stored.toString().isEmpty())
            keepPassword(stored.toString());
        else
            _passwordRead = true;
        log(QStringLiteral("onLoad"), QStringLiteral("the stored password moves to the keychain"));
    } else {
        _passwordRead = false;
        _credentials->read(key, [this](std::optional<QString> password) {
            // A login accepted meanwhile brought a newer password.
            if (_passwordRead)
                return;
            _password = password;
            _passwordRead = true;
            if (_verifyWhenRead) {
                _verifyWhenRead = false;
                verify();
            }
        });
    }

    // firstStatus() looks up the stored e-mail, so the store has to be open by now.
    setStatus(firstStatus());
    if (_store->value(URL).typeId() == QMetaType::QString)
        _signals.changeUserUrl().dispatch();
}

void LoginState::setStatus(int status)
{
    if (status == _status)
        return;
    // Stored before the dispatch, so that a listener calling status() gets the new value. Setting
    // the same status again announces nothing.
    _status = status;
    _signals.changeStatus().dispatch();
}

void LoginState::setUserUrl(const QString &url)
{
    if (!_store)
        return;
    _store->setValue(URL, url);
    _signals.changeUserUrl().dispatch();
    flush("userUrl");
}

// Has three outcomes besides a request already running: it waits for the keychain, gives up with a
// log line when the e-mail or password is missing, or hands both to login().
void LoginState::verify()
{
    if (_inProgress)
        return;
    if (!_passwordRead) {
        // The keychain has not answered yet: verify once it has.
        _verifyWhenRead = true;
        return;
    }
    const QString stored = email();
    if (stored.isEmpty() || !_password) {
        log(QStringLiteral("verify"),
            stored.isEmpty() ? QStringLiteral("no stored e-mail")
                             : QStringLiteral("no stored password"));
        return;
    }
    login(stored, *_password);
}

void LoginState::login(const QString &username, const QString &password)
{
    if (_inProgress)
        return;
    // Set before the dispatch, so that a listener calling login() or verify() from the start
    // signal is turned away. fail() also needs it set, or the early exits below would announce no
    // completion.
    _inProgress = true;
    _failure = Failure::None;
    _form = {username, password};
    _signals.login().dispatch();

    // An unset loginUrl gives an empty address, which fails the host check below like a malformed
    // one.
    const QUrl address = loginUrl ? loginUrl() : QUrl();
    if (!address.isValid() || address.host().isEmpty()) {
        log(QStringLiteral("login"), QStringLiteral("no login address"));
        fail(Failure::Unreachable);
        return;
    }
    // A password never travels in clear to another machine.
    if (!allowInsecureSlot() && !Addresses::isSafeForPasswords(address)) {
        log(QStringLiteral("login"),
            QStringLiteral("refused: %1://%2 is not encrypted and not this machine")
                .arg(address.scheme(), address.host()));
        fail(Failure::Insecure);
        return;
    }

    // Cleared for each request, so that a 429 from the previous one cannot make a plain connection
    // error look like throttling.
    _httpStatus = 0;
    _loader = new common::URLLoaderDeluxe(_timeout, this);
    _loader->setMaximumSize(MAX_ANSWER);
    common::URLLoaderDeluxe *loader = _loader;
    connect(loader, &platform::HttpLoader::httpStatus, this,
            [this](int status, const QUrl &) { _httpStatus = status; });
    // Two limits follow each other: the loader's own time-out, _timeout, covers the wait for the
    // server, and this timer covers the exchange once it has opened. The timer id also serves
    // isAnswering().
    connect(loader, &platform::HttpLoader::opened, this, [this, loader] {
        _exchangeTimer = platform::Clock::instance().singleShot(EXCHANGE_LIMIT, loader, [this] {
            // The timer has fired, so its id is cleared before fail() leads to endRequest(), which
            // would otherwise cancel it.
            _exchangeTimer = 0;
            log(QStringLiteral("login"),
                QStringLiteral("the answer took longer than %1 ms").arg(EXCHANGE_LIMIT));
            fail(Failure::TimedOut);
        });
    });
    connect(loader, &platform::HttpLoader::completed, this, &LoginState::onAnswer);
    connect(loader, &platform::HttpLoader::ioError, this, [this](const QString &) {
        fail(_httpStatus == 429 ? Failure::Throttled : Failure::Unreachable);
    });
    connect(loader, &platform::HttpLoader::securityError, this,
            [this](const QString &) { fail(Failure::Unreachable); });
    connect(loader, &common::URLLoaderDeluxe::loaderTimeout, this, [this] {
        log(QStringLiteral("login"),
            QStringLiteral("no answer within %1 ms; the next request waits %2 ms")
                .arg(_timeout)
                .arg(_timeout + TIMEOUT_STEP));
        // Raised after the log line, which reports the old limit and the next one: the first
        // time-out logs 10000 and 15000 ms, the second 15000 and 20000 ms.
        _timeout += TIMEOUT_STEP;
        fail(Failure::TimedOut);
    });
    platform::HttpLoader::Request request;
    request.url = address;
    request.method = platform::HttpLoader::Method::Post;
    request.form = {{QStringLiteral("uName"), username}, {QStringLiteral("pswrd"), password}};
    // The credentials go to the login address only: a redirect is an answer, not followed.
    request.followRedirects = false;
    loader->load(request);
}

void LoginState::onAnswer(const QByteArray &body)
{
    // Redirects are not followed, so a 302 ends here as Unreadable. A 429 can arrive here or
    // through ioError, and both paths report Throttled.
    if (_httpStatus < 200 || _httpStatus > 299) {
        log(QStringLiteral("onAnswer"), QStringLiteral("HTTP status %1").arg(_httpStatus));
        fail(_httpStatus == 429 ? Failure::Throttled : Failure::Unreadable);
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        log(QStringLiteral("onAnswer"), QStringLiteral("the answer is not a JSON object"));
        fail(Failure::Unreadable);
        return;
    }
    const QJsonObject answer = document.object();
    const std::optional<int> status = statusOf(answer.value(QStringLiteral("status")));
    if (!status) {
        log(QStringLiteral("onAnswer"), QStringLiteral("the answer has no status 0, 1 or 2"));
        fail(Failure::Unreadable);
        return;
    }
    // Only an accepted login writes to the store and the keychain. Status 2 needs no session id
    // and leaves the values stored earlier as they were.
    if (*status == CHANGE_PASSWORD || *status == VERIFIED) {
        const QJsonValue sid = answer.value(SID);
        if (!sid.isString() || sid.toString().isEmpty() || sid.toString().size() > MAX_SESSION_ID) {
            log(QStringLiteral("onAnswer"), QStringLiteral("the answer has no session id"));
            fail(Failure::Unreadable);
            return;
        }
        _store->setValue(SID, sid.toString());
        _store->setValue(EMAIL, _form.username.toLower());
        flush("login");
        keepPassword(_form.password);
    }
    // Empties _form, so that it no longer holds the typed password when the listeners below run.
    const Form form = std::exchange(_form, {});
    Q_UNUSED(form)
    endRequest();
    // The status changes while _inProgress is still set, so a status listener cannot start another
    // request halfway through. By the time completion is announced the flag is clear, and a
    // listener may log in again.
    setStatus(*status);
    _inProgress = false;
    _signals.loginComplete().dispatch(true);
}

void LoginState::fail(Failure failure)
{
    // A request ends once: a failure reported after its end changes no status and announces
    // nothing.
    if (!_inProgress)
        return;
    _failure = failure;
    _form = {};
    endRequest();
    // Falls back to what the store supports: with a stored e-mail even a VERIFIED session becomes
    // UNVERIFIED, which lets onConnectionStatus() retry when the network returns.
    setStatus(firstStatus());
    _inProgress = false;
    _signals.loginComplete().dispatch(false);
}

void LoginState::endRequest()
{
    if (_exchangeTimer) {
        platform::Clock::instance().cancel(_exchangeTimer);
        _exchangeTimer = 0;
    }
    // A request that is over is cancelled: a late answer to it is never taken for a newer one.
    if (common::URLLoaderDeluxe *loader = std::exchange(_loader, nullptr)) {
        // Disconnected before close(), so that closing cannot call back into this object. Deletion
        // is deferred because this often runs inside one of the loader's own signals, as when
        // onAnswer() handles completed.
        loader->disconnect(this);
        loader->close();
        loader->deleteLater();
    }
}

void LoginState::keepPassword(const QString &password)
{
    _password = password;
    // Marks the password as known, which makes a keychain read still under way drop its older
    // answer.
    _passwordRead = true;
    _verifyWhenRead = false;
    if (_credentials)
        _credentials->write(_courseId + PASSWORD, password);
}

void LoginState::logout()
{
    _signals.logout().dispatch();
}

void LoginState::onConnectionStatus(bool reachable)
{
    if (!reachable) {
        // Not announced: the views stay as they are.
        if (_status == CHANGE_PASSWORD || _status == VERIFIED)
            _status = UNVERIFIED;
        return;
    }
    // A session that was VERIFIED when the network went is UNVERIFIED by now and is checked again.
    // INVALID and NOT_ATTEMPTED start nothing.
    if (_status == UNVERIFIED)
        verify();
}

void LoginState::onConfirmLogout(bool confirmed)
{
    if (!confirmed || !_store)
        return;
    // A request under way would store what the learner just asked to forget.
    if (_inProgress) {
        // Done here rather than through fail(), which would take the status from the e-mail still
        // in the store and announce UNVERIFIED just before the logout.
        _form = {};
        endRequest();
        _inProgress = false;
        _signals.loginComplete().dispatch(false);
    }
    for (const QString &key : {SID, EMAIL, PASSWORD, URL})
        _store->remove(key);
    flush("logout");
    _password.reset();
    // Counts as read although there is no password: a keychain answer that arrives after the
    // logout is then ignored and cannot bring the password back.
    _passwordRead = true;
    _verifyWhenRead = false;
    if (_credentials)
        _credentials->remove(_courseId + PASSWORD);
    setStatus(NOT_ATTEMPTED);
}

// A failed write is logged and not passed on to the caller, so the login itself goes on.
void LoginState::flush(const char *what)
{
    if (_store && !_store->flush())
        log(QStringLiteral("flush"),
            QStringLiteral("%1: the login store could not be written (%2); its values are kept "
                           "for this run")
                .arg(QLatin1String(what), _store->lastError()));
}

} // namespace shell
