#pragma once

#include "platform/Clock.h"
#include "platform/HttpLoader.h"

namespace common {

// An HTTP loader that gives up waiting when the server shows no sign of life in time. Only the
// first activity counts: once the server answers, the transfer may take as long as it takes.
// The request is not cancelled on time-out; should it complete later, completion is announced.
class URLLoaderDeluxe : public platform::HttpLoader
{
    Q_OBJECT
public:
    // The name of the time-out announcement.
    static constexpr auto TIMEOUT = "loaderTimeout";
    static constexpr int DEFAULT_TIMEOUT = 1000;

    explicit URLLoaderDeluxe(int timeout = DEFAULT_TIMEOUT, QObject *parent = nullptr);
    ~URLLoaderDeluxe() override;

    // Milliseconds to wait for the first activity; read each time a load starts.
    int timeout = DEFAULT_TIMEOUT;

    using HttpLoader::load;
    void load(const Request &request) override;
    // Stops the timer, then cancels the request.
    void close();

    bool isWaitingForActivity() const { return _timer != 0; }

Q_SIGNALS:
    void loaderTimeout();

private:
    void stopWaiting();

    platform::Clock::TimerId _timer = 0;
    QList<QMetaObject::Connection> _activity;
};

} // namespace common
