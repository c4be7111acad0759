#include "templates/MultiContent.h"

#include "platform/MouseEvent.h"

namespace templates {

MultiContent::MultiContent(QQuickItem *parent)
    : StepMovie(
        {
            {"Image", "Flash", "img"},
            Variant::Loading::OwnLoader,
            /*stepLabelsOnly*/ false,
            platform::MouseEvent::CLICK,
            /*submits*/ true,
            /*selectsScreens*/ false,
            /*countsVisits*/ false,
            /*fillsTextBoxes*/ true,
        },
        parent)
{ }

} // namespace templates
