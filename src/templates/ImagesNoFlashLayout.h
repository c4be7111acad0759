#pragma once

#include "templates/ImagesNoFlash.h"

namespace templates {

// ImagesNoFlash with its authored layout: the "next" button, described for assistive technology and
// placed in the tab order after the navigator's own buttons.
class ImagesNoFlashLayout : public ImagesNoFlash
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr auto NEXT_DESCRIPTION = "Next step";
    static constexpr int NEXT_TAB_INDEX = 3;

    using ImagesNoFlash::ImagesNoFlash;

protected:
    void componentComplete() override;
};

} // namespace templates
