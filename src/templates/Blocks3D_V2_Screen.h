#pragma once

#include "templates/Blocks3DScreen.h"

namespace templates {

// The second version of the block gallery ("Block3Dv2.swf"): handed the asset list alone, left
// where it stands, and not following the window.
class Blocks3D_V2_Screen : public Blocks3DScreen
{
    Q_OBJECT
public:
    explicit Blocks3D_V2_Screen(QQuickItem *parent = nullptr);
};

} // namespace templates
