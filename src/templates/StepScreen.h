#pragma once

#include "course/ScreenInfo.h"
#include "platform/MovieClip.h"
#include "room/Screen.h"

#include <QList>
#include <QPointer>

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
class StepScreen : public room::Screen
{
    Q_OBJECT
public:
    static constexpr double DURATION = 0.5;

    // One entry of the step list: a text step, or (Loader_2, Loader_3) an image step whose
    // picture view started loading when the step list was built.
    struct Step
    {
        course::ScreenInfo info;
        QPointer<media::LoaderImage> image;
        bool isImageStep() const { return !image.isNull(); }
    };

    explicit StepScreen(QQuickItem *parent = nullptr);
    ~StepScreen() override;

    void setData(pugi::xml_node data, const QList<pugi::xml_node> &subData) override;
    QVariantMap describe() const override;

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
    void componentComplete() override;
    void removedFromStageHandler() override;

    // Entry 0 is the main screen; then one entry per sub-screen, an image step where
    // imageSteps is on and the sub-screen names a picture.
    void buildSteps(bool imageSteps);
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
    void stopFollowingStageResizes();

    course::ScreenInfo _screenInfo;
    bool _armed = false;
    quint64 _resizeListener = 0;
    QPointer<platform::Stage> _resizeStage;
};

} // namespace templates
