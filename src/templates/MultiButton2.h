#pragma once

#include "templates/StepMovie.h"

namespace templates {

// Template 10: a content movie whose every label is a step; the room's forward button
// shows once every button of the movie has been clicked.
class MultiButton2 : public StepMovie
{
    Q_OBJECT
public:
    explicit MultiButton2(QQuickItem *parent = nullptr);
};

} // namespace templates
