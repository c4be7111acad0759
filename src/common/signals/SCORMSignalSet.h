#pragma once

#include "common/signals/SignalSet.h"

namespace common {

// A tracking back-end's signals.
class SCORMSignalSet : public SignalSet
{
public:
    // A tracking load ended (true: values obtained; false: the back-end goes on with what it
    // holds).
    Signal<bool> &loaded() { return signal<bool>(QStringLiteral("loaded")); }
};

} // namespace common
