#include "templates/ImagesNoFlash.h"

#include "media/SecureLoader.h"
#include "room/ScreenNavigator.h"

namespace templates {

ImagesNoFlash::ImagesNoFlash(QQuickItem *parent)
    : StepScreen(Steps::Text, parent)
{ }

void ImagesNoFlash::startSteps()
{
    // The slot holds a loader of its own, as every step template's does; this one never loads.
    if (platform::ContentLoader *previous = loader())
        previous->deleteLater();
    auto *own = new media::SecureLoader(this);
    own->setObjectName(QStringLiteral("loader"));
    setLoader(own);
    fillData();
}

void ImagesNoFlash::fillData()
{
    buildSteps();
    _index = 0;
    showInfoNext();
}

void ImagesNoFlash::showInfoNext()
{
    presentCurrentScreen();
    finishStep();
}

void ImagesNoFlash::next_clickHandler()
{
    if (stepForward())
        showInfoNext();
}

} // namespace templates
