#include "templates/MultiButton.h"

#include "platform/MouseEvent.h"

namespace templates {

MultiButton::MultiButton(QQuickItem *parent)
    : StepMovie(
        {
            {"Flash", "Image", "img"},
            Variant::Loading::Kept,
            /*stepLabelsOnly*/ true,
            platform::MouseEvent::CLICK,
            /*submits*/ true,
            /*selectsScreens*/ true,
            /*countsVisits*/ false,
            /*fillsTextBoxes*/ false,
        },
        parent)
{ }

} // namespace templates
