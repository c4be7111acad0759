#include "templates/MultiButton2.h"

#include "platform/MouseEvent.h"

namespace templates {

MultiButton2::MultiButton2(QQuickItem *parent)
    : StepMovie(
        {
            {"Flash", "Image", "img"},
            Variant::Loading::NotKept,
            /*stepLabelsOnly*/ false,
            platform::MouseEvent::CLICK,
            /*submits*/ false,
            /*selectsScreens*/ true,
            /*countsVisits*/ true,
            /*fillsTextBoxes*/ false,
        },
        parent)
{ }

} // namespace templates
