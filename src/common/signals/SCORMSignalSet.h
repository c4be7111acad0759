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
    // The offline-data indicator is to be shown (true) or hidden (false): tracked values wait
    // for a server that could not be reached. Only the server back-end announces it.
    Signal<bool> &offlineData() { return signal<bool>(QStringLiteral("offlineData")); }
    // The server refused the session that the tracking address carries (it sent its sign-in
    // page, 401 or 403): true; it answered an exchange again since: false. Announced when it
    // changes; the values wait meanwhile. Whoever gave the address may give a fresh one.
    Signal<bool> &sessionRefused() { return signal<bool>(QStringLiteral("sessionRefused")); }
};

} // namespace common
