#include "platform/QtMediaFacility.h"
#include "platform/CourseFiles.h"
#include "platform/QtMediaConnection.h"
#include "platform/QtSound.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>
#include <QThread>

namespace platform {

namespace {
std::shared_ptr<MediaFacility> &installed()
{
    static std::shared_ptr<MediaFacility> facility;
    return facility;
}

QString &localServerSetting()
{
    static QString server;
    return server;
}
} // namespace

QtMediaFacility::QtMediaFacility(MediaPlayback::Timing timing)
    : _timing(timing)
{ }

MediaConnection *QtMediaFacility::createConnection(QObject *parent)
{
    return new QtMediaConnection(_timing, parent);
}

Sound *QtMediaFacility::createSound(QObject *parent)
{
    return new QtSound(_timing, parent);
}

namespace {

// Makes and drops a player with its audio output, which loads and starts the back-end.
class BackEndStart : public QThread
{
public:
    void run() override
    {
        QMediaPlayer player;
        QAudioOutput audio;
        player.setAudioOutput(&audio);
    }
};

BackEndStart *g_backEnd = nullptr;

} // namespace

void QtMediaFacility::prepare()
{
    if (g_backEnd || !QCoreApplication::instance())
        return;
    g_backEnd = new BackEndStart;
    g_backEnd->setObjectName(QStringLiteral("media back-end start"));
    // A program that ends first waits for it, since a running thread must not be destroyed.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     [] { waitForBackEnd(); });
    g_backEnd->start();
}

void QtMediaFacility::waitForBackEnd()
{
    if (g_backEnd && !g_backEnd->isFinished())
        g_backEnd->wait();
}

MediaFacility &MediaFacility::instance()
{
    auto &facility = installed();
    if (!facility) {
        facility = std::make_shared<QtMediaFacility>(Clock::instance().isVirtual()
                                                         ? MediaPlayback::Timing::Clock
                                                         : MediaPlayback::Timing::Real);
    }
    return *facility;
}

void MediaFacility::install(std::shared_ptr<MediaFacility> facility)
{
    installed() = std::move(facility);
}

QString MediaFacility::localServer()
{
    if (!localServerSetting().isEmpty())
        return localServerSetting();
    const CourseFiles files = CourseFiles::current();
    if (files.isRemote() && !files.root().host().isEmpty())
        return files.root().host();
    return QStringLiteral("localhost");
}

void MediaFacility::setLocalServer(const QString &hostAndPort)
{
    localServerSetting() = hostAndPort;
}

} // namespace platform
