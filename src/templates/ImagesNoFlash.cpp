#include "templates/ImagesNoFlash.h"

#include "media/SecureLoader.h"
#include "room/ScreenNavigator.h"

namespace templates {

void ImagesNoFlash::init()
{
    showNext(false);
    armNext(false);
    placeNext();
    if (room::ScreenNavigator *navigator = sn())
        navigator->setCanGoForward(false);
    _index = -1;
    // The slot holds a loader of its own, as every step template's does; this one never loads.
    if (loader)
        loader->deleteLater();
    loader = new media::SecureLoader(this);
    loader->setObjectName(QStringLiteral("loader"));
    fillData();
}

void ImagesNoFlash::fillData()
{
    buildSteps(false);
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
    room::ScreenNavigator *navigator = sn();
    if (!isNextArmed() || !navigator)
        return;
    armNext(false);
    playClickSound();
    navigator->hideTitleContentAndPictures();
    showNext(false);
    ++_index;
    navigator->setScreenIndex(navigator->screenIndex() + 1);
    showInfoNext();
}

} // namespace templates
