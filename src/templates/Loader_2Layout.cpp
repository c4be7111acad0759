#include "templates/Loader_2Layout.h"

namespace templates {

void Loader_2Layout::componentComplete()
{
    Loader_2::componentComplete();
    describeNext(QLatin1String(NEXT_DESCRIPTION), NEXT_TAB_INDEX);
}

} // namespace templates
