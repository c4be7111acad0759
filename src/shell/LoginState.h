#pragma once

#include "common/signals/LoginStateSignalSet.h"
#include "platform/Clock.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace common {
class URLLoaderDeluxe;
}

namespace platform {
class CredentialStore;
class LocalStore;
} // namespace platform

namespace shell {

// The shell's login session: signs the user in at the hosting server, keeps the session id and
// the credentials on the device across runs, re-verifies them when the network comes back and
// logs out after confirmation. "sid", "email" and "url" live in the login store (named by the
// course id); the password lives in the platform keychain, never in a file, a log or an address.
class LoginState : public QObject
{
    Q_OBJECT
public:
    static constexpr int NOT_ATTEMPTED = -4;
    static constexpr int UNVERIFIED = -3;
    static constexpr int CHANGE_PASSWORD = 0;
    static constexpr int VERIFIED = 1;
    static constexpr int INVALID = 2;

    // The first request's time-out (milliseconds to the server's first sign of life); each
    // request that times out adds TIMEOUT_STEP for the rest of the run.
    static constexpr int TIMEOUT = 10000;
    static constexpr int TIMEOUT_STEP = 5000;
    // The longest a whole exchange may take once the server has answered, so that a server
    // trickling its answer ends like a silent one.
    static constexpr int EXCHANGE_LIMIT = 30000;
    // The largest answer read.
    static constexpr qint64 MAX_ANSWER = 1 << 20;

    // Why the last request failed, for the notice that tells the learner.
    enum class Failure { None, Unreachable, TimedOut, Unreadable, Refused, Throttled, Insecure };
    Q_ENUM(Failure)

    explicit LoginState(QObject *parent = nullptr);
    ~LoginState() override;

    // The login address (set by State).
    std::function<QUrl()> loginUrl;
    // Plain http to another machine is refused unless this is set (trials).
    static void setAllowInsecure(bool allow);

    // Opens the login store of the course, sets the first status and restores the company path.
    void onLoad(const QString &courseId);

    int status() const { return _status; }
    void setStatus(int status);
    QString sessionId() const;
    QString email() const;
    bool hasPassword() const { return _password.has_value(); }
    QString userUrl() const;
    void setUserUrl(const QString &url);

    // login() with the stored e-mail and password.
    void verify();
    // Starts a login request unless one is in progress.
    void login(const QString &username, const QString &password);
    // Asks for confirmation: announces "logout".
    void logout();

    bool inProgress() const { return _inProgress; }
    // Whether the server of the request under way has begun to answer.
    bool isAnswering() const { return _exchangeTimer != 0; }
    int currentTimeout() const { return _timeout; }
    Failure lastFailure() const { return _failure; }
    // Whether the keychain (or the store) is still being read or written.
    bool isBusy() const;

    common::LoginStateSignalSet &signalSet() { return _signals; }

    // The first status: UNVERIFIED when an e-mail is stored, else NOT_ATTEMPTED.
    int firstStatus() const;

private:
    void onConnectionStatus(bool reachable);
    void onConfirmLogout(bool confirmed);
    void onAnswer(const QByteArray &body);
    void fail(Failure failure);
    void endRequest();
    void flush(const char *what);
    void keepPassword(const QString &password);

    platform::LocalStore *_store = nullptr;
    std::unique_ptr<platform::CredentialStore> _credentials;
    QString _courseId;
    std::optional<QString> _password;
    bool _passwordRead = false;
    bool _verifyWhenRead = false;

    int _status = NOT_ATTEMPTED;
    int _timeout = TIMEOUT;
    bool _inProgress = false;
    Failure _failure = Failure::None;
    struct Form
    {
        QString username;
        QString password;
    } _form;
    common::URLLoaderDeluxe *_loader = nullptr;
    int _httpStatus = 0;
    platform::Clock::TimerId _exchangeTimer = 0;
    common::LoginStateSignalSet _signals;
};

} // namespace shell
