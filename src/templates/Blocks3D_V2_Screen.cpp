/*
 * Passes a fixed class name, movie file and flag to the shared gallery base.
 */
#include "templates/Blocks3D_V2_Screen.h"

namespace templates {

Blocks3D_V2_Screen::Blocks3D_V2_Screen(QQuickItem *parent)
    : Blocks3DScreen(QStringLiteral("Blocks3D_V2_Screen"), QStringLiteral("Block3Dv2.swf"), true,
                     parent)
{ }

} // namespace templates
