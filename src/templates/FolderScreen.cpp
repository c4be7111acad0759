/*
 * Plays a folder-opening movie and reveals the screen's content when playback reaches the label
 * "mainpage". The movie is the layout's, or one the course names, with the layout's as fallback if
 * that one does not load. start() attaches a frame watch and a label listener: the watch turns the
 * labels of each frame into events, and the "mainpage" event ends both. The navigator's fields are
 * tilted on init and levelled on removal.
 */
#include "templates/FolderScreen.h"
#include "templates/Log.h"
#include "templates/movies.h"

#include "course/values.h"
#include "media/SecureLoader.h"
#include "platform/Log.h"
#include "platform/MovieClip.h"
#include "room/ContentWrapper.h"
#include "room/ScreenNavigator.h"

namespace templates {

namespace {
const QString CLASS = QStringLiteral("FolderScreen");
constexpr auto MAINPAGE = "mainpage";
} // namespace

FolderScreen::FolderScreen(QQuickItem *parent)
    : Screen(parent)
{ }

FolderScreen::~FolderScreen()
{
    stopListening();
}

platform::MovieClip *FolderScreen::folderAnimation() const
{
    // The course's movie takes precedence from the moment it is set. Both pointers clear
    // themselves when their movie is destroyed, so the result may be null.
    return _animation ? _animation.data() : _layoutAnimation.data();
}

void FolderScreen::componentComplete()
{
    Screen::componentComplete();
    // Looked up after the base call, once the layout's children exist. A layout without this movie
    // is accepted.
    _layoutAnimation = child<platform::MovieClip>(QStringLiteral("folderAnimation"));
    if (!_layoutAnimation)
        return;
    if (auto *catcher = qobject_cast<platform::MovieClip *>(
            _layoutAnimation->childByName(QStringLiteral("catch_anim"))))
        catcher->stop();
    // Kept hidden and still until start(), because onInit() may choose the course's movie instead.
    _layoutAnimation->setVisible(false);
    _layoutAnimation->stop();
}

void FolderScreen::tilt(qreal degrees)
{
    // Kept from init: the base has dropped its navigator by the time the screen is removed.
    room::ScreenNavigator *navigator = _navigator;
    if (!navigator)
        return;
    // These parts belong to the navigator, so their rotation outlasts this screen unless it is set
    // back to 0. Turning about the top left corner keeps each part's position fixed.
    for (QQuickItem *part : {static_cast<QQuickItem *>(navigator->titleField()),
                             static_cast<QQuickItem *>(navigator->contentField()),
                             static_cast<QQuickItem *>(navigator->imageHolder())}) {
        if (part) {
            part->setTransformOrigin(QQuickItem::TopLeft);
            part->setRotation(degrees);
        }
    }
}

void FolderScreen::onInit()
{
    _navigator = sn();
    tilt(TILT);
    if (room::ScreenNavigator *navigator = sn())
        navigator->setCanGoForward(true);
    const QString own = course::values::text(data().child("Flash"));
    // With no name, or one that is not a movie's, the layout's animation starts at once and no
    // loader is made.
    if (own.isEmpty() || !movies::namesMovie(own)) {
        start(_layoutAnimation);
        return;
    }
    _courseAnimation = new media::SecureLoader(this);
    _courseAnimation->setObjectName(QStringLiteral("courseAnimation"));
    connect(_courseAnimation, &platform::ContentLoader::completed, this, [this, own] {
        platform::MovieClip *movie = _courseAnimation ? _courseAnimation->movie() : nullptr;
        if (!movie) {
            platform::logDebug(lcTemplates(), CLASS, QStringLiteral("init"),
                               own + QStringLiteral(" is no content movie"));
            start(_layoutAnimation);
            return;
        }
        // Set before start(), which runs enterFrameHandler() itself: folderAnimation() must return
        // this movie by then, or the labels of the wrong one would be read.
        _animation = movie;
        start(movie);
    });
    connect(_courseAnimation, &platform::ContentLoader::failed, this,
            [this, own](const QString &message) {
                platform::logDebug(lcTemplates(), CLASS, QStringLiteral("init"),
                                   own + QStringLiteral(": ") + message);
                // A course animation given up while it plays leaves the screen as it stands.
                if (_animation) {
                    _animation = nullptr;
                    stopListening();
                    return;
                }
                // The course's movie never started, so the layout's plays in its place.
                start(_layoutAnimation);
            });
    _courseAnimation->load(own);
}

void FolderScreen::start(platform::MovieClip *animation)
{
    // Without a movie no "mainpage" event comes, so the text stays unrevealed; the forward button
    // was enabled in onInit().
    if (!animation) {
        platform::logDebug(lcTemplates(), CLASS, QStringLiteral("init"),
                           QStringLiteral("no folder animation"));
        return;
    }
    // Drops the watch and listener of an earlier start, so that one label is not handled twice.
    stopListening();
    if (animation != _layoutAnimation && _layoutAnimation)
        _layoutAnimation->setVisible(false);
    // A missing label is logged but does not prevent playback.
    if (!animation->frameOfLabel(QLatin1String(MAINPAGE)))
        platform::logDebug(lcTemplates(), CLASS, QStringLiteral("init"),
                           QStringLiteral("the folder animation has no label \"mainpage\": the "
                                          "screen's text is not revealed"));
    _mainpageListener = animation->addEventListener(
        QLatin1String(MAINPAGE), [this](platform::Event &) { mainpageHandler(); }, this);
    _frameConnection = connect(animation, &platform::MovieClip::enterFrame, this,
                               &FolderScreen::enterFrameHandler);
    animation->gotoAndStop(1);
    animation->setVisible(true);
    animation->play();
    // Frame 1 is entered by the move there, before the listener heard it.
    enterFrameHandler();
}

void FolderScreen::enterFrameHandler()
{
    platform::MovieClip *animation = folderAnimation();
    if (!animation)
        return;
    const int frame = animation->currentFrame();
    // Several labels may share a frame and are raised in list order. If the first is "mainpage",
    // its handler ends the watch and the others on that frame are not raised.
    for (const platform::MovieClip::Label &label : animation->frameLabels()) {
        if (label.frame != frame)
            continue;
        // The event takes the label's own name, which is how reaching the label "mainpage" calls
        // mainpageHandler().
        platform::Event event(label.name);
        animation->dispatchEvent(event);
        // The event may have stopped the watch (mainpage) or taken the screen away.
        if (!_frameConnection)
            return;
    }
}

void FolderScreen::mainpageHandler()
{
    platform::MovieClip *animation = folderAnimation();
    // Holds the folder on the frame where the label was met.
    if (animation)
        animation->stop();
    stopListening();
    _revealed = true;
    if (room::ScreenNavigator *navigator = sn())
        navigator->revealContent();
}

void FolderScreen::stopListening()
{
    if (_frameConnection)
        disconnect(_frameConnection);
    // An empty connection tests false; enterFrameHandler() relies on that to leave its loop after
    // an event has ended the watch.
    _frameConnection = {};
    if (_mainpageListener) {
        // The id does not record which movie it came from, so the removal is tried on both.
        for (platform::MovieClip *animation : {_animation.data(), _layoutAnimation.data()}) {
            if (animation)
                animation->removeEventListener(_mainpageListener);
        }
    }
    _mainpageListener = 0;
}

void FolderScreen::onDescribe(QVariantMap &description) const
{
    const platform::MovieClip *animation = folderAnimation();
    // Frames count from 1, so 0 means that there is no animation.
    description.insert(QStringLiteral("frame"), animation ? animation->currentFrame() : 0);
    description.insert(QStringLiteral("label"), animation ? animation->currentLabel() : QString());
    description.insert(QStringLiteral("revealed"), _revealed);
    description.insert(QStringLiteral("courseAnimation"), !_animation.isNull());
}

void FolderScreen::onRemoved()
{
    // Uses the navigator kept by onInit(); if that has been destroyed, the pointer is null and
    // nothing is turned.
    tilt(0);
    stopListening();
}

} // namespace templates
