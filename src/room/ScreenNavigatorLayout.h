#pragma once

#include "room/ScreenNavigator.h"

namespace room {

// The navigator as the room's layout places it: it gives the previous and next buttons their
// names for assistive technology and their place in the tab order.
class ScreenNavigatorLayout : public ScreenNavigator
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr auto PREVIOUS_NAME = "Previous screen";
    static constexpr auto NEXT_NAME = "Next screen";
    static constexpr int PREVIOUS_TAB_INDEX = 1;
    static constexpr int NEXT_TAB_INDEX = 2;

    using ScreenNavigator::ScreenNavigator;

protected:
    void componentComplete() override;
};

} // namespace room
