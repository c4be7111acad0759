#include "templates/Loader_3Layout.h"

namespace templates {

void Loader_3Layout::componentComplete()
{
    Loader_3::componentComplete();
    describeNext(QLatin1String(NEXT_DESCRIPTION), -1);
}

} // namespace templates
