#pragma once

#include "course/ScreenInfo.h"
#include "platform/MovieClip.h"
#include "platform/Subscriptions.h"
#include "room/Screen.h"

#include <QList>
#include <QPointer>

#include <functional>

namespace media {
class LoaderImage;
}
namespace platform {
class MovieClip;
class Stage;
} // namespace platform

namespace templates {

// What the four self-stepping templates (Loader_animation, Loader_3, Loader_2, ImagesNoFlash)
// share: the step list of a main screen and its sub-screens, the index of the current step, and
// a next button of their own that stands where the room's forward button stands. Step 0 is the
// main screen, step k its k-th sub-screen; after the last step the template's button goes and
// the room's forward button comes.
//
// It does the screen's hooks itself: a step template starts in startSteps() (the button is
// hidden, disarmed and placed, the room's forward button withdrawn and no step current by
// then), presents a step in showInfoNext(), advances in next_clickHandler(), and cleans up in
// stepsRemoved(). The steps it repeats are here: loadMainPicture, stepForward, stepOnward.
class StepScreen : public room::Screen
{
    Q_OBJECT
public:
    static constexpr double DURATION = 0.5;

    // Text steps only, or also an image step for each sub-screen that names a picture. An
    // image template (Loader_2, Loader_3) also hides the title and body at its start, places its
    // button again as the window changes, and takes the pictures off the display when it goes.
    enum class Steps { Text, Images };

    // One entry of the step list: a text step, or (Loader_2, Loader_3) an image step whose
    // picture view started loading when the step list was built.
    struct Step
    {
        course::ScreenInfo info;
        QPointer<media::LoaderImage> image;
        bool isImageStep() const { return !image.isNull(); }
    };

    ~StepScreen() override;

    // Presents the current step.
    virtual void showInfoNext() = 0;
    // Advances one step (a press of the template's next button).
    virtual void next_clickHandler() = 0;

    const course::ScreenInfo &screenInfo() const { return _screenInfo; }
    const QList<Step> &loaderData() const { return _loaderData; }
    int index() const { return _index; }
    // The layout's next button, and whether a press of it advances now.
    platform::View *next() const;
    bool isNextArmed() const { return _armed; }
    // The main content movie, when the main picture turned out to be one.
    virtual platform::MovieClip *mainMovie() const { return nullptr; }

    // Whether a step entry is an image step.
    static bool checkClass(const Step &step) { return step.isImageStep(); }
    // Whether a sub-screen names a picture: the first present of "Image", "Flash", "img" has
    // a text.
    static bool namesPicture(pugi::xml_node screen);

protected:
    StepScreen(Steps steps, QQuickItem *parent);

    // The step template starts here (from init).
    virtual void startSteps() = 0;
    // The template left the display, after the step base's clean-up.
    virtual void stepsRemoved() { }

    void componentComplete() override;

    // Entry 0 is the main screen; then one entry per sub-screen, an image step for a sub-screen
    // that names a picture when the template has image steps.
    void buildSteps();
    // Loader_2, Loader_3: builds the steps and loads the main screen's picture (or movie) into
    // a loader of the template's own, below everything else; loaded or failed follows its
    // answer. Without a picture named, step 0 is presented at once.
    void loadMainPicture(std::function<void()> loaded,
                         std::function<void(const QString &message)> failed);
    // ImagesNoFlash, Loader_animation: a press of the armed button moves the navigator one
    // screen on (false, and nothing happens, when the button is not armed).
    bool stepForward();
    // Loader_2, Loader_3: a press while steps remain takes the current text step's title and
    // body away and makes the next step current (false, and nothing happens, on the last).
    bool stepOnward();
    // An image step for a sub-screen (its picture starts loading now).
    Step makeSubScreen(pugi::xml_node screen);
    // Asks the navigator to present its current screen.
    void presentCurrentScreen();
    // After presenting: on the last step the template's button goes and the room's forward
    // button comes, otherwise the button is offered.
    void finishStep();
    bool isLastStep() const { return _index >= int(_loaderData.size()) - 1; }

    // Puts the next button where the room's forward button stands (its x and y).
    virtual void placeNext();
    void showNext(bool visible);
    void armNext(bool armed) { _armed = armed; }
    // Loader_2 and Loader_3 follow the window: the button is placed again while it shows.
    void followStageResizes();
    void stageResizeHandler();
    // The title and body out of sight (pictures stay).
    void hideTitleAndContent();
    void playClickSound();
    // Takes every image step off the display (cleanup of Loader_2 and Loader_3).
    void removeImageSteps();
    // The layout classes: what assistive technology reads for the next button, and its place
    // in the tab order (-1: none).
    void describeNext(const QString &description, int tabIndex);

    QList<Step> _loaderData;
    int _index = -1;

private:
    void onSetData() final;
    void onInit() final;
    void onDescribe(QVariantMap &description) const final;
    void onRemoved() final;
    void stopFollowingStageResizes();

    const Steps _steps;
    course::ScreenInfo _screenInfo;
    bool _armed = false;
    platform::Subscriptions _resizeListener;
};

} // namespace templates
