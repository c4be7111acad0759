#include "common/signals/SignalSet.h"
#include "common/Log.h"

namespace common {

void SignalSet::removeAll()
{
    for (auto &signal : _signals) {
        signal->removeAll();
        _retired.push_back(std::move(signal));
    }
    _signals.clear();
    for (auto &signal : _mismatched) {
        signal->removeAll();
        _retired.push_back(std::move(signal));
    }
    _mismatched.clear();
}

void SignalSet::warnTypeMismatch(const QString &name)
{
    qCWarning(lcCommon).noquote() << "SignalSet: signal" << name
                                  << "was created with other value types";
}

} // namespace common
