#pragma once

#include "platform/Clock.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <optional>

namespace common {
class URLLoaderDeluxe;
}

namespace shell {

// Whether the default hosting server can be reached: an HTTP HEAD of its address every few
// seconds, each with a short time-out of its own. Any HTTP answer counts as reachable. Where
// the system reports network changes (QNetworkInformation), a change makes it probe at once;
// the system's word alone decides nothing. It runs only between start() and stop().
class ReachabilityMonitor : public QObject
{
    Q_OBJECT
public:
    static constexpr int INTERVAL = 5000;
    static constexpr int PROBE_TIMEOUT = 3000;

    explicit ReachabilityMonitor(const QUrl &address, QObject *parent = nullptr);
    ~ReachabilityMonitor() override;

    void start();
    void stop();
    bool isRunning() const { return _running; }
    bool available() const { return _available; }
    // Whether a probe is under way.
    bool isProbing() const;

    // Listen to the system's network reports as a hint (not in drive mode).
    void setUseSystemHint(bool use) { _useSystemHint = use; }
    // From now on report this availability instead of probing (drive mode's `network`).
    void setForced(bool available);

Q_SIGNALS:
    // A status report: available() is the monitor's current availability.
    void status();

private:
    void probe();
    void report(bool available);

    QUrl _address;
    bool _running = false;
    bool _available = false;
    bool _useSystemHint = true;
    bool _hintConnected = false;
    std::optional<bool> _forced;
    platform::Clock::TimerId _timer = 0;
    QPointer<common::URLLoaderDeluxe> _loader;
};

} // namespace shell
