#pragma once

#include "platform/Stage.h"
#include "templates/StepScreen.h"

namespace templates {

// Template 5: shows the main screen's picture, then slides each sub-screen's picture in from
// the top left while the one before (for the first, the main picture) slides out to the bottom
// right. The navigator's screen index follows each step as a plain number; the template
// presents the step's screen itself. Sub-screens without a picture are text steps.
class Loader_3 : public StepScreen
{
    Q_OBJECT
public:
    // Where a picture comes from, and where the one it replaces goes: the scene's bottom right.
    static constexpr QPointF ENTRY {-100, -100};
    static constexpr QPointF EXIT {platform::Stage::DEFAULT_WIDTH, platform::Stage::DEFAULT_HEIGHT};

    explicit Loader_3(QQuickItem *parent = nullptr);

    // Builds the step list and loads the main picture; step 0 follows it.
    void fillData();
    void showInfoNext() override;
    void next_clickHandler() override;
    void loader_completeHandler();
    bool isFresh() const { return _fresh; }

protected:
    void startSteps() override;

private:
    bool _fresh = true;
};

} // namespace templates
