#include "room/ScreenNavigatorLayout.h"

namespace room {

void ScreenNavigatorLayout::componentComplete()
{
    ScreenNavigator::componentComplete();
    if (View *prev = prevScreenButton()) {
        prev->setAccessibleName(QLatin1String(PREVIOUS_NAME));
        prev->setTabIndex(PREVIOUS_TAB_INDEX);
    }
    if (View *next = nextScreenButton()) {
        next->setAccessibleName(QLatin1String(NEXT_NAME));
        next->setTabIndex(NEXT_TAB_INDEX);
    }
}

} // namespace room
