#pragma once

#include "common/signals/SignalSet.h"

namespace common {

// The shell state's signals.
class StateSignalSet : public SignalSet
{
public:
    // The app configuration has been read.
    Signal<> &load() { return *getSignal<>(QStringLiteral("load")); }
    // The shell's current view changed.
    Signal<> &changeView() { return *getSignal<>(QStringLiteral("changeView")); }
    // The course list status changed.
    Signal<> &changeCoursesStatus() { return *getSignal<>(QStringLiteral("changeCoursesStatus")); }
};

} // namespace common
