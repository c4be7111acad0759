/*
 * Each operation takes one of two paths: a QtKeychain job, or a process-wide table in memory once
 * the memory-only flag is set. The first failure that counts as having no keychain sets that flag,
 * so trouble met by one store moves all stores of the process to memory. Both paths answer through
 * a callback run later and then lower the count of open operations, which emits idle() at zero. A
 * job races its time limit, and the first to answer wins.
 */
#include "platform/CredentialStore.h"
#include "platform/Log.h"

#include <qt6keychain/keychain.h>

#include <QPointer>

namespace platform {

namespace {

bool &memoryOnly()
{
    static bool only = false;
    return only;
}

// Secrets of runs without a keychain: in this process's memory, nowhere else.
QHash<QString, QString> &memory()
{
    static QHash<QString, QString> secrets;
    return secrets;
}

QString memoryKey(const QString &service, const QString &key)
{
    // The zero character keeps the two parts apart: service "ab" with key "c" and service "a" with
    // key "bc" would otherwise share one entry.
    return service + QChar(0) + key;
}

} // namespace

bool CredentialStore::isMemoryOnly()
{
    return memoryOnly();
}

void CredentialStore::useMemoryOnly()
{
    memoryOnly() = true;
}

CredentialStore::CredentialStore(const QString &service, QObject *parent)
    : QObject(parent)
    , _service(service)
{ }

CredentialStore::~CredentialStore() = default;

void CredentialStore::fallBack(const QString &why)
{
    if (memoryOnly())
        return;
    // Nothing here sets the flag back, so the switch holds until the process ends and the lines
    // below are logged once.
    memoryOnly() = true;
    // The one line of the run that says where the password stays.
    logDebug(lcPlatform(), QStringLiteral("CredentialStore"), QStringLiteral("keychain"),
             QStringLiteral("no keychain answers (%1): the password is kept in memory for this "
                            "run only")
                 .arg(why));
    qCWarning(lcPlatform).noquote() << "CredentialStore: no keychain answers (" << why
                                    << "); the password is kept in memory for this run only";
}

namespace {

// Runs one QtKeychain job, with a limit on how long the keychain may take to answer.
template<typename JobType>
void runJob(JobType *job, CredentialStore *owner,
            std::function<void(QKeychain::Error, const QString &)> finished)
{
    job->setAutoDelete(true);
    // Never QtKeychain's fallback of a settings file in clear.
    job->setInsecureFallback(false);
    // Shared by both callbacks below, which outlive this call; whichever runs first sets it, and
    // the other then returns without calling finished a second time.
    auto answered = std::make_shared<bool>(false);
    auto limit = std::make_shared<Clock::TimerId>(0);
    QObject::connect(job, &QKeychain::Job::finished, owner, [=](QKeychain::Job *done) {
        if (*answered)
            return;
        *answered = true;
        Clock::instance().cancel(*limit);
        finished(done->error(), done->errorString());
    });
    *limit = Clock::instance().singleShot(CredentialStore::ANSWER_LIMIT_MS, owner, [=] {
        if (*answered)
            return;
        *answered = true;
        finished(QKeychain::NoBackendAvailable, QStringLiteral("the keychain did not answer"));
    });
    // Started last: the signal connection and the timer both exist by now, so even a prompt answer
    // finds a real timer id to cancel.
    job->start();
}

bool isAbsentKeychain(QKeychain::Error error)
{
    // EntryNotFound is left out because a keychain that lacks the key has still answered.
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented
        || error == QKeychain::OtherError || error == QKeychain::AccessDenied
        || error == QKeychain::AccessDeniedByUser || error == QKeychain::CouldNotDeleteEntry;
}

} // namespace

void CredentialStore::read(const QString &key, std::function<void(std::optional<QString>)> done)
{
    const QString inMemory = memoryKey(_service, key);
    if (memoryOnly()) {
        // Later, like a keychain's answer, so callers see one behaviour.
        ++_jobs;
        QMetaObject::invokeMethod(
            this,
            [this, inMemory, done] {
                const auto it = memory().constFind(inMemory);
                done(it == memory().constEnd() ? std::nullopt : std::optional<QString>(*it));
                finish();
            },
            Qt::QueuedConnection);
        return;
    }
    ++_jobs;
    auto *job = new QKeychain::ReadPasswordJob(_service);
    job->setKey(key);
    QPointer<QKeychain::ReadPasswordJob> watched(job);
    runJob(job, this, [this, watched, inMemory, done](QKeychain::Error error, const QString &why) {
        std::optional<QString> value;
        if (error == QKeychain::NoError && watched)
            value = watched->textData();
        else if (error != QKeychain::EntryNotFound && isAbsentKeychain(error))
            fallBack(why);
        // A secret whose write failed lives only in the table, so it is looked for there even when
        // this read began on the keychain path.
        if (!value && memory().contains(inMemory))
            value = memory().value(inMemory);
        done(value);
        finish();
    });
}

void CredentialStore::write(const QString &key, const QString &value,
                            std::function<void(bool)> done)
{
    const QString inMemory = memoryKey(_service, key);
    ++_jobs;
    if (memoryOnly()) {
        memory().insert(inMemory, value);
        QMetaObject::invokeMethod(
            this,
            [this, done] {
                if (done)
                    done(false);
                finish();
            },
            Qt::QueuedConnection);
        return;
    }
    auto *job = new QKeychain::WritePasswordJob(_service);
    job->setKey(key);
    job->setTextData(value);
    runJob(job, this, [this, inMemory, value, done](QKeychain::Error error, const QString &why) {
        const bool kept = error == QKeychain::NoError;
        if (kept) {
            // The keychain now holds the newest value; an older one left in memory would be
            // returned by a later read that finds no entry.
            memory().remove(inMemory);
        } else {
            fallBack(why);
            memory().insert(inMemory, value);
        }
        if (done)
            done(kept);
        finish();
    });
}

void CredentialStore::remove(const QString &key, std::function<void()> done)
{
    memory().remove(memoryKey(_service, key));
    ++_jobs;
    if (memoryOnly()) {
        QMetaObject::invokeMethod(
            this,
            [this, done] {
                if (done)
                    done();
                finish();
            },
            Qt::QueuedConnection);
        return;
    }
    auto *job = new QKeychain::DeletePasswordJob(_service);
    job->setKey(key);
    runJob(job, this, [this, done](QKeychain::Error error, const QString &why) {
        // A key that was already absent counts as removed.
        if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
            fallBack(why);
        if (done)
            done();
        finish();
    });
}

void CredentialStore::finish()
{
    // Runs after the caller's callback: one that starts another operation raises the count from 1
    // to 2, this drops it to 1, and idle() waits for the last.
    if (--_jobs == 0)
        Q_EMIT idle();
}

} // namespace platform
