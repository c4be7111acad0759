#pragma once

#include "tracking/SCORMInterface.h"

#include <memory>

namespace tracking {

// The common base of the back-ends: the data element names and the lazily created signal set.
class SCORMBase : public SCORMInterface
{
public:
    static inline const QString LAST_ACCESS = QStringLiteral("lrn.item.lastaccess");
    static inline const QString LESSON_LOCATION = QStringLiteral("cmi.core.lesson_location");
    static inline const QString LESSON_LOCATION_NEW
        = QStringLiteral("cmi.core.lesson_location_new");
    static inline const QString LESSON_STATUS = QStringLiteral("cmi.core.lesson_status");
    static inline const QString SCORE = QStringLiteral("cmi.core.score.raw");
    // Course variable N is the element VARS_NS + N.
    static inline const QString VARS_NS = QStringLiteral("cmi.vars.");

    ~SCORMBase() override;

    common::SCORMSignalSet &signalSet() final;

protected:
    SCORMBase();

private:
    std::unique_ptr<common::SCORMSignalSet> _signals;
};

} // namespace tracking
