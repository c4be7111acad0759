/*
 * Turns the outcome of one small HTTP request at a time into an availability flag and a status
 * signal. start() probes at once and then on a repeating timer, and a system network change can
 * add a probe in between. Timer, hint and forced value all go through probe(), and results leave
 * through report(). The running flag gates late callbacks, so a result that arrives after stop()
 * is dropped.
 */
#include "shell/ReachabilityMonitor.h"
#include "shell/Log.h"

#include "common/net/URLLoaderDeluxe.h"
#include "platform/Log.h"

#include <QNetworkInformation>

namespace shell {

ReachabilityMonitor::ReachabilityMonitor(const QUrl &address, QObject *parent)
    : QObject(parent)
    , _address(address)
{ }

ReachabilityMonitor::~ReachabilityMonitor()
{
    stop();
}

bool ReachabilityMonitor::isProbing() const
{
    return _loader && _loader->isLoading();
}

void ReachabilityMonitor::start()
{
    if (_running)
        return;
    _running = true;
    // The connection outlives stop(), so the flag keeps a restart from adding a second one, and
    // the slot checks that the monitor is running.
    if (_useSystemHint && !_hintConnected
        && QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        _hintConnected = true;
        connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
                [this] {
                    if (_running)
                        probe();
                });
    }
    probe();
    _timer = platform::Clock::instance().repeating(INTERVAL, this, [this] { probe(); });
}

void ReachabilityMonitor::stop()
{
    if (!_running)
        return;
    _running = false;
    platform::Clock::instance().cancel(_timer);
    _timer = 0;
    if (_loader) {
        _loader->close();
        _loader->deleteLater();
    }
}

void ReachabilityMonitor::setForced(bool available)
{
    _forced = available;
    if (_loader) {
        _loader->close();
        _loader->deleteLater();
    }
    report(available);
}

void ReachabilityMonitor::probe()
{
    // A forced value is reported again at each tick, without network traffic.
    if (_forced) {
        report(*_forced);
        return;
    }
    if (isProbing() || !_address.isValid())
        return;
    if (_loader)
        _loader->deleteLater();
    auto *loader = new common::URLLoaderDeluxe(PROBE_TIMEOUT, this);
    _loader = loader;
    // Whatever the server answers, it answered.
    auto answered = std::make_shared<bool>(false);
    // An error status such as 404 may end in ioError; the shared flag tells that case (reachable)
    // from a connection that got no answer.
    connect(loader, &platform::HttpLoader::httpStatus, this,
            [answered](int, const QUrl &) { *answered = true; });
    const auto done = [this, loader](bool reachable) {
        // The first outcome wins: disconnecting keeps a later signal of this loader from reporting
        // again.
        loader->disconnect(this);
        loader->deleteLater();
        if (_running && !_forced)
            report(reachable);
    };
    connect(loader, &platform::HttpLoader::completed, this,
            [done](const QByteArray &) { done(true); });
    connect(loader, &platform::HttpLoader::ioError, this,
            [done, answered](const QString &) { done(*answered); });
    connect(loader, &platform::HttpLoader::securityError, this,
            [done](const QString &) { done(false); });
    // At 3000 ms against the 5000 ms interval, a silent server is reported before the next tick.
    connect(loader, &common::URLLoaderDeluxe::loaderTimeout, this, [done, loader] {
        loader->close();
        done(false);
    });
    platform::HttpLoader::Request request;
    request.url = _address;
    request.method = platform::HttpLoader::Method::Head;
    request.followRedirects = false;
    loader->setMaximumSize(64 * 1024);
    loader->load(request);
}

void ReachabilityMonitor::report(bool available)
{
    if (available != _available)
        platform::logDebug(lcShell(), QStringLiteral("ReachabilityMonitor"),
                           QStringLiteral("status"),
                           available ? QStringLiteral("reachable") : QStringLiteral("unreachable"));
    // The signal goes out even when nothing changed; only the log line is limited to changes.
    _available = available;
    Q_EMIT status();
}

} // namespace shell
