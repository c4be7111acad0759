#include "templates/StepScreen.h"

#include "course/values.h"
#include "media/LoaderImage.h"
#include "media/SecureLoader.h"
#include "platform/MouseEvent.h"
#include "platform/MovieClip.h"
#include "platform/Stage.h"
#include "platform/Tween.h"
#include "room/ContentWrapper.h"
#include "room/RoomContext.h"
#include "room/ScreenNavigator.h"

namespace templates {

using platform::View;

StepScreen::StepScreen(Steps steps, QQuickItem *parent)
    : Screen(parent)
    , _steps(steps)
{ }

StepScreen::~StepScreen()
{
    stopFollowingStageResizes();
}

void StepScreen::componentComplete()
{
    Screen::componentComplete();
    if (View *button = next()) {
        button->setVisible(false);
        button->addEventListener(QLatin1String(platform::MouseEvent::CLICK),
                                 [this](platform::Event &) { next_clickHandler(); });
    }
}

View *StepScreen::next() const
{
    return child<View>(QStringLiteral("next"));
}

void StepScreen::onSetData()
{
    _screenInfo = course::ScreenInfo(data());
}

void StepScreen::onInit()
{
    showNext(false);
    armNext(false);
    placeNext();
    // On a phone the next button may move to the dock beside the scene: its own follows.
    if (room::ScreenNavigator *navigator = sn()) {
        connect(navigator, &room::ScreenNavigator::buttonsPlaced, this, [this] {
            room::ScreenNavigator *placed = sn();
            View *forward = placed ? placed->nextScreenButton() : nullptr;
            if (forward && forward->scale() != 1)
                placeNext();
        });
    }
    if (_steps == Steps::Images) {
        hideTitleAndContent();
        followStageResizes();
    }
    if (room::ScreenNavigator *navigator = sn())
        navigator->setCanGoForward(false);
    _index = -1;
    startSteps();
}

bool StepScreen::namesPicture(pugi::xml_node screen)
{
    for (const char *name : {"Image", "Flash", "img"}) {
        if (const pugi::xml_node element = screen.child(name))
            return !course::values::text(element).isEmpty();
    }
    return false;
}

void StepScreen::buildSteps()
{
    const bool imageSteps = _steps == Steps::Images;
    for (const Step &step : std::as_const(_loaderData)) {
        if (step.image)
            step.image->deleteLater();
    }
    _loaderData = {Step {_screenInfo, {}}};
    for (const pugi::xml_node &sub : subData()) {
        if (imageSteps && namesPicture(sub))
            _loaderData.append(makeSubScreen(sub));
        else
            _loaderData.append(Step {course::ScreenInfo(sub), {}});
    }
}

StepScreen::Step StepScreen::makeSubScreen(pugi::xml_node screen)
{
    Step step {course::ScreenInfo(screen), {}};
    // Owned by the template, shown only when its step comes.
    step.image = new media::LoaderImage(step.info);
    step.image->setParent(this);
    step.image->setObjectName(QStringLiteral("step%1").arg(_loaderData.size()));
    return step;
}

void StepScreen::loadMainPicture(std::function<void()> loaded,
                                 std::function<void(const QString &message)> failed)
{
    if (platform::ContentLoader *previous = loader())
        previous->deleteLater();
    auto *main = new media::SecureLoader(this);
    main->setObjectName(QStringLiteral("loader"));
    connect(main, &platform::ContentLoader::completed, this, std::move(loaded));
    connect(main, &platform::ContentLoader::failed, this, std::move(failed));
    setLoader(main);
    buildSteps();
    _index = 0;
    addChildAt(main, 0);
    const QString img = _screenInfo.img();
    if (img.isEmpty()) {
        showInfoNext();
        return;
    }
    main->load(img);
}

bool StepScreen::stepForward()
{
    room::ScreenNavigator *navigator = sn();
    if (!_armed || !navigator)
        return false;
    armNext(false);
    playClickSound();
    navigator->hideTitleContentAndPictures();
    showNext(false);
    ++_index;
    navigator->setScreenIndex(navigator->screenIndex() + 1);
    return true;
}

bool StepScreen::stepOnward()
{
    if (!sn() || _index < 0 || isLastStep())
        return false;
    showNext(false);
    playClickSound();
    if (!_loaderData.at(_index).isImageStep())
        hideTitleAndContent();
    ++_index;
    return true;
}

void StepScreen::presentCurrentScreen()
{
    if (room::ScreenNavigator *navigator = sn())
        navigator->setTitleAndContent();
}

void StepScreen::finishStep()
{
    room::ScreenNavigator *navigator = sn();
    if (!navigator)
        return;
    if (isLastStep()) {
        _armed = false;
        showNext(false);
        navigator->setScreenIndexValue(navigator->mainScreenIndex() + int(_loaderData.size()) - 1);
        navigator->setCanGoForward(true);
    } else {
        showNext(true);
        _armed = true;
    }
}

void StepScreen::placeNext()
{
    room::ScreenNavigator *navigator = sn();
    View *button = next();
    View *forward = navigator ? navigator->nextScreenButton() : nullptr;
    if (button && forward && forward->scale() != 1)
        navigator->placeLikeNextButton(button);
    else if (button && forward)
        button->setPosition(forward->position());
}

void StepScreen::showNext(bool visible)
{
    if (View *button = next())
        button->setVisible(visible);
}

void StepScreen::followStageResizes()
{
    stopFollowingStageResizes();
    platform::Stage *surface = stage();
    if (!surface)
        return;
    _resizeListener.listen(*surface, QLatin1String(platform::Stage::RESIZE),
                           [this](platform::Event &) { stageResizeHandler(); });
}

void StepScreen::stopFollowingStageResizes()
{
    _resizeListener.clear();
}

void StepScreen::stageResizeHandler()
{
    if (View *button = next(); button && button->isVisible())
        placeNext();
}

void StepScreen::hideTitleAndContent()
{
    room::ScreenNavigator *navigator = sn();
    if (!navigator)
        return;
    for (room::ContentWrapper *box : {navigator->titleField(), navigator->contentField()}) {
        if (box)
            box->setVisible(false);
    }
}

void StepScreen::playClickSound()
{
    if (room::RoomContext *context = room())
        context->playClickSound();
}

void StepScreen::removeImageSteps()
{
    for (const Step &step : std::as_const(_loaderData)) {
        if (media::LoaderImage *picture = step.image) {
            platform::Tween::kill(picture);
            picture->setParentItem(nullptr);
            picture->deleteLater();
        }
    }
}

void StepScreen::describeNext(const QString &description, int tabIndex)
{
    if (View *button = next()) {
        button->setAccessibleName(QStringLiteral("Next"));
        button->setAccessibleDescription(description);
        button->setTabIndex(tabIndex);
    }
}

void StepScreen::onRemoved()
{
    stopFollowingStageResizes();
    if (_steps == Steps::Images)
        removeImageSteps();
    stepsRemoved();
}

void StepScreen::onDescribe(QVariantMap &description) const
{
    description.insert(QStringLiteral("step"), _index);
    description.insert(QStringLiteral("steps"), int(_loaderData.size()));
    QVariantList kinds;
    for (const Step &step : _loaderData)
        kinds << (step.isImageStep() ? QStringLiteral("image") : QStringLiteral("text"));
    description.insert(QStringLiteral("kinds"), kinds);
    description.insert(QStringLiteral("nextVisible"), next() && next()->isVisible());
    const platform::MovieClip *movie = mainMovie();
    description.insert(QStringLiteral("labels"),
                       movie ? QVariant(movie->currentLabels()) : QVariant(QStringList()));
    description.insert(QStringLiteral("frame"),
                       movie ? QVariant(movie->currentFrame()) : QVariant());
}

} // namespace templates
