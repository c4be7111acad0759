#include "templates/Loader_animation.h"
#include "templates/Log.h"
#include "templates/movies.h"

#include "course/ScreensList.h"
#include "course/values.h"
#include "media/LoaderManager.h"
#include "media/SecureLoader.h"
#include "platform/ContentLoader.h"
#include "platform/Log.h"
#include "platform/MovieClip.h"
#include "room/RoomContext.h"
#include "room/ScreenNavigator.h"

namespace templates {

using platform::ContentLoader;
using platform::MovieClip;

namespace {
void note(const char *operation, const QString &detail)
{
    platform::logDebug(lcTemplates(), QStringLiteral("Loader_animation"),
                       QString::fromLatin1(operation), detail);
}
} // namespace

Loader_animation::Loader_animation(QQuickItem *parent)
    : StepScreen(Steps::Text, parent)
{ }

Loader_animation::~Loader_animation()
{
    watch(false);
}

void Loader_animation::startSteps()
{
    fillData();
}

void Loader_animation::fillData()
{
    buildSteps();
    _index = 0;
    const QString img = screenInfo().img();
    if (img.isEmpty()) {
        showInfoNext();
        return;
    }
    // A main picture or movie that cannot be had is logged, and step 0 is presented without it.
    const auto failed = [this](const QString &message) {
        note("fillData", message);
        if (_mainPending)
            showInfoNext();
    };
    _mainPending = true;
    ContentLoader *main = media::LoaderManager::load(
        img, this, [this](ContentLoader *loaded) { loader_completeHandler(loaded); }, failed,
        [] { return new media::SecureLoader; });
    setLoader(main);
    if (!main)
        return;
    main->setObjectName(QStringLiteral("loader"));
    addChildAt(main, 0);
    if (auto *secure = qobject_cast<media::SecureLoader *>(main))
        connect(secure, &media::SecureLoader::fetchFailed, this, failed);
}

void Loader_animation::loader_completeHandler(ContentLoader *loaded)
{
    if (!loaded)
        return;
    _mainPending = false;
    loaded->setPosition(QPointF(screenInfo().img_x(), screenInfo().img_y()));
    MovieClip *movie = loaded->movie();
    if (!movie || !movies::namesMovie(screenInfo().img())) {
        showInfoNext();
        return;
    }
    _movie = movie;
    _labels = movie->currentLabels();
    if (!_labels.contains(QStringLiteral("step0")))
        note("loader_completeHandler",
             loaded->fileName()
                 + QStringLiteral(" has no label step0: it plays to its last frame"));
    watch(true);
    if (movie->readProperty(QStringLiteral("pathPrefix")).isValid()) {
        room::RoomContext *context = room();
        movie->writeProperty(QStringLiteral("pathPrefix"),
                             context ? context->absoluteCoursePath() : QString());
        movie->callOperation(QStringLiteral("init"));
    }
    if (!_movie)
        return;
    _frameLabelExist = checkLabelExist();
    movie->gotoAndPlay(1);
}

bool Loader_animation::checkLabelExist() const
{
    return _labels.contains(stepLabel());
}

void Loader_animation::watch(bool on)
{
    if (!on) {
        disconnect(_watcher);
        _watcher = {};
        return;
    }
    if (_watcher || !_movie)
        return;
    _watcher = connect(_movie, &MovieClip::enterFrame, this,
                       &Loader_animation::loader_enterFrameHandler);
}

void Loader_animation::loader_enterFrameHandler()
{
    MovieClip *movie = _movie;
    if (!movie)
        return;
    const QPointer<Loader_animation> alive(this);
    _currentFrame = movie->currentFrame();
    restTest(movie);
    // Waiting for the holder's picture, the watcher is off until it has come.
    if (dropIntoImageHolder(movie) || !alive || !_movie)
        return;
    if (_frameLabelExist && movie->currentLabel() == stepLabel()) {
        showInfoNext();
        watch(false);
        _frameLabelExist = false;
    } else if (_currentFrame == movie->totalFrames()) {
        watch(false);
        movie->stop();
        showInfoNext();
    }
}

void Loader_animation::restTest(MovieClip *movie)
{
    Q_UNUSED(movie)
    if (_currentFrame == _prevFrame) {
        showNext(true);
        if (isLastStep()) {
            if (room::ScreenNavigator *navigator = sn())
                navigator->setCanGoForward(true);
            showNext(false);
        } else {
            armNext(true);
        }
        return;
    }
    _prevFrame = _currentFrame;
    if (next() && next()->isVisible() && isNextArmed())
        armNext(false);
    showNext(false);
}

bool Loader_animation::dropIntoImageHolder(MovieClip *movie)
{
    const QString frameLabel = movie->currentFrameLabel();
    if (frameLabel.isEmpty() || frameLabel == _prevLabel)
        return false;
    _prevLabel = frameLabel;
    // One picture per step, however many labelled frames the step passes.
    if (_droppedFor == _index)
        return false;
    const QPointer<QQuickItem> holder = movie->childByName(QStringLiteral("imageHolder"));
    if (!holder || _index < 1 || _index > subData().size())
        return false;
    const QString img = course::values::text(subData().at(_index - 1).child("img"));
    if (img.isEmpty())
        return false;
    _droppedFor = _index;
    auto *picture = new ContentLoader;
    picture->setParent(this);
    picture->setObjectName(QStringLiteral("holderPicture"));
    const auto place = [picture, holder] {
        if (!holder)
            return;
        const QRectF bounds = holder->childrenRect();
        picture->setPosition(holder->childItems().isEmpty() ? QPointF() : bounds.topLeft());
        platform::View::addOnTop(holder, picture);
    };
    connect(picture, &ContentLoader::failed, this,
            [](const QString &message) { note("loader_enterFrameHandler", message); });
    // Met on the step's own label, the picture joins the movie resting there as authored.
    if (_frameLabelExist && frameLabel == stepLabel()) {
        connect(picture, &ContentLoader::completed, this, place);
        picture->load(img);
        return false;
    }
    // On the way, the movie waits for the picture; shown or not, it goes on after.
    movie->stop();
    watch(false);
    const int step = _index;
    const auto arrived = [this, step, place](bool shown) {
        room::ScreenNavigator *navigator = sn();
        if (!_movie || !navigator)
            return;
        watch(true);
        const int target = navigator->mainScreenIndex() + step;
        // One back first, so that the navigator does not skip the call for the screen shown.
        if (navigator->screenIndex() == target)
            navigator->setScreenIndexValue(target - 1);
        navigator->setScreenIndex(target);
        if (shown)
            place();
        if (_movie)
            _movie->play();
    };
    connect(picture, &ContentLoader::completed, this, [arrived] { arrived(true); });
    connect(picture, &ContentLoader::failed, this, [arrived] { arrived(false); });
    picture->load(img);
    return true;
}

void Loader_animation::showInfoNext()
{
    _mainPending = false;
    presentCurrentScreen();
    finishStep();
}

void Loader_animation::next_clickHandler()
{
    if (!stepForward())
        return;
    if (_movie) {
        _frameLabelExist = checkLabelExist();
        watch(true);
        _movie->play();
    } else {
        showInfoNext();
    }
}

int Loader_animation::getIndexFromId(const QString &id) const
{
    for (qsizetype i = 0; i < _loaderData.size(); ++i) {
        if (_loaderData.at(i).info.screenID() == id)
            return int(i);
    }
    return -1;
}

void Loader_animation::onNavigateToTarget(const QString &id)
{
    room::ScreenNavigator *navigator = sn();
    if (!navigator)
        return;
    const int found = getIndexFromId(id);
    const course::ScreensList *list = navigator->screensList();
    const int target = found >= 0 ? navigator->mainScreenIndex() + found
                                  : (list ? list->getScreenIndexByID(id) : -1);
    if (target < 0) {
        note("navigateToTarget", QStringLiteral("nonexistant TargetId ") + id);
        return;
    }
    if (found >= 0)
        _index = found;
    armNext(false);
    playClickSound();
    navigator->hideTitleContentAndPictures();
    showNext(false);
    const QPointer<Loader_animation> alive(this);
    navigator->setScreenIndex(target);
    // Another main screen has replaced this one.
    if (!alive || !sn() || found < 0)
        return;
    if (_movie) {
        _frameLabelExist = checkLabelExist();
        if (_frameLabelExist)
            _movie->gotoAndStop(stepLabel());
        showNext(true);
        if (isLastStep()) {
            navigator->setCanGoForward(true);
            showNext(false);
        } else {
            navigator->setCanGoForward(false);
            armNext(true);
        }
    }
    showInfoNext();
}

MovieClip *Loader_animation::mainMovie() const
{
    return _movie;
}

void Loader_animation::stepsRemoved()
{
    watch(false);
}

} // namespace templates
