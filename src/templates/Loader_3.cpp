#include "templates/Loader_3.h"
#include "templates/Log.h"

#include "media/LoaderImage.h"
#include "media/SecureLoader.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "room/ScreenNavigator.h"

namespace templates {

Loader_3::Loader_3(QQuickItem *parent)
    : StepScreen(Steps::Images, parent)
{ }

void Loader_3::startSteps()
{
    _fresh = true;
    fillData();
}

void Loader_3::fillData()
{
    loadMainPicture([this] { loader_completeHandler(); },
                    [this](const QString &message) {
                        platform::logDebug(lcTemplates(), QStringLiteral("Loader_3"),
                                           QStringLiteral("fillData"), message);
                        // Step 0 is presented without its picture.
                        if (_fresh)
                            showInfoNext();
                    });
}

void Loader_3::loader_completeHandler()
{
    if (platform::ContentLoader *main = loader())
        main->setPosition(QPointF(screenInfo().img_x(), screenInfo().img_y()));
    showInfoNext();
}

void Loader_3::showInfoNext()
{
    room::ScreenNavigator *navigator = sn();
    if (!navigator || _index < 0 || _index >= _loaderData.size())
        return;
    // The navigator's index follows the step as a number; the step's screen is presented here.
    if (!_fresh)
        navigator->setScreenIndexValue(navigator->screenIndex() + 1);
    _fresh = false;
    presentCurrentScreen();
    const Step &step = _loaderData.at(_index);
    if (media::LoaderImage *picture = step.image) {
        // The picture on show before this one slides out: the latest image step, or else the
        // main picture.
        QQuickItem *previous = loader();
        for (int i = _index - 1; i >= 1; --i) {
            if (media::LoaderImage *earlier = _loaderData.at(i).image) {
                previous = earlier;
                break;
            }
        }
        picture->setPosition(ENTRY);
        addChild(picture);
        platform::Tween::to(picture, DURATION,
                            {{QStringLiteral("x"), double(step.info.x())},
                             {QStringLiteral("y"), double(step.info.y())}});
        if (previous)
            platform::Tween::to(previous, DURATION,
                                {{QStringLiteral("x"), EXIT.x()}, {QStringLiteral("y"), EXIT.y()}});
    }
    finishStep();
}

void Loader_3::next_clickHandler()
{
    if (stepOnward())
        showInfoNext();
}

} // namespace templates
