#include "templates/Loader_animationLayout.h"

namespace templates {

void Loader_animationLayout::componentComplete()
{
    Loader_animation::componentComplete();
    describeNext(QLatin1String(NEXT_DESCRIPTION), NEXT_TAB_INDEX);
}

} // namespace templates
