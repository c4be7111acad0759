#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

namespace platform {

// The script of the web page that embeds the player, when there is one. On desktop and mobile
// there is no page: the bridge is absent and every call answers nothing.
//
// A page in the player's own process answers at once. A page reached over a connection (the
// launcher page of a course published on a learning-management system) answers reads from the
// values it sent when it connected, and confirms writes later: such a bridge is ready only once
// those values are in, and it tells when calls wait for the page's confirmation.
class PageBridge
{
public:
    virtual ~PageBridge() = default;

    // Whether an embedding page exists and can be called.
    virtual bool isAvailable() const = 0;
    // Calls the page function `name` with the arguments and returns its answer (invalid when the
    // page is absent or the function returned nothing).
    virtual QVariant call(const QString &name, const QVariantList &arguments = {}) = 0;

    // Whether the page's answers are in.
    virtual bool isReady() const { return isAvailable(); }
    // Runs done(true) once the page is ready (within the call when it is), or done(false) when
    // the bridge gave up waiting for it.
    virtual void whenReady(std::function<void(bool)> done) { done(isReady()); }
    // Whether calls wait that the page has not confirmed (it is gone, or it refused them).
    virtual bool hasUnconfirmedCalls() const { return false; }
    // Whether the bridge is handing calls to a connected page right now.
    virtual bool isDelivering() const { return false; }
    // Called with hasUnconfirmedCalls() whenever it changes; one handler, replaced by the next.
    virtual void setUnconfirmedHandler(std::function<void(bool)> handler) { Q_UNUSED(handler) }

    // The bridge of this process: the absent one unless a host (or a test) installed another.
    static PageBridge &instance();
    static void install(std::shared_ptr<PageBridge> bridge);
};

} // namespace platform
