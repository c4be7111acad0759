#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace platform {

// The script of the web page that embeds the player, when there is one. On desktop and mobile
// there is no page: the bridge is absent and every call answers nothing.
class PageBridge
{
public:
    virtual ~PageBridge() = default;

    // Whether an embedding page exists and can be called.
    virtual bool isAvailable() const = 0;
    // Calls the page function `name` with the arguments and returns its answer (invalid when the
    // page is absent or the function returned nothing).
    virtual QVariant call(const QString &name, const QVariantList &arguments = {}) = 0;

    // The bridge of this process: the absent one unless a host (or a test) installed another.
    static PageBridge &instance();
    static void install(std::shared_ptr<PageBridge> bridge);
};

} // namespace platform
