#include "tracking/SCORMBase.h"

namespace tracking {

SCORMBase::SCORMBase() = default;
SCORMBase::~SCORMBase() = default;

common::SCORMSignalSet &SCORMBase::signalSet()
{
    if (!_signals)
        _signals = std::make_unique<common::SCORMSignalSet>();
    return *_signals;
}

} // namespace tracking
