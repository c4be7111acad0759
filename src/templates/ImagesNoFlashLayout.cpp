#include "templates/ImagesNoFlashLayout.h"

namespace templates {

void ImagesNoFlashLayout::componentComplete()
{
    ImagesNoFlash::componentComplete();
    if (platform::View *button = next()) {
        button->setAccessibleName(QStringLiteral("Next"));
        button->setAccessibleDescription(QLatin1String(NEXT_DESCRIPTION));
        button->setTabIndex(NEXT_TAB_INDEX);
    }
}

} // namespace templates
