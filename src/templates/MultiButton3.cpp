#include "templates/MultiButton3.h"

#include "platform/MouseEvent.h"

namespace templates {

MultiButton3::MultiButton3(QQuickItem *parent)
    : StepMovie(
        {
            {"Flash", "Image", "img"},
            Variant::Loading::NotKept,
            /*stepLabelsOnly*/ false,
            platform::MouseEvent::ROLL_OVER,
            /*submits*/ false,
            /*selectsScreens*/ true,
            /*countsVisits*/ true,
            /*fillsTextBoxes*/ false,
        },
        parent)
{ }

} // namespace templates
