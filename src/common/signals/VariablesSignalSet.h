#pragma once

#include "common/signals/SignalSet.h"

namespace common {

// The course variables' signals.
class VariablesSignalSet : public SignalSet
{
public:
    // The course variables were replaced.
    Signal<> &change() { return signal<>(QStringLiteral("change")); }
};

} // namespace common
