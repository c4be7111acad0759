#pragma once

#include "templates/StepMovie.h"

namespace templates {

// Template 9: a content movie whose step labels are the main screen and its
// sub-screens; clicks move it from label to label, report answers and submit the
// assessment. The movie's loader is the screen's, so the narrator's cues move it too. The
// room's forward button stays hidden: the movie leads on.
class MultiButton : public StepMovie
{
    Q_OBJECT
public:
    explicit MultiButton(QQuickItem *parent = nullptr);
};

} // namespace templates
