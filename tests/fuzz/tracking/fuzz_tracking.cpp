// Feeds arbitrary bytes to the server back-end of tracking as the server's answer to its fetch of
// the learner's values, and follows what it does with them: the values merged into the local
// mirror, the commit that sends them back, and the mirror read again from disk by a new session.
// The network is a stand-in that answers every request at once with status 200.
#include "common/signals/SCORMSignalSet.h"
#include "platform/HttpLoader.h"
#include "platform/LocalStore.h"
#include "platform/Log.h"
#include "tracking/SCORMApi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const QString ADDRESS
    = QStringLiteral("http://tracking.invalid/api/index.php/scorm/1?PHPSESSID=fuzz");

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// A whole answer of status 200, delivered once control is back in the event loop.
class AnswerReply : public QNetworkReply
{
public:
    AnswerReply(QNetworkAccessManager::Operation operation, const QNetworkRequest &request,
                const QByteArray &body, QObject *parent)
        : QNetworkReply(parent)
        , _body(body)
    {
        setOperation(operation);
        setRequest(request);
        setUrl(request.url());
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
        setHeader(QNetworkRequest::ContentLengthHeader, _body.size());
        QMetaObject::invokeMethod(
            this,
            [this] {
                Q_EMIT metaDataChanged();
                Q_EMIT readyRead();
                setFinished(true);
                Q_EMIT finished();
            },
            Qt::QueuedConnection);
    }

    void abort() override { }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return _body.size() - _offset + QNetworkReply::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = std::min<qint64>(maxSize, _body.size() - _offset);
        if (count <= 0)
            return _offset < _body.size() ? 0 : -1;
        std::memcpy(data, _body.constData() + _offset, size_t(count));
        _offset += count;
        return count;
    }

private:
    QByteArray _body;
    qint64 _offset = 0;
};

class AnswerNetwork : public QNetworkAccessManager
{
public:
    QByteArray fetchAnswer;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *) override
    {
        return new AnswerReply(operation, request,
                               operation == GetOperation ? fetchAnswer : QByteArray("{}"), this);
    }
};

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
    static QCoreApplication application(*argc, *argv);
    platform::setLogSink([](const QString &) {});
    // Every input writes the mirror's store: in memory where the system has a folder for that.
    const QString memory = QStringLiteral("/dev/shm");
    g_dataDir = QFileInfo(memory).isWritable()
        ? new QTemporaryDir(memory + QStringLiteral("/lectern-fuzz-XXXXXX"))
        : new QTemporaryDir;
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
    g_network->fetchAnswer = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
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
