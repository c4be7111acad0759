#pragma once

#include "templates/StepMovie.h"

namespace templates {

// Template 12: a content movie shown with the screen's title and body from the start; its
// labels are jump targets only, and its content_ boxes get the screen's content_ texts.
class MultiContent : public StepMovie
{
    Q_OBJECT
public:
    explicit MultiContent(QQuickItem *parent = nullptr);
};

} // namespace templates
