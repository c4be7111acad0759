#pragma once

#include "platform/Clock.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <pugixml.hpp>

namespace platform {
class ContentLoader;
class View;
} // namespace platform

namespace room {

class ContentWrapper;
class ScreenNavigator;

// What the navigator shows of the current screen: the title, body and extra text boxes, the
// body's scroll bar, the screen's pictures and its video, the narrator's start, and clearing all
// of that again. It works on the navigator's layout parts and reads the current screen and
// template from the navigator, which owns it and offers its operations to the templates.
class ScreenPresentation : public QObject
{
    Q_OBJECT
public:
    explicit ScreenPresentation(ScreenNavigator &navigator);
    ~ScreenPresentation() override;

    // Once the navigator's layout is complete: the pointer rules of the boxes and the holder of
    // the extra boxes.
    void setUp();

    // Lays out the title, body, extra boxes and pictures of this screen element.
    void layOut(pugi::xml_node screen);
    // Shows the laid-out content of a revealed-later template, once per screen.
    void revealContent();
    // Starts or stops the narrator and gives the body its scroll bar when it needs one.
    void contentChanged();
    // Moves the template's content movie and the screen's movie pictures to a frame label.
    void sync(const QString &label);

    // Clearing.
    void hideText();
    void unloadImages();
    void stopAndHideVideo();
    void hideTitleContentAndPictures();
    void removeScrolling();

    platform::View *subcontHolder() const { return _subcontHolder; }
    const QList<QPointer<platform::ContentLoader>> &screenImages() const { return _screenImages; }
    bool isBodyScrolling() const { return _bodyScrolling; }

Q_SIGNALS:
    // The screen's title and body were laid out.
    void laidOut();

private:
    void layoutBox(ContentWrapper *box, pugi::xml_node element, const QRectF &geometry);
    void makeSubContent(pugi::xml_node screen);
    void showText();
    void loadImages(pugi::xml_node screen);
    void loadNextImage();
    void updateScrolling();
    // The two calls into the media classes: the screen video of the current screen, and the
    // narrator's start (or, given no element, its stop).
    void setupVideo();
    void setupNarrator(pugi::xml_node element);
    // Fades the screen video out while moving it `slide` to the left (at once without fades).
    void hideVideoScreen(platform::View *videoScreen, double slide);

    ScreenNavigator &_navigator;
    QPointer<platform::View> _subcontHolder;
    QList<QPointer<platform::ContentLoader>> _screenImages;
    QList<pugi::xml_node> _imageElements;
    int _imageLoadIndex = 0;
    QString _revealedForId;
    platform::Clock::TimerId _setupNarratorID = 0;
    bool _bodyScrolling = false;
    bool _fadeVideo = true;
};

} // namespace room
