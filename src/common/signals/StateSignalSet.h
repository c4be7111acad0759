#pragma once

#include "common/signals/SignalSet.h"

namespace common {

// The shell state's signals.
class StateSignalSet : public SignalSet
{
public:
    // The app configuration has been read.
    Signal<> &load() { return signal<>(QStringLiteral("load")); }
    // The shell's current view changed.
    Signal<> &changeView() { return signal<>(QStringLiteral("changeView")); }
    // The course list status changed.
    Signal<> &changeCoursesStatus() { return signal<>(QStringLiteral("changeCoursesStatus")); }
};

} // namespace common
