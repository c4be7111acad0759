#pragma once

#include "templates/Loader_animation.h"

namespace templates {

// Loader_animation with its authored layout: the "next" button, described for assistive technology
// and placed in the tab order after the navigator's own buttons.
class Loader_animationLayout : public Loader_animation
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr auto NEXT_DESCRIPTION = "Next step of the animation";
    static constexpr int NEXT_TAB_INDEX = 3;

    using Loader_animation::Loader_animation;

protected:
    void componentComplete() override;
};

} // namespace templates
