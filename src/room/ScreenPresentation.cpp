#include "room/ScreenPresentation.h"
#include "room/ContentWrapper.h"
#include "room/Log.h"
#include "room/RoomContext.h"
#include "room/Screen.h"
#include "room/ScreenNavigator.h"

#include "course/ScreensList.h"
#include "course/XMLData.h"
#include "course/geometry.h"
#include "course/values.h"
#include "media/Image.h"
#include "media/Narrator.h"
#include "media/SecureImageLoader.h"
#include "media/VideoPlayer.h"
#include "platform/ContentLoader.h"
#include "platform/Log.h"
#include "platform/MovieClip.h"
#include "platform/ShapeView.h"
#include "platform/TextField.h"
#include "platform/Tween.h"
#include "widgets/ScrollBar.h"
#include "widgets/ScrollBarController.h"

#include <cmath>

namespace room {

using platform::Clock;
using platform::View;
namespace values = course::values;

namespace {
// The lines go out under the navigator's name: the operations are the navigator's.
void note(const char *operation, const QString &detail = {})
{
    platform::logDebug(lcRoom(), QStringLiteral("ScreenNavigator"), QString::fromLatin1(operation),
                       detail);
}

// Where the geometry reader's corrections are told.
void noteCorrection(const QString &line)
{
    note("setTitleAndContent", line);
}

double attributeOr(pugi::xml_node element, const char *name, double fallback)
{
    return course::geometry::attribute(element, name, fallback, noteCorrection);
}

constexpr double VIDEO_FADE_SECONDS = 0.3;
// A screen video slides in from this far to the left (`video_slides_in`).
constexpr double VIDEO_SLIDE = 150;
// Where a screen video goes that gives 0 for its x or y.
constexpr double DEFAULT_VIDEO_X = 300;
constexpr double DEFAULT_VIDEO_Y = 350;

// Extra boxes are made at once, each with a text field of its own: a screen shows this many.
constexpr int MAX_EXTRA_BOXES = 100;

// Whether the element's first `name` child has a non-empty text; nullopt when it has none.
std::optional<bool> hasText(pugi::xml_node screen, const char *name)
{
    const pugi::xml_node child = screen.child(name);
    if (!child)
        return std::nullopt;
    return !values::text(child).isEmpty();
}

bool hasPicture(pugi::xml_node screen)
{
    for (const char *name : {"Image", "Flash", "img"}) {
        if (const auto answer = hasText(screen, name))
            return *answer;
    }
    return false;
}

// The colour of a "#RRGGBB" text.
QColor hashColour(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return QColor::fromRgb(
        values::toHashColour(std::string_view(utf8.constData(), size_t(utf8.size()))) & 0xFFFFFF);
}
} // namespace

ScreenPresentation::ScreenPresentation(ScreenNavigator &navigator)
    : _navigator(navigator)
{ }

ScreenPresentation::~ScreenPresentation()
{
    Clock::instance().cancel(_setupNarratorID);
}

void ScreenPresentation::setUp()
{
    if (auto *title = _navigator.titleField()) {
        title->setIgnoresPointer(true);
        title->setChildrenIgnorePointer(true);
    }
    if (auto *content = _navigator.contentField()) {
        content->setIgnoresPointer(false);
        // The scroll bar of a scrolling body shows only while the body does (a template may
        // keep the body hidden until its movie comes to rest).
        connect(content, &QQuickItem::visibleChanged, this, [this, content] {
            if (widgets::ScrollBar *bar = _navigator.scrollBar(); bar && _bodyScrolling)
                bar->setVisible(content->isVisible());
        });
    }
    _subcontHolder = new View(&_navigator);
    _subcontHolder->setObjectName(QStringLiteral("subcontHolder"));
    _subcontHolder->setVisible(false);
    // The extra boxes stand over the body, under the scroll bar and the buttons.
    if (ContentWrapper *body = _navigator.contentField())
        _subcontHolder->stackAfter(body);
}

// ---- laying out ----

void ScreenPresentation::layOut(pugi::xml_node screen)
{
    _revealedForId.clear();
    const course::geometry::Notes notes = noteCorrection;
    if (ContentWrapper *title = _navigator.titleField()) {
        layoutBox(title, screen.child("Title"), course::geometry::titleBox(screen, notes));
        title->setAccessibleName(ContentWrapper::stripMarkup(title->htmlText()));
        title->setAccessibleDescription(QStringLiteral("Title"));
    }
    if (ContentWrapper *body = _navigator.contentField()) {
        const QRectF box = course::geometry::contentBox(screen, notes);
        layoutBox(body, screen.child("Content"), box);
        // The mask takes the element's size, not the box's own height, which follows its text.
        if (View *mask = _navigator.contentMask()) {
            mask->setPosition(body->position());
            mask->setSize(box.size());
        }
        body->setAccessibleName(ContentWrapper::stripMarkup(body->htmlText()));
        body->setAccessibleDescription(QStringLiteral("Content"));
    }
    makeSubContent(screen);

    const int shown = _navigator.currentTemplate();
    if (ScreenNavigator::isPictureTemplate(shown) && hasPicture(screen))
        loadImages(screen);

    if (!ScreenNavigator::isRevealedLater(shown)) {
        showText();
        setupVideo();
    }
    contentChanged();
    Q_EMIT laidOut();
}

void ScreenPresentation::layoutBox(ContentWrapper *box, pugi::xml_node element,
                                   const QRectF &geometry)
{
    box->setPosition(geometry.topLeft());
    box->setWidth(geometry.width());
    box->setHeight(geometry.height());
    box->setHtmlText(values::text(element));
    const QString hasBackground = QString::fromUtf8(element.attribute("hasBackground").value());
    if (hasBackground == u"true") {
        const pugi::xml_attribute color = element.attribute("bgColor");
        if (color)
            box->addBackground(QString::fromUtf8(color.value()),
                               ContentWrapper::DEFAULT_BACKGROUND_ALPHA);
        else
            box->addBackground(QStringLiteral("#FFFFFF"), 1);
    } else {
        box->removeBackground();
    }
}

void ScreenPresentation::makeSubContent(pugi::xml_node screen)
{
    View *holder = _subcontHolder;
    if (!holder)
        return;
    const auto old = holder->childItems();
    for (QQuickItem *box : old) {
        box->setParentItem(nullptr);
        box->deleteLater();
    }
    const int shown = _navigator.currentTemplate();
    if (shown == ScreenNavigator::MULTI_CONTENT || shown == ScreenNavigator::SORTABLE_LIST)
        return;
    for (int n = 1;; ++n) {
        const QByteArray name = "Content_" + QByteArray::number(n);
        const pugi::xml_node element = screen.child(name.constData());
        if (!element)
            break;
        if (n > MAX_EXTRA_BOXES) {
            note("setTitleAndContent",
                 QStringLiteral("only the first %1 extra boxes are shown").arg(MAX_EXTRA_BOXES));
            break;
        }
        auto *box = new View(holder);
        box->setObjectName(QString::fromLatin1(name));
        // The box and its text let the pointer through to what lies below.
        box->setIgnoresPointer(true);
        box->setChildrenIgnorePointer(true);
        box->setPosition(QPointF(attributeOr(element, "x", 100), attributeOr(element, "y", 100)));
        auto *txt = new platform::TextField(box);
        txt->setObjectName(QStringLiteral("txt"));
        txt->setMultiline(true);
        txt->setWordWrap(true);
        txt->setSize(
            QSizeF(attributeOr(element, "width", 200), attributeOr(element, "height", 50)));
        txt->setStyleSheet(ContentWrapper::styleSheet());
        txt->setHtmlText(ContentWrapper::mapStyles(values::text(element)));
        if (QString::fromUtf8(element.attribute("hasBackground").value()) == u"true") {
            const pugi::xml_attribute color = element.attribute("bgColor");
            auto *back = new platform::RectangleShape(box);
            back->setObjectName(QStringLiteral("background"));
            back->setFillColor(color ? hashColour(QString::fromUtf8(color.value()))
                                     : QColor(Qt::white));
            back->setPosition(QPointF(-ContentWrapper::PADDING, -ContentWrapper::PADDING));
            back->setSize(txt->size()
                          + QSizeF(2 * ContentWrapper::PADDING, 2 * ContentWrapper::PADDING));
            back->stackBefore(txt);
        }
    }
}

void ScreenPresentation::showText()
{
    if (_subcontHolder)
        _subcontHolder->setVisible(true);
    for (ContentWrapper *box : {_navigator.titleField(), _navigator.contentField()}) {
        if (box)
            box->setVisible(true);
    }
}

void ScreenPresentation::revealContent()
{
    const QString id = _navigator.screenID();
    if (_revealedForId == id && !id.isNull())
        return;
    showText();
    // The accessibility records were assigned with the layout; assistive technology reads them
    // once the boxes are shown.
    if (View *holder = _navigator.imageHolder())
        holder->setVisible(true);
    setupVideo();
    _revealedForId = id;
}

// ---- pictures ----

void ScreenPresentation::loadImages(pugi::xml_node screen)
{
    unloadImages();
    const bool isSubScreen
        = !course::ScreensList::isMainScreen(values::text(screen.child("screen_id")));
    pugi::xml_node first = screen.child("Image");
    if (!first && isSubScreen)
        first = screen.child("Flash");
    if (!first)
        first = screen.child("img");
    if (!first)
        return;
    _imageElements = {first};
    for (int n = 1;; ++n) {
        const QByteArray name = "Image_" + QByteArray::number(n);
        const pugi::xml_node element = screen.child(name.constData());
        if (!element)
            break;
        _imageElements.append(element);
    }
    if (ScreenNavigator::isRevealedLater(_navigator.currentTemplate()))
        if (View *holder = _navigator.imageHolder())
            holder->setVisible(false);
    _imageLoadIndex = 0;
    loadNextImage();
}

void ScreenPresentation::loadNextImage()
{
    View *holder = _navigator.imageHolder();
    const bool revealed = !ScreenNavigator::isRevealedLater(_navigator.currentTemplate())
        || _revealedForId == _navigator.screenID();
    const auto finish = [&] {
        if (holder && revealed)
            holder->setVisible(true);
    };
    if (_imageLoadIndex >= _imageElements.size() || !holder) {
        finish();
        return;
    }
    const pugi::xml_node element = _imageElements.at(_imageLoadIndex);
    const QString path = values::text(element);
    if (path.isEmpty()) {
        if (_imageLoadIndex > 0)
            finish();
        return;
    }
    // The picture joins the holder once it has loaded, on top of the earlier ones.
    auto *picture = new media::SecureImageLoader(element);
    picture->setParent(this);
    picture->setObjectName(picture->imageName());
    picture->setDesc(QStringLiteral("%1#%2").arg(_navigator.screenIndex()).arg(_imageLoadIndex));
    _screenImages.append(picture);
    const QPointer<media::SecureImageLoader> guard(picture);
    // Each picture moves the sequence on once, whatever it announces later.
    const int index = _imageLoadIndex;
    connect(picture, &platform::ContentLoader::completed, this, [this, guard, index] {
        if (!guard || !_screenImages.contains(guard) || index != _imageLoadIndex)
            return;
        // The screen picture (a button when its element says so) shows the loaded content.
        auto *image = new media::Image(guard);
        image->setParent(this);
        View::addOnTop(_navigator.imageHolder(), image);
        ++_imageLoadIndex;
        loadNextImage();
    });
    // A picture that fails is left out with its log line; the ones after it still load.
    const auto failed = [this, guard, path, index](const QString &message) {
        if (!guard || !_screenImages.contains(guard))
            return;
        note("loadImages", path + QStringLiteral(": ") + message);
        if (index != _imageLoadIndex)
            return;
        ++_imageLoadIndex;
        loadNextImage();
    };
    connect(picture, &media::SecureLoader::fetchFailed, this, failed);
    connect(picture, &media::SecureLoader::contentFailed, this, failed);
    picture->loadImage();
}

void ScreenPresentation::unloadImages()
{
    for (const auto &picture : std::as_const(_screenImages)) {
        if (!picture)
            continue;
        picture->unload();
        if (auto *image = qobject_cast<media::Image *>(picture->parentItem())) {
            image->setParentItem(nullptr);
            image->deleteLater();
        }
        picture->setParentItem(nullptr);
        picture->deleteLater();
    }
    _screenImages.clear();
    _imageElements.clear();
    _imageLoadIndex = 0;
}

void ScreenPresentation::sync(const QString &label)
{
    const auto goTo = [&label](platform::ContentLoader *loader) {
        platform::MovieClip *movie = loader ? loader->movie() : nullptr;
        if (movie && movie->frameOfLabel(label) > 0)
            movie->gotoAndStop(label);
    };
    if (Screen *screen = _navigator.currentScreen())
        goTo(screen->loader());
    for (qsizetype i = 0; i < _screenImages.size(); ++i) {
        if (i < _imageElements.size() && qstrcmp(_imageElements.at(i).name(), "Flash") == 0)
            goTo(_screenImages.at(i));
    }
}

// ---- narrator and scrolling ----

void ScreenPresentation::contentChanged()
{
    if (!_navigator.currentScreen())
        return;
    RoomContext *room = _navigator.room();
    ContentWrapper *body = _navigator.contentField();
    const bool hasContent = (body && !body->text().isEmpty())
        || (_subcontHolder && !_subcontHolder->childItems().isEmpty());
    const platform::MovieClip *toggle = room ? room->toggleNarrator() : nullptr;
    const bool toggleOn = !toggle || toggle->currentFrame() == 1;
    const bool wanted = toggleOn
        && (_navigator.currentTemplate() == ScreenNavigator::MULTI_CONTENT || hasContent);
    const auto course = room ? room->xmlData() : nullptr;
    const bool fileVisible = course && course->video().getFileVisible();

    Clock::instance().cancel(_setupNarratorID);
    _setupNarratorID = 0;
    if (fileVisible) {
        if (wanted) {
            const pugi::xml_node screen = _navigator.screenNode();
            _setupNarratorID = Clock::instance().singleShot(
                ScreenNavigator::NARRATOR_DELAY_MS, this, [this, screen] {
                    _setupNarratorID = 0;
                    const pugi::xml_node narrator = screen.child("Narrator");
                    setupNarrator(narrator ? narrator : screen);
                });
        } else {
            setupNarrator({});
        }
    }
    updateScrolling();
}

void ScreenPresentation::updateScrolling()
{
    ContentWrapper *body = _navigator.contentField();
    View *mask = _navigator.contentMask();
    widgets::ScrollBar *bar = _navigator.scrollBar();
    if (!body || !mask || !bar || body->text().isEmpty() || body->height() <= mask->height()) {
        removeScrolling();
        return;
    }
    if (mask->height() <= 0) {
        // The course gave the body no height: clipped to it, the text would not show at all.
        note("contentChangedHandler", QStringLiteral("the body has no height to scroll in"));
        removeScrolling();
        return;
    }
    // A new controller starts at ratio 0: the body goes back to the top of its mask first.
    bar->setController(nullptr);
    body->setY(mask->y());
    body->setMask(mask);
    _bodyScrolling = true;
    mask->setVisible(true);
    bar->setVisible(body->isVisible());
    View *track = bar->track();
    View *thumb = bar->thumb();
    View *up = bar->up();
    View *down = bar->down();
    if (track && up && down) {
        track->setHeight(mask->height() - 2 * track->y());
        down->setY(track->y() + track->height() + (track->y() - up->height()));
        bar->setHeight(down->y() + down->height());
    }
    const bool thumbShown = thumb && track && track->height() > thumb->height();
    if (thumb)
        thumb->setVisible(thumbShown);
    bar->setPosition(
        QPointF(mask->x() + mask->width() + 5, mask->y() + (mask->height() - bar->height()) / 2));
    bar->setController(new widgets::ScrollBarController(
        body, QVariant::fromValue<QObject *>(mask),
        QLatin1String(widgets::ScrollBarController::VERTICAL), thumbShown ? thumb : nullptr,
        QVariant::fromValue<QObject *>(track), up, down));
}

void ScreenPresentation::removeScrolling()
{
    ContentWrapper *body = _navigator.contentField();
    View *mask = _navigator.contentMask();
    if (widgets::ScrollBar *bar = _navigator.scrollBar()) {
        bar->setController(nullptr);
        bar->setVisible(false);
    }
    if (body && body->mask()) {
        body->setMask(nullptr);
        // A scrolled body stands where its layout put it again.
        if (_bodyScrolling && mask)
            body->setY(mask->y());
    }
    _bodyScrolling = false;
    if (mask)
        mask->setVisible(false);
}

// ---- clearing ----

void ScreenPresentation::hideText()
{
    removeScrolling();
    for (ContentWrapper *box : {_navigator.titleField(), _navigator.contentField()}) {
        if (box)
            box->setVisible(false);
    }
    if (_subcontHolder)
        _subcontHolder->setVisible(false);
}

void ScreenPresentation::hideTitleContentAndPictures()
{
    for (View *part : {static_cast<View *>(_navigator.titleField()),
                       static_cast<View *>(_navigator.contentField()), _navigator.imageHolder()}) {
        if (part)
            part->setVisible(false);
    }
}

void ScreenPresentation::stopAndHideVideo()
{
    // A narration still to start belongs to the screen that is being left.
    Clock::instance().cancel(_setupNarratorID);
    _setupNarratorID = 0;
    RoomContext *room = _navigator.room();
    if (media::VideoPlayer *player = room ? room->videoPlayer() : nullptr)
        player->pause();
    if (View *videoScreen = room ? room->videoScreen() : nullptr)
        hideVideoScreen(videoScreen, 0);
    if (media::Narrator *voice = room ? room->narrator() : nullptr)
        voice->stopAndHide();
}

void ScreenPresentation::hideVideoScreen(View *videoScreen, double slide)
{
    const double x = videoScreen->x() - slide;
    if (_fadeVideo && videoScreen->isVisible()) {
        const QPointer<View> guard(videoScreen);
        platform::Tween::to(videoScreen, VIDEO_FADE_SECONDS,
                            {{QStringLiteral("opacity"), 0.0}, {QStringLiteral("x"), x}},
                            QEasingCurve::Linear, 0, [guard] {
                                if (guard)
                                    guard->setVisible(false);
                            });
        return;
    }
    // Without fades it goes at once: a paused picture of another screen must not stay behind.
    platform::Tween::kill(videoScreen);
    videoScreen->setX(x);
    videoScreen->setVisible(false);
}

// ---- the media calls ----

void ScreenPresentation::setupVideo()
{
    RoomContext *room = _navigator.room();
    media::VideoPlayer *player = room ? room->videoPlayer() : nullptr;
    View *videoScreen = room ? room->videoScreen() : nullptr;
    if (!player || !videoScreen)
        return;
    const pugi::xml_node screen = _navigator.screenNode();
    const pugi::xml_node video
        = screen.child("Video") ? screen.child("Video") : screen.child("video");
    const QString path = values::text(video);
    player->keepAspectRatio = false;
    player->clearExplicitSize();
    const auto course = room->xmlData();
    if (course && !course->settings().videoFadesIn())
        _fadeVideo = false;
    const bool slides = course && course->video().getSlidesIn() == QLatin1String("true");
    const double slide = slides ? VIDEO_SLIDE : 0;

    if (path.isEmpty()) {
        note("setupVideo", QStringLiteral("no video"));
        player->pause();
        hideVideoScreen(videoScreen, slide);
        return;
    }
    double x = attributeOr(video, "x", 0);
    double y = attributeOr(video, "y", 0);
    if (x == 0)
        x = DEFAULT_VIDEO_X;
    if (y == 0)
        y = DEFAULT_VIDEO_Y;
    const double width = attributeOr(video, "width", 0);
    const double height = attributeOr(video, "height", 0);
    // Positions are the navigator layer's, which the screen's offset moves.
    const QPointF at = _navigator.mapToItem(videoScreen->parentItem(), QPointF(x, y));
    const QPointF from = at - QPointF(slide, 0);
    platform::Tween::kill(videoScreen);
    videoScreen->setPosition(from);
    if (width > 0 && height > 0) {
        player->setVideoWidth(width);
        player->setVideoHeight(height);
    }
    const pugi::xml_attribute autostartAttribute = video.attribute("autostart");
    const bool autostart = !autostartAttribute || values::toFlag(values::view(autostartAttribute));
    note("setupVideo", path + (autostart ? QString() : QStringLiteral(" (waits for play)")));
    player->playVideo(path, {}, autostart);

    const QPointer<media::VideoPlayer> guard(player);
    const QPointer<ScreenPresentation> self(this);
    const auto finish = [guard, self, autostart] {
        if (!guard)
            return;
        guard->seek(0);
        // With the app in the background, a video that would start by itself waits for play.
        RoomContext *room = self ? self->_navigator.room() : nullptr;
        if (autostart && !(room && room->pausedByHost())) {
            guard->resume();
        } else {
            guard->pause();
            guard->unmute();
            guard->setupButtons();
        }
    };
    videoScreen->setVisible(true);
    if (_fadeVideo) {
        videoScreen->setOpacity(0);
        platform::Tween::to(videoScreen, VIDEO_FADE_SECONDS,
                            {{QStringLiteral("opacity"), 1.0}, {QStringLiteral("x"), at.x()}},
                            QEasingCurve::Linear, 0, finish);
    } else {
        videoScreen->setOpacity(1);
        finish();
    }
}

void ScreenPresentation::setupNarrator(pugi::xml_node element)
{
    note("setupNarrator", element ? QString::fromUtf8(element.name()) : QStringLiteral("none"));
    RoomContext *room = _navigator.room();
    if (media::Narrator *voice = room ? room->narrator() : nullptr)
        voice->setup(element);
}

} // namespace room
