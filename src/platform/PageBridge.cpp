#include "platform/PageBridge.h"

namespace platform {

namespace {
class AbsentPageBridge : public PageBridge
{
public:
    bool isAvailable() const override { return false; }
    QVariant call(const QString &, const QVariantList &) override { return {}; }
};

std::shared_ptr<PageBridge> &bridgeSlot()
{
    static std::shared_ptr<PageBridge> bridge = std::make_shared<AbsentPageBridge>();
    return bridge;
}
} // namespace

PageBridge &PageBridge::instance()
{
    return *bridgeSlot();
}

void PageBridge::install(std::shared_ptr<PageBridge> bridge)
{
    bridgeSlot() = bridge ? std::move(bridge) : std::make_shared<AbsentPageBridge>();
}

} // namespace platform
