#pragma once

#include "templates/StepMovie.h"

namespace templates {

// Template 11: MultiButton2 for the pointer passing over: a button acts as soon as the
// pointer moves onto it, and the forward button shows once the pointer has been on each.
class MultiButton3 : public StepMovie
{
    Q_OBJECT
public:
    explicit MultiButton3(QQuickItem *parent = nullptr);
};

} // namespace templates
