#include "platform/QtMediaFacility.h"
#include "platform/CourseFiles.h"
#include "platform/QtMediaConnection.h"
#include "platform/QtSound.h"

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
