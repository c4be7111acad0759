#pragma once

#include "templates/Loader_3.h"

namespace templates {

// Loader_3 with its authored layout: the "next" button, described for assistive technology;
// it takes no place in the tab order.
class Loader_3Layout : public Loader_3
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr auto NEXT_DESCRIPTION = "Next picture";

    using Loader_3::Loader_3;

protected:
    void componentComplete() override;
};

} // namespace templates
