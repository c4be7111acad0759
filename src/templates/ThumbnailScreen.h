#pragma once

#include "room/Screen.h"

namespace templates {

// A template that adds nothing to the plain screen; no Template number selects it.
class ThumbnailScreen : public room::Screen
{
    Q_OBJECT
public:
    using Screen::Screen;
};

} // namespace templates
