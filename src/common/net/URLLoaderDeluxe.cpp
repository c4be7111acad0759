#include "common/net/URLLoaderDeluxe.h"
#include "common/Log.h"

#include "platform/Log.h"

namespace common {

URLLoaderDeluxe::URLLoaderDeluxe(int timeout, QObject *parent)
    : HttpLoader(parent)
    , timeout(timeout)
{ }

URLLoaderDeluxe::~URLLoaderDeluxe()
{
    stopWaiting();
}

void URLLoaderDeluxe::load(const Request &request)
{
    stopWaiting();
    const auto onActivity = [this] {
        stopWaiting();
    };
    _activity = {
        connect(this, &HttpLoader::opened, this, onActivity),
        connect(this, &HttpLoader::progress, this, onActivity),
        connect(this, &HttpLoader::completed, this, onActivity),
        connect(this, &HttpLoader::ioError, this, onActivity),
        connect(this, &HttpLoader::securityError, this, onActivity),
    };
    _timer = platform::Clock::instance().singleShot(timeout, this, [this] {
        _timer = 0;
        stopWaiting();
        platform::logDebug(lcCommon(), QStringLiteral("URLLoaderDeluxe"),
                           QString::fromLatin1(TIMEOUT));
        Q_EMIT loaderTimeout();
    });
    HttpLoader::load(request);
}

void URLLoaderDeluxe::close()
{
    stopWaiting();
    cancel();
}

void URLLoaderDeluxe::stopWaiting()
{
    if (_timer) {
        platform::Clock::instance().cancel(_timer);
        _timer = 0;
    }
    for (const auto &connection : std::as_const(_activity))
        disconnect(connection);
    _activity.clear();
}

} // namespace common
