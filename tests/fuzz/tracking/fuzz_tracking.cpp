// Feeds arbitrary bytes to the server back-end of tracking as the server's answer to its fetch of
// the learner's values, and follows what it does with them: the values merged into the local
// mirror, the commit that sends them back, and the mirror read again from disk by a new session.
// The network is a stand-in that answers every request with status 200.
#include "ServerStandIn.h"

#include "common/signals/SCORMSignalSet.h"
#include "platform/HttpLoader.h"
#include "platform/LocalStore.h"
#include "platform/Log.h"
#include "tracking/SCORMApi.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdint>
#include <cstdlib>

namespace {

const QString ADDRESS
    = QStringLiteral("http://tracking.invalid/api/index.php/scorm/1?PHPSESSID=fuzz");

void require(bool condition)
{
    if (!condition)
        std::abort();
}

AnswerNetwork *g_network = nullptr;
QTemporaryDir *g_dataDir = nullptr;

// Lets the back-end's exchanges run out.
void settle(tracking::SCORMApi &api)
{
    for (int round = 0; round < 1000 && api.isExchanging(); ++round)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    require(!api.isExchanging());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Never deleted: its end would run the clock's clean-up after the statics it uses are gone.
    new QCoreApplication(*argc, *argv);
    platform::setLogSink([](const QString &) {});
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
    g_network->getAnswer = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        tracking::SCORMApi api(ADDRESS);
        int loads = 0;
        api.signalSet().loaded().add([&loads](bool) { ++loads; });
        api.load();
        settle(api);
        require(loads == 1 && api.loaded());
        // What the course does next: reads and changes the values, and commits them.
        (void)api.lessonLocation();
        (void)api.newLessonLocation();
        (void)api.lessonStatus();
        const QVariantMap variables = api.getVariables();
        for (auto it = variables.cbegin(); it != variables.cend(); ++it)
            api.setVariable(it.key(), api.getVariable(it.key()) + 1);
        api.setLessonLocation(QStringLiteral("2"));
        api.setScore(api.score() + 1);
        api.commit({});
        settle(api);
        require(!api.hasPendingData());
    }
    // A later session of the same learner starts from the mirror on disk.
    platform::LocalStore::closeAll();
    tracking::SCORMApi again(ADDRESS);
    (void)again.getVariables();
    (void)again.lessonLocation();
    return 0;
}
