#include "templates/ImagesNoFlashLayout.h"

namespace templates {

void ImagesNoFlashLayout::componentComplete()
{
    ImagesNoFlash::componentComplete();
    describeNext(QLatin1String(NEXT_DESCRIPTION), NEXT_TAB_INDEX);
}

} // namespace templates
