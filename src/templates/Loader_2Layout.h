#pragma once

#include "templates/Loader_2.h"

namespace templates {

// Loader_2 with its authored layout: the "next" button, described for assistive technology and
// placed in the tab order after the navigator's own buttons.
class Loader_2Layout : public Loader_2
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr auto NEXT_DESCRIPTION = "Next picture";
    static constexpr int NEXT_TAB_INDEX = 3;

    using Loader_2::Loader_2;

protected:
    void componentComplete() override;
};

} // namespace templates
