// Feeds arbitrary bytes to the shell's login session as the hosting server's answer to a login,
// and follows what it does with them: the status it takes, the session id and e-mail it keeps,
// and what a later start of the app reads back from the login store.
// The network is a stand-in that answers every request with status 200.
#include "ServerStandIn.h"

#include "platform/CredentialStore.h"
#include "platform/HttpLoader.h"
#include "platform/LocalStore.h"
#include "platform/Log.h"
#include "shell/LoginState.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdint>
#include <cstdlib>

namespace {

using shell::LoginState;

const QString COURSE = QStringLiteral("1");

void require(bool condition)
{
    if (!condition)
        std::abort();
}

AnswerNetwork *g_network = nullptr;
QTemporaryDir *g_dataDir = nullptr;

template<typename Done>
void settle(Done done)
{
    for (int round = 0; round < 1000 && !done(); ++round)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    require(done());
}

std::unique_ptr<LoginState> open()
{
    auto login = std::make_unique<LoginState>();
    login->loginUrl = [] {
        return QUrl(QStringLiteral("https://learn.invalid/demo/api/index.php/auth"));
    };
    login->onLoad(COURSE);
    LoginState *state = login.get();
    settle([state] { return !state->isBusy(); });
    return login;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Never deleted: its end would run the clock's clean-up after the statics it uses are gone.
    new QCoreApplication(*argc, *argv);
    platform::setLogSink([](const QString &) {});
    platform::CredentialStore::useMemoryOnly();
    g_dataDir = newStoreFolder();
    platform::LocalStore::setDataDirectory(g_dataDir->path());
    g_network = new AnswerNetwork;
    platform::HttpLoader::setNetwork(g_network);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    platform::LocalStore::closeAll();
    QDir(g_dataDir->path()).removeRecursively();
    QDir().mkpath(g_dataDir->path());
    g_network->postAnswer = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        std::unique_ptr<LoginState> login = open();
        int completions = 0;
        login->signalSet().loginComplete().add([&completions](bool) { ++completions; });
        login->login(QStringLiteral("Learner@Example.com"), QStringLiteral("secret"));
        LoginState *state = login.get();
        settle([state] { return !state->inProgress() && !state->isBusy(); });
        require(completions == 1);
        const int status = login->status();
        require(status == LoginState::NOT_ATTEMPTED || status == LoginState::CHANGE_PASSWORD
                || status == LoginState::VERIFIED || status == LoginState::INVALID);
        if (status == LoginState::CHANGE_PASSWORD || status == LoginState::VERIFIED) {
            require(!login->sessionId().isEmpty());
            require(login->email() == QStringLiteral("learner@example.com"));
            require(login->hasPassword());
        }
    }
    // A later start of the app reads the login store back.
    platform::LocalStore::closeAll();
    std::unique_ptr<LoginState> later = open();
    (void)later->firstStatus();
    (void)later->sessionId();
    (void)later->email();
    return 0;
}
