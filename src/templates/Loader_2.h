#pragma once

#include "platform/Stage.h"
#include "templates/StepScreen.h"

#include <QStringList>

namespace platform {
class ContentLoader;
}

namespace templates {

// Template 6: shows the main screen's picture, or plays its movie once (up to its step0 label
// or else its last frame), then adds each sub-screen's picture on top: the new one fades in at
// its sub-screen's x and y while the one before steps into a diagonal cascade, IMAGES_DISTANCE
// further for each step. Sub-screens without a picture are text steps.
class Loader_2 : public StepScreen
{
    Q_OBJECT
public:
    static constexpr int IMAGES_DISTANCE = 20;

    explicit Loader_2(QQuickItem *parent = nullptr);
    ~Loader_2() override;

    // Builds the step list and loads the main picture or movie; step 0 follows it.
    void fillData();
    void showInfoNext() override;
    void next_clickHandler() override;
    void loader_completeHandler();
    bool checkLabelExist() const;

    platform::MovieClip *mainMovie() const override;
    const QStringList &labels() const { return _labels; }

protected:
    void startSteps() override;
    // At the top-left of the forward button's bounds, in the next button's parent's coordinates.
    void placeNext() override;
    void stepsRemoved() override;

private:
    void loader_enterFrameHandler();
    // The main picture or movie failed: step 0 is presented without it.
    void loader_failedHandler(const QString &message);

    QPointer<platform::MovieClip> _movie;
    QStringList _labels;
    bool _frameLabelExist = false;
    QMetaObject::Connection _watcher;
    bool _mainPending = false; // step 0 waits for the main picture or movie
};

} // namespace templates
