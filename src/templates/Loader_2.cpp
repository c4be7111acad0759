#include "templates/Loader_2.h"
#include "templates/Log.h"
#include "templates/movies.h"

#include "media/LoaderImage.h"
#include "media/SecureLoader.h"
#include "platform/Log.h"
#include "platform/MovieClip.h"
#include "platform/Tween.h"
#include "room/ScreenNavigator.h"

namespace templates {

using platform::MovieClip;

Loader_2::Loader_2(QQuickItem *parent)
    : StepScreen(Steps::Images, parent)
{ }

Loader_2::~Loader_2()
{
    disconnect(_watcher);
}

void Loader_2::startSteps()
{
    fillData();
}

void Loader_2::fillData()
{
    // Step 0 waits for the main picture, when there is one (presenting it clears this).
    _mainPending = true;
    loadMainPicture([this] { loader_completeHandler(); },
                    [this](const QString &message) { loader_failedHandler(message); });
}

void Loader_2::loader_failedHandler(const QString &message)
{
    platform::logDebug(lcTemplates(), QStringLiteral("Loader_2"), QStringLiteral("fillData"),
                       message);
    if (!_mainPending)
        return;
    disconnect(_watcher);
    _watcher = {};
    _movie = nullptr;
    showInfoNext();
}

bool Loader_2::checkLabelExist() const
{
    return _labels.contains(QStringLiteral("step%1").arg(_index));
}

void Loader_2::loader_completeHandler()
{
    platform::ContentLoader *main = loader();
    if (!main)
        return;
    main->setPosition(QPointF(screenInfo().img_x(), screenInfo().img_y()));
    MovieClip *movie = main->movie();
    if (!movie || !movies::namesMovie(screenInfo().img())) {
        showInfoNext();
        return;
    }
    _movie = movie;
    _labels = movie->currentLabels();
    _frameLabelExist = checkLabelExist();
    disconnect(_watcher);
    _watcher = connect(movie, &MovieClip::enterFrame, this, &Loader_2::loader_enterFrameHandler);
    movie->play();
}

// The movie plays once: up to its step0 label when it has one, else to its last frame.
void Loader_2::loader_enterFrameHandler()
{
    MovieClip *movie = _movie;
    if (!movie)
        return;
    const bool reached = _frameLabelExist
        ? movie->currentLabel() == QStringLiteral("step%1").arg(_index)
        : movie->currentFrame() == movie->totalFrames();
    if (!reached)
        return;
    disconnect(_watcher);
    _watcher = {};
    showInfoNext();
}

void Loader_2::showInfoNext()
{
    if (_index < 0 || _index >= _loaderData.size())
        return;
    _mainPending = false;
    const Step &step = _loaderData.at(_index);
    if (media::LoaderImage *picture = step.image) {
        picture->setPosition(QPointF(step.info.x(), step.info.y()));
        addChild(picture);
        presentCurrentScreen();
        picture->setOpacity(0);
        platform::Tween::to(picture, DURATION, {{QStringLiteral("opacity"), 1.0}});
        if (_index >= 2) {
            if (media::LoaderImage *previous = _loaderData.at(_index - 1).image) {
                const double offset = (_index - 1) * IMAGES_DISTANCE;
                platform::Tween::to(previous, DURATION,
                                    {{QStringLiteral("x"), offset}, {QStringLiteral("y"), offset}});
            }
        }
    } else {
        presentCurrentScreen();
    }
    finishStep();
}

void Loader_2::next_clickHandler()
{
    if (!stepOnward())
        return;
    if (room::ScreenNavigator *navigator = sn())
        navigator->setScreenIndex(navigator->screenIndex() + 1);
    showInfoNext();
}

void Loader_2::placeNext()
{
    room::ScreenNavigator *navigator = sn();
    platform::View *button = next();
    platform::View *forward = navigator ? navigator->nextScreenButton() : nullptr;
    if (!button || !forward)
        return;
    if (forward->scale() != 1) {
        navigator->placeLikeNextButton(button);
        return;
    }
    QQuickItem *parent = button->parentItem();
    const QRectF bounds = forward->mapRectToItem(parent, forward->boundingRect());
    button->setPosition(bounds.topLeft());
}

MovieClip *Loader_2::mainMovie() const
{
    return _movie;
}

void Loader_2::stepsRemoved()
{
    disconnect(_watcher);
    _watcher = {};
}

} // namespace templates
