#pragma once

#include "templates/StepScreen.h"

namespace templates {

// Template 13: paces the navigator through a main screen and its sub-screens, one step at a
// time. Each step is a text step: the navigator presents that screen's title, body, extra boxes
// and pictures. Whatever the main screen names, no movie is loaded or played.
class ImagesNoFlash : public StepScreen
{
    Q_OBJECT
public:
    explicit ImagesNoFlash(QQuickItem *parent = nullptr);

    // Builds the step list and shows step 0.
    void fillData();
    void showInfoNext() override;
    void next_clickHandler() override;

protected:
    void startSteps() override;
};

} // namespace templates
