#pragma once

#include "platform/Clock.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace platform {

// Secrets (the login password) in the platform's keychain through QtKeychain: the Keychain on
// iOS and macOS, the Keystore on Android, the Secret Service on Linux desktops. When no keychain
// answers, secrets are kept in memory for the rest of the run and one log line says so; they are
// never written in clear anywhere. Every operation completes later, on the event loop.
class CredentialStore : public QObject
{
    Q_OBJECT
public:
    // How long a keychain may take to answer before it counts as absent.
    static constexpr int ANSWER_LIMIT_MS = 10000;

    explicit CredentialStore(const QString &service, QObject *parent = nullptr);
    ~CredentialStore() override;

    // The secret under key, nullopt when there is none (or the keychain could not be read).
    void read(const QString &key, std::function<void(std::optional<QString>)> done);
    // Keeps value under key; done(true) when it is in the keychain, done(false) when it is only
    // in memory.
    void write(const QString &key, const QString &value, std::function<void(bool)> done = {});
    void remove(const QString &key, std::function<void()> done = {});

    // Whether a keychain operation is under way.
    bool isBusy() const { return _jobs > 0; }
    // Whether this run keeps secrets in memory only (no keychain answered, or told so).
    static bool isMemoryOnly();
    // Makes every store of the run keep secrets in memory (no keychain is asked).
    static void useMemoryOnly();

Q_SIGNALS:
    void idle();

private:
    enum class Outcome { Done, NotFound, NoKeychain };
    class Job;
    void start(Job *job);
    void finish();
    void fallBack(const QString &why);

    QString _service;
    int _jobs = 0;
};

} // namespace platform
