#include "room/ScreenNavigatorLayout.h"

namespace room {

void ScreenNavigatorLayout::componentComplete()
{
    ScreenNavigator::componentComplete();
    if (View *prev = prevScreenButton()) {
        prev->setAccessibleName(QLatin1String(PREVIOUS_NAME));
        prev->setTabIndex(1);
    }
    if (View *next = nextScreenButton()) {
        next->setAccessibleName(QLatin1String(NEXT_NAME));
        next->setTabIndex(2);
    }
}

} // namespace room
