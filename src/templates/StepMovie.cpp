#include "templates/StepMovie.h"
#include "templates/Log.h"
#include "templates/TrackedButton.h"
#include "templates/movies.h"

#include "course/ScreensList.h"
#include "course/values.h"
#include "media/LoaderManager.h"
#include "platform/Clock.h"
#include "platform/ContentLoader.h"
#include "platform/Log.h"
#include "platform/MovieButton.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "room/ContentWrapper.h"
#include "room/ScreenNavigator.h"
#include "tracking/SCORM.h"

namespace templates {

using platform::ContentLoader;
using platform::MovieButton;
using platform::MovieClip;

namespace {
// A screen fills at most this many of its movie's text boxes, as it shows at most this many
// extra boxes of its own.
constexpr int MAX_TEXT_BOXES = 100;
} // namespace

StepMovie::Role StepMovie::identifyButton(const QString &name)
{
    // "instance" first: an unnamed object's automatic name may well contain "_".
    if (name.isEmpty() || name.contains(QLatin1String("instance")))
        return Role::PlayOn;
    if (name.contains(QLatin1Char('_')))
        return Role::Tracked;
    return Role::Step;
}

StepMovie::StepMovie(const Variant &variant, QQuickItem *parent)
    : Screen(parent)
    , _variant(variant)
{ }

StepMovie::~StepMovie()
{
    clean();
}

void StepMovie::note(const char *operation, const QString &detail) const
{
    QString name = QString::fromLatin1(metaObject()->className());
    name = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
    platform::logDebug(lcTemplates(), name, QString::fromLatin1(operation), detail);
}

void StepMovie::onInit()
{
    if (room::ScreenNavigator *navigator = sn())
        navigator->setCanGoForward(false);
    loadContentMovie();
}

void StepMovie::loadContentMovie()
{
    const QString path = movies::firstPresentText(data(), _variant.movieElements);
    _moviePath = path;
    if (_variant.loading == Variant::Loading::OwnLoader) {
        auto *own = new ContentLoader(this);
        own->setObjectName(QStringLiteral("contentMovie"));
        connect(own, &ContentLoader::completed, this,
                [this, own] { contentMovieCompleteHandler(own); });
        connect(own, &ContentLoader::failed, this, &StepMovie::loadFailed);
        own->load(path);
        return;
    }
    ContentLoader *made = media::LoaderManager::load(
        path, this, [this](ContentLoader *loaded) { contentMovieCompleteHandler(loaded); },
        [this](const QString &failure) { loadFailed(failure); });
    if (_variant.loading == Variant::Loading::Kept)
        setLoader(made);
}

void StepMovie::loadFailed(const QString &message)
{
    note("loadContentMovie", message);
    goOnWithoutMovie();
}

// Without its movie the screen still shows its texts and narration, and the learner may go on.
void StepMovie::goOnWithoutMovie()
{
    room::ScreenNavigator *navigator = sn();
    if (_cleaned || !navigator || navigator->currentScreen() != this)
        return;
    if (!navigator->contentMovieLoaded())
        navigator->onContentMovieLoaded();
    if (room::ScreenNavigator::isRevealedLater(navigator->currentTemplate()))
        navigator->revealContent();
    navigator->setCanGoForward(true);
}

void StepMovie::contentMovieCompleteHandler(ContentLoader *loaded)
{
    if (_cleaned || !loaded)
        return;
    if (_contentMovie) {
        cleanListeners();
        unwatchContentMoviePlayhead();
        if (_contentLoader && _contentLoader != loaded)
            _contentLoader->setParentItem(nullptr);
        _contentMovie = nullptr;
    }
    MovieClip *movie = loaded->movie();
    if (!movie) {
        note("contentMovieCompleteHandler",
             loaded->fileName() + QStringLiteral(" is not a content movie"));
        goOnWithoutMovie();
        return;
    }
    _contentLoader = loaded;
    _contentMovie = movie;
    loaded->setObjectName(QStringLiteral("contentMovie"));
    if (_variant.fillsTextBoxes)
        fillTextBoxes(movie);
    setVisible(true);
    addChild(loaded);
    collectFrameLabels();
    if (_contentMovieFrameLabels.isEmpty())
        note("contentMovieCompleteHandler",
             loaded->fileName()
                 + (_variant.stepLabelsOnly ? QStringLiteral(" has no label beginning \"step\"")
                                            : QStringLiteral(" has no frame labels")));
    for (const QString &button : movies::nestedButtons(movie))
        note("contentMovieCompleteHandler",
             QStringLiteral("%1: the button %2 is not on the movie's root and does nothing")
                 .arg(loaded->fileName(), button));
    watchContentMoviePlayhead();
    if (room::ScreenNavigator *navigator = sn())
        navigator->onContentMovieLoaded();
}

void StepMovie::fillTextBoxes(MovieClip *movie)
{
    for (int n = 1; n <= MAX_TEXT_BOXES; ++n) {
        const QByteArray name = "content_" + QByteArray::number(n);
        const pugi::xml_node element = data().child(name.constData());
        if (!element)
            return;
        QQuickItem *box = movie->childByName(QString::fromLatin1(name));
        platform::TextField *txt = nullptr;
        const auto parts = box ? box->childItems() : QList<QQuickItem *>();
        for (QQuickItem *part : parts) {
            if (part->objectName() == u"txt")
                txt = qobject_cast<platform::TextField *>(part);
        }
        if (!txt) {
            note("contentMovieCompleteHandler",
                 QStringLiteral("the movie has no text box %1/txt").arg(QLatin1String(name)));
            continue;
        }
        txt->setStyleSheet(room::ContentWrapper::styleSheet());
        txt->setHtmlText(room::ContentWrapper::mapStyles(course::values::text(element)));
    }
}

void StepMovie::collectFrameLabels()
{
    _contentMovieFrameLabels = _contentMovie ? _contentMovie->currentLabels() : QStringList();
    if (_variant.stepLabelsOnly) {
        _contentMovieFrameLabels.removeIf(
            [](const QString &label) { return !label.startsWith(QLatin1String("step")); });
    }
}

void StepMovie::watchContentMoviePlayhead()
{
    MovieClip *movie = _contentMovie;
    if (!movie)
        return;
    if (movie->currentFrame() != 1)
        movie->gotoAndPlay(1);
    unwatchContentMoviePlayhead();
    _watcher
        = connect(movie, &MovieClip::enterFrame, this, &StepMovie::contentMovieEnterFrameHandler);
    // The movie may ask for its buttons to be collected on the next frame tick. Asked from a
    // frame script, the tick under way has not sent its enterFrame yet: the listener goes on
    // once it has.
    _waitRequestListener
        = movie->addEventListener(QLatin1String(WAIT_ONE_FRAME), [this](platform::Event &) {
              if (_waitPending || _cleaned)
                  return;
              _waitPending = true;
              platform::Clock::instance().singleShot(0, this, [this] {
                  MovieClip *clip = _contentMovie;
                  if (!clip || _cleaned)
                      return;
                  _waitListener = clip->addEventListenerOnce(
                      QLatin1String(MovieClip::ENTER_FRAME),
                      [this](platform::Event &event) { waitOneFrame(event); });
              });
          });
}

void StepMovie::unwatchContentMoviePlayhead()
{
    disconnect(_watcher);
    _watcher = {};
    if (MovieClip *movie = _contentMovie) {
        movie->removeEventListener(_waitRequestListener);
        movie->removeEventListener(_waitListener);
    }
    _waitRequestListener = _waitListener = 0;
    _waitPending = false;
}

void StepMovie::waitOneFrame(platform::Event &event)
{
    Q_UNUSED(event)
    if (MovieClip *movie = _contentMovie)
        movie->removeEventListener(_waitListener);
    _waitListener = 0;
    _waitPending = false;
    if (!_cleaned)
        collectButtons();
}

void StepMovie::contentMovieEnterFrameHandler()
{
    MovieClip *movie = _contentMovie;
    if (!movie || _cleaned)
        return;
    const int f = movie->currentFrame();
    if (!_variant.selectsScreens) {
        if (f == _contentMoviePrevFrame)
            return;
        _contentMoviePrevFrame = f;
        collectButtons();
        return;
    }
    // At rest: frame 1 must be seen on three ticks in a row (the movie may not have started),
    // a later frame on two.
    const int p = _contentMoviePrevFrame;
    if (f == p && (p > 1 || _contentMoviePrevPrevFrame == f)) {
        if (room::ScreenNavigator *navigator = sn())
            navigator->revealContent();
        return;
    }
    _contentMoviePrevPrevFrame = p;
    _contentMoviePrevFrame = f;
    if (_variant.countsVisits) {
        if (room::ScreenNavigator *navigator = sn())
            navigator->hideTitleContentAndPictures();
    }
    selectStep(int(_contentMovieFrameLabels.indexOf(movie->currentLabel())));
    // The step may have led on to another main screen, which removed this one.
    if (_cleaned)
        return;
    if (!_variant.countsVisits || _buttons.isEmpty())
        collectButtons();
}

void StepMovie::selectStep(int k)
{
    room::ScreenNavigator *navigator = sn();
    if (navigator && k >= 0)
        navigator->setScreenIndex(navigator->mainScreenIndex() + k);
}

QList<MovieButton *> StepMovie::buttons() const
{
    QList<MovieButton *> result;
    for (const auto &button : _buttons) {
        if (button)
            result.append(button);
    }
    return result;
}

QList<MovieButton *> StepMovie::buttonsClicked() const
{
    QList<MovieButton *> result;
    for (const auto &button : _buttonsClicked) {
        if (button)
            result.append(button);
    }
    return result;
}

void StepMovie::collectButtons()
{
    cleanListeners();
    MovieClip *movie = _contentMovie;
    if (!movie)
        return;
    const auto children = movie->presentChildren();
    for (QQuickItem *child : children) {
        auto *button = qobject_cast<MovieButton *>(child);
        if (!button)
            continue;
        // The visit counter runs before the button's own handler.
        if (_variant.countsVisits) {
            const QPointer<MovieButton> counted(button);
            listen(button, [this, counted] { sharedClickHandler(counted); });
        }
        listen(button, identifyHandler(button));
        _buttons.append(button);
    }
}

void StepMovie::listen(MovieButton *button, std::function<void()> handler)
{
    _listeners.listen(*button, QLatin1String(_variant.activation),
                      [handler](platform::Event &) { handler(); });
}

void StepMovie::cleanListeners()
{
    _listeners.clear();
    _buttons.clear();
    if (_variant.countsVisits)
        _buttonsClicked.clear();
}

std::function<void()> StepMovie::identifyHandler(MovieButton *button)
{
    const QString name = button->objectName();
    switch (identifyButton(name)) {
    case Role::PlayOn:
        return [this] {
            noNameButtonClickHandler();
        };
    case Role::Tracked:
        return [this, name] {
            scormButtonClickHandler(name);
        };
    case Role::Step:
        break;
    }
    return [this, name] {
        stepButtonClickHandler(name);
    };
}

void StepMovie::noNameButtonClickHandler()
{
    if (MovieClip *movie = _contentMovie)
        movie->play();
    if (room::ScreenNavigator *navigator = sn())
        navigator->hideTitleContentAndPictures();
}

void StepMovie::stepButtonClickHandler(const QString &name)
{
    room::ScreenNavigator *navigator = sn();
    if (!navigator)
        return;
    const QString keyword = name.toLower();
    const course::ScreensList *list = navigator->screensList();
    const int last = list ? list->length() - 1 : 0;
    if (keyword == u"stepnext" && navigator->screenIndex() < last) {
        navigator->next();
    } else if (keyword == u"stepsubmit" && _variant.submits) {
        tracking::SCORM::submitAssessment();
    } else if (keyword == u"stepprevious" && navigator->screenIndex() > 0) {
        navigator->previous();
    } else {
        jumpToFrameLabel(name);
    }
}

void StepMovie::scormButtonClickHandler(const QString &name)
{
    scormCall(name);
    jumpToFrameLabel(TrackedButton(name).label());
}

void StepMovie::sharedClickHandler(MovieButton *button)
{
    if (!button)
        return;
    if (!_buttonsClicked.contains(button))
        _buttonsClicked.append(button);
    room::ScreenNavigator *navigator = sn();
    if (navigator && !_buttons.isEmpty() && _buttonsClicked.size() >= _buttons.size())
        navigator->setCanGoForward(true);
}

bool StepMovie::hasButton() const
{
    return _contentMovie && !_contentMovie->buttons().isEmpty();
}

void StepMovie::jumpToFrameLabel(const QString &name)
{
    room::ScreenNavigator *navigator = sn();
    MovieClip *movie = _contentMovie;
    if (!navigator || !movie)
        return;
    const int k = int(_contentMovieFrameLabels.indexOf(name));
    if (k < 0) {
        // No such label: the keywords still lead on, here without bounds.
        const QString keyword = name.toLower();
        if (keyword == u"stepnext")
            navigator->next();
        else if (keyword == u"stepsubmit" && _variant.submits)
            tracking::SCORM::submitAssessment();
        else if (keyword == u"stepprevious")
            navigator->previous();
        return;
    }
    movie->gotoAndStop(name);
    if (!hasButton()) {
        navigator->hideTitleContentAndPictures();
        movie->play();
    } else if (_variant.selectsScreens) {
        navigator->revealContent();
    }
    if (_variant.countsVisits)
        selectStep(k);
}

platform::TextField *StepMovie::scanForInputField(const QString &name) const
{
    if (!_contentMovie)
        return nullptr;
    const auto fields = _contentMovie->textFields();
    for (platform::TextField *field : fields) {
        if (field->objectName() == name)
            return field;
    }
    return nullptr;
}

void StepMovie::scormCall(const QString &name)
{
    const TrackedButton button(name);
    const QDateTime now = platform::Clock::instance().currentDateTime();
    QString answer = button.field();
    bool send = true;
    if (const platform::TextField *field = scanForInputField(button.field())) {
        // The record cleans the answer of ";", as it does every other field.
        const QString text = field->text();
        answer = TrackedButton::stamp(now) + text;
        send = !text.trimmed().isEmpty();
    }
    if (!send) {
        note(
            "scormCall",
            QStringLiteral("%1: the field %2 is empty; nothing is sent").arg(name, button.field()));
        return;
    }
    const QStringList record = button.record(answer, now, tracking::SCORM::beginDate());
    // The course maker's check that the button reports what was meant.
    note("scormCall", tracking::SCORM::interactionRecord(record));
    tracking::SCORM::callInteraction(record);
}

void StepMovie::clean()
{
    if (_cleaned)
        return;
    _cleaned = true;
    cleanListeners();
    _buttonsClicked.clear();
    unwatchContentMoviePlayhead();
}

void StepMovie::onRemoved()
{
    clean();
    // A movie outside the base's slot goes with the screen, unless LoaderManager keeps it for
    // the run (iOS).
    ContentLoader *shown = _contentLoader;
    if (shown && shown != loader() && media::LoaderManager::cached(_moviePath) != shown)
        shown->unload();
}

void StepMovie::onDescribe(QVariantMap &description) const
{
    const MovieClip *movie = _contentMovie;
    // The step the movie stands in: its last kept label at or before the playhead (a label
    // that is no step, such as a cue, leaves the step as it was).
    int step = -1;
    if (movie) {
        for (const MovieClip::Label &label : movie->frameLabels()) {
            if (label.frame > movie->currentFrame())
                break;
            if (const int k = int(_contentMovieFrameLabels.indexOf(label.name)); k >= 0)
                step = k;
        }
    }
    description.insert(QStringLiteral("step"), step);
    description.insert(QStringLiteral("steps"), int(_contentMovieFrameLabels.size()));
    description.insert(QStringLiteral("labels"), _contentMovieFrameLabels);
    description.insert(QStringLiteral("frame"),
                       movie ? QVariant(movie->currentFrame()) : QVariant());
    QStringList names;
    for (const MovieButton *button : buttons())
        names << button->objectName();
    description.insert(QStringLiteral("buttons"), names);
    if (_variant.countsVisits) {
        QStringList visited;
        for (const MovieButton *button : buttonsClicked())
            visited << button->objectName();
        description.insert(QStringLiteral("visited"), visited);
    }
}

} // namespace templates
