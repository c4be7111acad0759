#include "room/Room.h"
#include "media/Captions.h"
#include "media/Narrator.h"
#include "media/SeekBar.h"
#include "media/VideoPlayer.h"
#include "platform/MediaPlayback.h"
#include "room/Background.h"
#include "room/ErrorFilter.h"
#include "room/Log.h"
#include "room/MediaControls.h"
#include "room/SceneZoom.h"
#include "room/ScreenNavigator.h"
#include "room/SectionTitle.h"
#include "room/TouchLayout.h"
#include "room/VariablesView.h"

#include "common/ClickSound.h"
#include "common/events/MobileAppEvent.h"
#include "common/events/ScreenEvent.h"
#include "common/utils/SystemInfo.h"
#include "course/CourseDiagnostics.h"
#include "course/XMLData.h"
#include "media/Alert.h"
#include "media/Alerts.h"
#include "media/BackgroundImages.h"
#include "media/Evaluator.h"
#include "media/LoaderManager.h"
#include "media/LoadingScreen.h"
#include "media/ThumbsPreloader.h"
#include "platform/Clock.h"
#include "platform/ContentLoader.h"
#include "platform/CourseFiles.h"
#include "platform/FileRelay.h"
#include "platform/HttpLoader.h"
#include "platform/KeyboardEvent.h"
#include "platform/Layouts.h"
#include "platform/Log.h"
#include "platform/MediaFacility.h"
#include "platform/MouseEvent.h"
#include "platform/MovieClip.h"
#include "platform/ObjectAccess.h"
#include "platform/PageBridge.h"
#include "platform/PaintedView.h"
#include "platform/RuntimeFacts.h"
#include "platform/ShapeView.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/Tween.h"
#include "tracking/SCORM.h"
#include "tracking/SCORMInterface.h"
#include "tracking/Variables.h"
#include "tracking/conversions.h"

#include <QDesktopServices>
#include <QQuickWindow>

#include <cmath>
#include <sstream>

namespace room {

using platform::CourseFiles;
using platform::Event;
using platform::Stage;
using tracking::SCORM;

namespace {
void note(const QString &operation, const QString &detail = {})
{
    platform::logDebug(lcRoom(), QStringLiteral("Room"), operation, detail);
}

// The parts the room hides until a screen needs them.
constexpr const char *HIDDEN_AT_START[]
    = {"offlineDataAlert", "fastMenuBtn", "RefreshBtn",  "toggleNarrator",
       "HomeBtn",          "progress",    "sectionTitle"};
} // namespace

Room::Room(QQuickItem *parent)
    : View(parent)
    , _clickSound(std::make_unique<common::ClickSound>())
{
    setWidth(DEFAULT_SCENE_WIDTH);
    setHeight(DEFAULT_SCENE_HEIGHT);
    openPage = [](const QUrl &url) {
        QDesktopServices::openUrl(url);
    };
}

Room::~Room()
{
    // A room deleted while on the display leaves nothing behind either (the error filter).
    if (_started && !_removed)
        Room::onRemovedFromStage();
    stopFollowingOfflineData();
    unwireParts();
    // The zoom follows the room's parent, which Qt Quick's item destructor changes after this
    // one, when the object is no Room any more: it goes first.
    delete _sceneZoom;
    _sceneZoom = nullptr;
    // What the room kept for the run: content movies kept on iOS, the click scripts' evaluators.
    media::LoaderManager::reset();
    media::Evaluator::reset();
}

Room *Room::create()
{
    return platform::Layouts::create<Room>(QStringLiteral("room/Room"));
}

QString Room::phaseName(Phase phase)
{
    switch (phase) {
    case Phase::Waiting:
    case Phase::Loading:
        return QStringLiteral("loading");
    case Phase::Intro:
        return QStringLiteral("intro");
    case Phase::Preloading:
        return QStringLiteral("preloading");
    case Phase::Menu:
        return QStringLiteral("menu");
    case Phase::Running:
        return QStringLiteral("running");
    }
    return {};
}

void Room::setPhase(Phase phase)
{
    if (_phase == phase)
        return;
    _phase = phase;
    note(QStringLiteral("phase"), phaseName(phase));
    Q_EMIT phaseChanged();
}

platform::View *Room::part(const char *name) const
{
    return child<View>(QString::fromLatin1(name));
}

void Room::playClickSound()
{
    _clickSound->play();
}

media::BackgroundImages *Room::backgroundImages() const
{
    return child<media::BackgroundImages>(QStringLiteral("backgroundImages"));
}
platform::View *Room::videoScreen() const
{
    return part("videoScreen");
}

ScreenNavigator *Room::screenNavigator() const
{
    return child<ScreenNavigator>(QStringLiteral("screenNavigator"));
}
Background *Room::background() const
{
    return child<Background>(QStringLiteral("background"));
}
media::Narrator *Room::narrator() const
{
    return child<media::Narrator>(QStringLiteral("narrator"));
}
SectionTitle *Room::sectionTitle() const
{
    return child<SectionTitle>(QStringLiteral("sectionTitle"));
}
media::VideoPlayer *Room::videoPlayer() const
{
    auto *screen = videoScreen();
    return screen ? screen->child<media::VideoPlayer>(QStringLiteral("videoPlayer")) : nullptr;
}

platform::MovieClip *Room::toggleNarrator() const
{
    return child<platform::MovieClip>(QStringLiteral("toggleNarrator"));
}
platform::View *Room::introHolder() const
{
    return part("introHolder");
}
widgets::ModuleEndPanel *Room::moduleEnd() const
{
    return qobject_cast<widgets::ModuleEndPanel *>(part("moduleEnd"));
}
platform::View *Room::offlineDataAlert() const
{
    return part("offlineDataAlert");
}

bool Room::isFetchingFiles() const
{
    return (_documentLoader && _documentLoader->isLoading())
        || (_videoLoader && _videoLoader->isLoading())
        || (_introLoader && _introLoader->status() == platform::ContentLoader::Status::Fetching);
}

bool Room::isMediaBusy() const
{
    return platform::MediaPlayback::busyCount() > 0 || platform::FileRelay::isBusy();
}

// ---- start-up ----

void Room::onAddedToStage()
{
    if (_started)
        return;
    _started = true;
    ErrorFilter::install();
    // The host has given its settings by now: the room's own loading is complete.
    onLoadComplete();
}

void Room::onLoadComplete()
{
    wireParts();
    setPhase(Phase::Loading);
    for (const char *name : HIDDEN_AT_START) {
        if (auto *view = part(name))
            view->setVisible(false);
    }
    addEventListener(QString::fromLatin1(common::MobileAppEvent::PAUSE),
                     [this](Event &) { pauseFromHost(); });
    addEventListener(QString::fromLatin1(common::MobileAppEvent::RESUME), [this](Event &event) {
        auto *app = dynamic_cast<common::MobileAppEvent *>(&event);
        resumeFromHost(app ? app->apiUrl : QString(), app ? app->learner : QString());
    });

    SCORM::initialize(apiUrl, learner);
    followOfflineData();
    _stage = Stage::of(this);
    if (screenSelectionEventHandler) {
        addEventListener(QString::fromLatin1(common::ScreenEvent::SCREEN_SELECTED),
                         [this](Event &event) {
                             if (auto *screen = dynamic_cast<common::ScreenEvent *>(&event))
                                 screenSelectionEventHandler(*screen);
                         });
    }

    applyCoursePath();

    setClip(true);
    loadCourseDocument();
    // Its dialogs go where the room is, at its scale, when the host lays the room out.
    if (hostScales)
        media::Alert::setLayer(this);
    if (_stage && !_insideTessel && !hostScales) {
        _stage->setScaleMode(Stage::ScaleMode::ShowAll);
        _stage->setAlign(Stage::Align::Top);
    }
    // A phone's controls keep a finger's size; a host that scales the room says where it may
    // stand (TouchLayout::setHostArea).
    if (_stage && !_insideTessel && common::SystemInfo::isMobile() && !_touchLayout) {
        _touchLayout = new TouchLayout(this, _stage);
        _sceneZoom = new SceneZoom(this, _stage, window());
        _sceneZoom->setParent(this);
        if (auto *navigator = screenNavigator()) {
            connect(navigator, &ScreenNavigator::buttonsPlaced, _touchLayout, &TouchLayout::apply);
            connect(navigator, &ScreenNavigator::screenEntered, _sceneZoom, &SceneZoom::reset);
        }
    }
    if (_stage) {
        _stageListeners.listen(*_stage, QString::fromLatin1(Stage::RESIZE),
                               [this](Event &) { onResize(); });
        _stageListeners.listen(*_stage, QString::fromLatin1(platform::KeyboardEvent::KEY_UP),
                               [this](Event &event) {
                                   if (auto *key = dynamic_cast<platform::KeyboardEvent *>(&event))
                                       onKeyUp(key->keyCode());
                               });
    }
    onResize();
    if (auto *panel = moduleEnd()) {
        panel->setPlace(QPointF(1014 - panel->width(), DEFAULT_SCENE_HEIGHT - panel->height()));
        // Its tab never covers a button that the screen or its video shows.
        panel->keepClearOf({screenNavigator(), videoScreen()});
    }

    wireControls();
    if (platform::RuntimeFacts::current().manufacturer == u"Google Pepper" && !_insideTessel)
        addKeepAliveDot();
}

// The parts are given the room to ask of and tell it what they do through their signals.
void Room::wireParts()
{
    if (auto *voice = narrator()) {
        media::Narrator::Host host;
        host.xmlData = [this] {
            return xmlData();
        };
        host.sync = [this](const QString &label) {
            if (auto *navigator = screenNavigator())
                navigator->sync(label);
        };
        voice->setHost(std::move(host));
    }
    if (auto *navigator = screenNavigator()) {
        navigator->setRoom(this);
        navigator->setReloadToId(reloadToId);
        connect(navigator, &ScreenNavigator::progressChanged, this, &Room::setProgress);
        connect(navigator, &ScreenNavigator::screenEntered, this, &Room::onScreenIndexSet);
        connect(navigator, &ScreenNavigator::mainScreenSelected, this, [this](const QString &id) {
            dispatchEvent(
                common::ScreenEvent(QLatin1String(common::ScreenEvent::SCREEN_SELECTED), id));
        });
        connect(navigator, &ScreenNavigator::sectionEntered, this, &Room::setSectionTitle);
        connect(navigator, &ScreenNavigator::finishClicked, this, &Room::goHome);
        connect(navigator, &ScreenNavigator::menuPositionRestored, this, [this](int position) {
            if (auto *coordinator = background())
                coordinator->srollMenuToIndex(position);
        });
    }
    if (auto *coordinator = background()) {
        coordinator->setRoom(this);
        // The variables show when tracking has given their values by then.
        connect(coordinator, &Background::thumbsLoaded, this, [this] {
            // A course may keep its variables off the learner's screen (the authoring tool
            // shows them all the same).
            if (_xmlData && !_xmlData->settings().variablesView() && !_insideTessel)
                return;
            if (auto *variables = child<VariablesView>(QStringLiteral("variables")))
                variables->thumbsLoaded();
        });
    }
}

// A room that goes while its parts are still on the display leaves them nothing to ask of.
void Room::unwireParts()
{
    if (auto *navigator = screenNavigator())
        navigator->setRoom(nullptr);
    if (auto *coordinator = background())
        coordinator->setRoom(nullptr);
    if (auto *voice = narrator())
        voice->setHost({});
}

void Room::applyCoursePath()
{
    _insideTessel = !_coursePath.isEmpty();
    setAbsoluteCoursePath(_insideTessel ? _coursePath + QLatin1Char('/') : QString());
}

void Room::setAbsoluteCoursePath(const QString &path)
{
    _absoluteCoursePath = path;
    CourseFiles files = CourseFiles::current();
    files.setAbsoluteCoursePath(path);
    CourseFiles::setCurrent(files);
}

void Room::loadCourseDocument()
{
    const QString path = QString::fromLatin1(XML_PATH);
    const auto url = CourseFiles::current().resolve(path);
    if (!url) {
        courseFileFailed(
            QStringLiteral("The course file %1 is outside the course folder.").arg(path));
        return;
    }
    _documentLoader = new platform::HttpLoader(this);
    // A document past the size the reader takes is refused before it is all in memory.
    _documentLoader->setMaximumSize(course::XMLData::MAX_DOCUMENT_SIZE);
    connect(_documentLoader, &platform::HttpLoader::completed, this, &Room::onCourseDocument);
    const auto failed = [this](const QString &message) {
        if (_removed)
            return;
        note(QStringLiteral("loadCourseDocument"), message);
        courseFileFailed(message);
    };
    connect(_documentLoader, &platform::HttpLoader::ioError, this, failed);
    connect(_documentLoader, &platform::HttpLoader::securityError, this, failed);
    _documentLoader->load(*url);
}

// A course that cannot start leaves the learner a way out besides the dialog's close: the home
// control, which asks the host to close the room.
void Room::courseFileFailed(const QString &text)
{
    media::Alerts::XMLLoadError(text);
    if (auto *home = part("HomeBtn"))
        home->setVisible(true);
}

void Room::onCourseDocument(const QByteArray &bytes)
{
    if (_removed)
        return;
    const course::ParseResult parsed = course::XMLData::parse(bytes);
    if (!parsed.isOk()) {
        const auto &error = parsed.error();
        const QString text = QStringLiteral("%1 (%2, line %3, column %4)")
                                 .arg(error.message, QString::fromLatin1(XML_PATH))
                                 .arg(error.line)
                                 .arg(error.column);
        note(QStringLiteral("onCourseDocument"), text);
        courseFileFailed(text);
        return;
    }
    // A course without a screen would leave an empty room for ever: it is the course file's
    // fault, told as such.
    if (const QString problem = course::noScreensProblem(parsed.xmlData()); !problem.isEmpty()) {
        const QString text
            = problem + QStringLiteral(" (") + QString::fromLatin1(XML_PATH) + QLatin1Char(')');
        note(QStringLiteral("onCourseDocument"), text);
        courseFileFailed(text);
        return;
    }
    _xmlData = std::make_shared<course::XMLData>(parsed.xmlData());
    tracking::Variables::setDeclarations(_xmlData->getVariables());
    _courseName = _xmlData->scorm().getCourseName();
    if (const auto color = _xmlData->settings().titleColor()) {
        if (auto *title = sectionTitle()) {
            if (auto *bg = qobject_cast<platform::PaintedView *>(title->bg())) {
                bg->tint()->color = QColor::fromRgb(*color & 0xFFFFFF);
                bg->tint()->amount = 1;
                Q_EMIT bg->tint()->changed();
            }
        }
    }
    onCourseDocumentReady();
}

void Room::onCourseDocumentReady()
{
    // The media back-end starts beside the display once the next frame is drawn, ahead of the
    // first narration, sound or screen video.
    if (QQuickWindow *shown = window()) {
        connect(
            shown, &QQuickWindow::frameSwapped, this,
            [] { platform::MediaFacility::instance().prepare(); }, Qt::SingleShotConnection);
    }
    if (auto *navigator = screenNavigator()) {
        navigator->setScreensList({_xmlData, &_xmlData->screensList()});
        if (_xmlData->settings().previousButton())
            navigator->setCanGoBack(true);
        // The course runs from the first main screen the navigator builds.
        connect(navigator, &ScreenNavigator::mainScreenBuilt, this, [this] {
            setPhase(Phase::Running);
            markMenu();
        });
    }
    const bool introWanted
        = _xmlData->intro().showIntro() && !_insideTessel && !common::SystemInfo::isAppPlayer();
    _showSecondMenu = _insideTessel || _xmlData->showSecondMenu();
    if (introWanted)
        startIntro();
    else
        onIntroDone();
}

void Room::startIntro()
{
    setPhase(Phase::Intro);
    auto *holder = introHolder();
    _introLoader = new platform::ContentLoader(holder ? static_cast<QQuickItem *>(holder) : this);
    connect(_introLoader, &platform::ContentLoader::completed, this, [this] {
        platform::MovieClip *movie = _introLoader ? _introLoader->movie() : nullptr;
        if (!movie) {
            onIntroDone();
            return;
        }
        onResize();
        movie->addEventListenerOnce(QStringLiteral("complete"), [this](Event &) { onIntroDone(); });
        if (platform::objectAccess::hasOperation(movie, QStringLiteral("setData"))) {
            std::ostringstream xml;
            _xmlData->intro().rawXML().print(xml);
            platform::objectAccess::call(movie, QStringLiteral("setData"),
                                         {QString::fromStdString(xml.str())});
        }
    });
    connect(_introLoader, &platform::ContentLoader::failed, this, [this](const QString &message) {
        note(QStringLiteral("startIntro"), message);
        onIntroDone();
    });
    _introLoader->load(QStringLiteral("intro.swf"));
}

void Room::onIntroDone()
{
    // A movie that completes after Escape skipped it must not start the course again.
    if (_introDone)
        return;
    _introDone = true;
    removeIntro();
    if (_removed)
        return;
    const QStringList videos = _xmlData->settings().preloader()
        ? _xmlData->screensList().getNarratorVideos()
        : QStringList();
    if (videos.isEmpty())
        startMenu();
    else
        preloadNarratorVideos(videos);
}

void Room::removeIntro()
{
    if (!_introLoader)
        return;
    // The movie may be announcing its completion right now: stop it and let it go later.
    if (auto *movie = _introLoader->movie())
        movie->unloadAndStop();
    _introLoader->setVisible(false);
    _introLoader->setParentItem(nullptr);
    _introLoader->deleteLater();
    _introLoader = nullptr;
}

void Room::preloadNarratorVideos(const QStringList &paths)
{
    setPhase(Phase::Preloading);
    _narratorVideos = paths;
    _loadIndex = 0;
    showLoadingScreen(QStringLiteral("LOADING VIDEOS"),
                      QStringLiteral("1 / %1").arg(_narratorVideos.size()));
    _videoLoader = new platform::HttpLoader(this);
    // The data only has to reach the platform's cache; whatever the outcome, go on.
    connect(_videoLoader, &platform::HttpLoader::completed, this, [this] { preloadDone(); });
    connect(_videoLoader, &platform::HttpLoader::ioError, this, [this](const QString &message) {
        note(QStringLiteral("preloadNarratorVideos"),
             _narratorVideos.value(_loadIndex) + QStringLiteral(": ") + message);
        preloadDone();
    });
    connect(_videoLoader, &platform::HttpLoader::securityError, this,
            [this](const QString &) { preloadDone(); });
    connect(_videoLoader, &platform::HttpLoader::progress, this, [this] { watchPreload(); });
    preloadNext();
}

// A server that takes the request and never answers would keep the learner on the loading
// screen: a file that brings nothing new for a while is passed over.
void Room::watchPreload()
{
    auto &clock = platform::Clock::instance();
    if (_preloadWatch)
        clock.cancel(_preloadWatch);
    _preloadWatch = clock.singleShot(PRELOAD_TIMEOUT_MS, this, [this] {
        _preloadWatch = 0;
        if (_removed || !_videoLoader || !_videoLoader->isLoading())
            return;
        note(QStringLiteral("preloadNarratorVideos"),
             QStringLiteral("%1: nothing came in %2 s")
                 .arg(_narratorVideos.value(_loadIndex))
                 .arg(PRELOAD_TIMEOUT_MS / 1000));
        _videoLoader->cancel();
        preloadDone();
    });
}

void Room::preloadDone()
{
    if (_removed)
        return;
    ++_loadIndex;
    preloadNext();
}

// Fetches the file at _loadIndex. Files that cannot be fetched at all are passed over in this
// loop, not through the loader's signals, so that a course of many refused files cannot recurse
// until the stack runs out; the loading screen shows the file that is fetched.
void Room::preloadNext()
{
    const int count = int(_narratorVideos.size());
    for (; _loadIndex < count; ++_loadIndex) {
        const auto url = CourseFiles::current().resolve(_narratorVideos.at(_loadIndex));
        if (!url)
            continue;
        const QString counter = QStringLiteral("%1 / %2").arg(_loadIndex + 1).arg(count);
        if (_loadingScreen)
            _loadingScreen->preloader()->setProgress(double(_loadIndex) / count, counter);
        note(QStringLiteral("preloadNarratorVideos"), counter);
        _videoLoader->load(*url);
        watchPreload();
        return;
    }
    if (_preloadWatch)
        platform::Clock::instance().cancel(_preloadWatch);
    _preloadWatch = 0;
    removeLoadingScreen();
    startMenu();
}

void Room::startMenu()
{
    if (_removed)
        return;
    setPhase(Phase::Menu);
    if (auto *coordinator = background()) {
        coordinator->setMenuData({_xmlData, &_xmlData->menu()});
        coordinator->init();
    }
}

// ---- controls, resizing, keys ----

void Room::wireControls()
{
    if (auto *toggle = toggleNarrator()) {
        toggle->gotoAndStop(1);
        toggle->setHandCursor(true);
    }
    if (auto *home = part("HomeBtn"))
        home->setHandCursor(true);
    const auto onPress = [this](const char *name, std::function<void()> action) {
        if (auto *view = part(name)) {
            view->addEventListener(QString::fromLatin1(platform::MouseEvent::MOUSE_DOWN),
                                   [action](Event &) { action(); });
        }
    };
    onPress("HelpBtn", [this] { openCoursePage(QStringLiteral("docs/help.htm")); });
    onPress("PrintableDocumentsBtn",
            [this] { openCoursePage(QStringLiteral("docs/Printable_documents.htm")); });
    onPress("GlossaryBtn", [this] { openCoursePage(QStringLiteral("docs/glossary.htm")); });
    onPress("RefreshBtn", [this] {
        if (auto *navigator = screenNavigator())
            navigator->resetScreen();
    });
    onPress("HomeBtn", [this] { goHome(); });
    onPress("toggleNarrator", [this] { flipNarrator(); });
    if (auto *bar = qobject_cast<media::SeekBar *>(
            platform::View::findItem(this, QStringLiteral("videoScreen/seekBar"))))
        bar->setPlayer(videoPlayer());
    if (!_mediaControls) {
        _mediaControls
            = new MediaControls({narrator(), videoPlayer(), videoScreen(),
                                 child<media::Captions>(QStringLiteral("captions")),
                                 child<platform::MovieClip>(QStringLiteral("captionsBtn")),
                                 child<platform::MovieClip>(QStringLiteral("pauseNarrator")),
                                 part("voiceSign"), toggleNarrator()},
                                learner, this);
    }
}

void Room::openCoursePage(const QString &path)
{
    const auto url = CourseFiles::current().resolve(path);
    if (!url)
        return;
    note(QStringLiteral("openPage"), url->toString());
    if (openPage)
        openPage(*url);
}

void Room::goHome()
{
    _clickSound->play();
    auto &bridge = platform::PageBridge::instance();
    if (bridge.isAvailable()) {
        bridge.call(QString::fromLatin1(CLOSE_ROOM));
        return;
    }
    note(QString::fromLatin1(CLOSE_ROOM));
    if (dispatchEvent(Event(QString::fromLatin1(CLOSE_ROOM), true, true)))
        Q_EMIT closeRequested();
}

void Room::flipNarrator()
{
    auto *toggle = toggleNarrator();
    if (!toggle)
        return;
    toggle->gotoAndStop(toggle->currentFrame() == 1 ? 2 : 1);
    if (auto *navigator = screenNavigator())
        navigator->contentChangedHandler();
}

QRectF Room::sceneRect() const
{
    return mapRectToScene(QRectF(0, 0, DEFAULT_SCENE_WIDTH, DEFAULT_SCENE_HEIGHT));
}

void Room::onResize()
{
    // Docked controls stand beside the scene, outside the room's box.
    if (_touchLayout)
        _touchLayout->apply();
    setClip(!_touchLayout || !_touchLayout->isActive());
    if (auto *holder = introHolder()) {
        for (QQuickItem *content : holder->childItems()) {
            content->setWidth(DEFAULT_SCENE_WIDTH);
            content->setHeight(DEFAULT_SCENE_HEIGHT);
        }
    }
    if (auto *panel = moduleEnd(); panel && _stage) {
        // A room that its host scales has its scene for a surface.
        const QSizeF surface = hostScales ? QSizeF(DEFAULT_SCENE_WIDTH, DEFAULT_SCENE_HEIGHT)
                                          : QSizeF(_stage->stageWidth(), _stage->stageHeight());
        panel->setPlace(QPointF(surface.width() - panel->width() + 10,
                                surface.height() - panel->height() + 27));
    }
}

void Room::onKeyUp(int key)
{
    if (key == Qt::Key_Escape && _introLoader && _introLoader->content()) {
        note(QStringLiteral("skipIntro"));
        onIntroDone();
    }
}

// ---- offered to the other parts ----

void Room::setProgress(double percent)
{
    auto *bar = part("progress");
    if (!bar)
        return;
    if (auto *txt = bar->find<platform::TextField>(QStringLiteral("txt")))
        txt->setText(QString::number(percent) + QLatin1Char('%'));
    if (auto *p = bar->find(QStringLiteral("p")))
        p->setProperty("scaleX", percent / 100);
    bar->setVisible(true);
}

QString Room::progressText() const
{
    auto *bar = part("progress");
    auto *txt = bar ? bar->find<platform::TextField>(QStringLiteral("txt")) : nullptr;
    return txt && bar->isVisible() ? txt->text() : QString();
}

void Room::setSectionTitle(const QString &title)
{
    if (auto *banner = sectionTitle()) {
        banner->setVisible(true);
        banner->setTitle(title);
    }
    for (const char *name : {"RefreshBtn", "toggleNarrator", "HomeBtn"}) {
        if (auto *view = part(name))
            view->setVisible(true);
    }
}

void Room::onScreenIndexSet(int screenIndex)
{
    if (auto *coordinator = background())
        coordinator->onScreenIndexSet(screenIndex);
    showScreenCount();
    markMenu();
}

// The menu marks the main screens the learner has seen, and ticks those whose last step has
// been reached (the quiz is not ticked for being opened).
void Room::markMenu()
{
    ScreenNavigator *navigator = screenNavigator();
    Background *coordinator = background();
    menu::MainApplication *root = coordinator ? coordinator->menuRoot() : nullptr;
    if (!navigator || !root || !_xmlData)
        return;
    const int position = _xmlData->menu().getItemIndex(navigator->mainScreenID());
    // A main screen being entered is marked once its template is built.
    const course::ScreensList *list = navigator->screensList();
    if (position < 0 || !list
        || list->getScreenIndexByID(navigator->mainScreenID()) != navigator->mainScreenIndex())
        return;
    _visitedMenuPositions.insert(position);
    const auto [step, steps] = navigator->stepOfMainScreen();
    const Screen *screen = navigator->currentScreen();
    const bool quiz
        = screen && screen->describe().value(QStringLiteral("name")).toString() == u"QuizScreen";
    if (step == steps && !quiz)
        _doneMenuPositions.insert(position);
    root->markThumb(position, true, _doneMenuPositions.contains(position));
}

// "Screen n of m" beside the progress bar, and the step of a screen that has sub-screens.
void Room::showScreenCount()
{
    auto *bar = part("progress");
    auto *count = bar ? bar->find<platform::TextField>(QStringLiteral("count")) : nullptr;
    ScreenNavigator *navigator = screenNavigator();
    if (!count || !navigator)
        return;
    QString text;
    if (navigator->numMainScreens() > 0 && navigator->curMainScreenIndex() > 0)
        text = QStringLiteral("Screen %1 of %2")
                   .arg(navigator->curMainScreenIndex())
                   .arg(navigator->numMainScreens());
    if (const auto [step, steps] = navigator->stepOfMainScreen(); steps > 1)
        text += QStringLiteral(" \u00b7 Step %1 of %2").arg(step).arg(steps);
    count->setText(text);
}

QString Room::screenCountText() const
{
    auto *bar = part("progress");
    auto *count = bar ? bar->find<platform::TextField>(QStringLiteral("count")) : nullptr;
    return count && bar->isVisible() ? count->text() : QString();
}

void Room::print(const QStringList &values)
{
    if (!_printField) {
        _printField = new platform::TextField(this);
        _printField->setX(10);
        _printField->setY(10);
        _printField->setWidth(300);
        _printField->setHeight(100);
        _printField->setMultiline(true);
        _printField->setWordWrap(true);
        _printField->setColor(QColor(0xFF0000));
        _printField->setZ(1000);
    }
    QString line;
    for (const QString &value : values)
        line += value + QLatin1Char(' ');
    _printField->setText(_printField->text() + line + QLatin1Char('\n'));
}

// ---- host commands, pause and resume ----

void Room::suspend()
{
    if (auto *toggle = toggleNarrator(); toggle && toggle->currentFrame() == 1) {
        toggle->gotoAndStop(2);
        if (auto *navigator = screenNavigator())
            navigator->contentChangedHandler();
    }
    if (auto *navigator = screenNavigator())
        navigator->suspend();
}

void Room::resume()
{
    if (auto *navigator = screenNavigator())
        navigator->resume();
}

void Room::destroy()
{
    if (auto *navigator = screenNavigator())
        navigator->destroy();
}

void Room::pauseFromHost()
{
    note(QStringLiteral("pause"));
    SCORM::commit();
    // Nothing plays while the app is away: a narration that a screen shown a moment before was
    // about to start stays silent, and a screen video stops with its play button shown, for the
    // learner to go on when they are back.
    setPausedByHost(true);
    if (auto *video = videoPlayer(); video && video->isPlaying())
        video->pauseWithControls();
}

void Room::setPausedByHost(bool paused)
{
    _pausedByHost = paused;
    if (auto *voice = narrator())
        voice->setSuspended(paused);
}

void Room::resumeFromHost(const QString &newApiUrl, const QString &newLearner)
{
    note(QStringLiteral("resume"),
         newApiUrl.isEmpty() ? QString() : QStringLiteral("with a tracking address"));
    tracking::SCORMInterface *backend = SCORM::getInterface();
    // Another learner may have signed in while the room waited in the background.
    if (backend && !newLearner.isEmpty() && newLearner != learner) {
        learner = newLearner;
        backend->setLearner(newLearner);
    }
    // The server back-end takes a new address (and reloads by itself) when the shell's differs.
    const QString current = backend ? backend->apiUrl() : QString();
    const bool newAddress = !current.isEmpty() && !newApiUrl.isEmpty() && newApiUrl != current;
    if (_phase < Phase::Running) {
        // The start-up loads the tracking data and restores the position itself once the menu
        // is there; only a new session's address must not be lost.
        note(QStringLiteral("resume"), QStringLiteral("the course has not started yet"));
        setPausedByHost(false);
        if (newAddress)
            backend->setApiUrl(newApiUrl);
        return;
    }
    if (auto *voice = narrator())
        voice->pause();
    showLoadingScreen(QStringLiteral("REFRESHING USER DATA"), QStringLiteral("..."));
    if (!backend) {
        onTrackingReloaded(false);
        return;
    }
    // The back-end outlives the room: the listener goes with the room's removal.
    stopWaitingForTracking();
    _reloadBackend = backend;
    _reloadListener = backend->signalSet().loaded().addOnce([this](bool success) {
        _reloadBackend = nullptr;
        _reloadListener = 0;
        onTrackingReloaded(success);
    });
    if (newAddress) {
        note(QStringLiteral("reloadTracking"), QStringLiteral("new tracking address"));
        backend->setApiUrl(newApiUrl);
    } else {
        note(QStringLiteral("reloadTracking"), QStringLiteral("load"));
        SCORM::load();
    }
}

// Tracking cannot reach the room's views; its back-end says when the notice is wanted.
void Room::followOfflineData()
{
    stopFollowingOfflineData();
    _tracking = SCORM::getInterface();
    if (!_tracking)
        return;
    _offlineDataListener = _tracking->signalSet().offlineData().add([this](bool shown) {
        if (auto *notice = offlineDataAlert())
            notice->setVisible(shown);
    });
    if (auto *notice = offlineDataAlert())
        notice->setVisible(_tracking->isOfflineDataShown());
}

void Room::stopFollowingOfflineData()
{
    // The facade may have been given another back-end since (tests do); that one owes us nothing.
    if (_tracking && _tracking == SCORM::getInterface())
        _tracking->signalSet().offlineData().remove(_offlineDataListener);
    _tracking = nullptr;
    _offlineDataListener = 0;
}

void Room::stopWaitingForTracking()
{
    if (_reloadBackend && _reloadBackend == SCORM::getInterface())
        _reloadBackend->signalSet().loaded().remove(_reloadListener);
    _reloadBackend = nullptr;
    _reloadListener = 0;
}

void Room::onTrackingReloaded(bool success)
{
    if (_removed)
        return;
    removeLoadingScreen();
    // The room carries on (or restores): its media may play again.
    setPausedByHost(false);
    // An alert of an earlier reload that failed (behind the quit question, say) would tell
    // the learner the server cannot be reached when it has just answered.
    if (!success)
        media::Alerts::SCORMLoadError();
    else
        media::Alerts::withdrawSCORMLoadError();
    auto *navigator = screenNavigator();
    if (!navigator)
        return;
    const int storedMainId = tracking::screenNumber(SCORM::getNewLessonLocation());
    bool restore = storedMainId > 0
        ? storedMainId > tracking::screenNumber(navigator->currentMainScreenId())
        : SCORM::getLessonLocation() > navigator->screenIndex();
    // The stored position is this run's own: the learner went back on purpose and stays.
    if (restore && navigator->isStoredLocationKnown()) {
        note(QStringLiteral("resume"), QStringLiteral("nothing new is stored"));
        restore = false;
    }
    // A screen this course does not have (stored by another version of it) would send the
    // learner back to the first screen: the learner stays where they are.
    if (restore && navigator->storedPosition() < 0) {
        note(QStringLiteral("resume"),
             QStringLiteral("the stored position (%1, %2) is not in this course")
                 .arg(SCORM::getNewLessonLocation().value_or(QString()))
                 .arg(SCORM::getLessonLocation()));
        restore = false;
    }
    note(QStringLiteral("resume"),
         restore ? QStringLiteral("restore progress") : QStringLiteral("carry on"));
    if (restore)
        navigator->restoreProgress();
    else if (auto *voice = narrator())
        voice->resume();
}

// ---- loading screen, keep-alive dot, removal ----

void Room::showLoadingScreen(const QString &caption, const QString &progressText)
{
    removeLoadingScreen();
    note(QStringLiteral("showLoadingScreen"), caption);
    media::LoadingScreenConfig config;
    if (_xmlData) {
        const auto configured = _xmlData->intro().getLoadingScreenConfig();
        config = {configured.text1, configured.text2, configured.image1, configured.image2};
    }
    _loadingScreen = media::LoadingScreen::create(caption, config);
    if (!_loadingScreen)
        return;
    addChild(_loadingScreen);
    _loadingScreen->preloader()->setProgress(0, progressText);
}

void Room::removeLoadingScreen()
{
    if (_loadingScreen) {
        _loadingScreen->setParentItem(nullptr);
        _loadingScreen->deleteLater();
        _loadingScreen = nullptr;
    }
}

void Room::addKeepAliveDot()
{
    _pepper = new platform::EllipseShape(this);
    _pepper->setWidth(1);
    _pepper->setHeight(1);
    _pepper->setFillColor(QColor(0x444444));
    moveKeepAliveDot();
}

void Room::moveKeepAliveDot()
{
    if (!_pepper || !_stage)
        return;
    _pepper->setY(0);
    platform::Tween::to(_pepper, 60, {{QStringLiteral("y"), _stage->stageHeight()}},
                        QEasingCurve::Linear, 0, [this] { moveKeepAliveDot(); });
}

void Room::onRemovedFromStage()
{
    ErrorFilter::remove();
    removeEventListeners(QString::fromLatin1(common::MobileAppEvent::PAUSE));
    removeEventListeners(QString::fromLatin1(common::MobileAppEvent::RESUME));
    _stageListeners.clear();
    // The learner closed the course: what is recorded goes out, as on a pause.
    if (SCORM::getInterface())
        SCORM::commit();
    stopFollowingOfflineData();
    stopWaitingForTracking();
    // Nothing of the start-up goes on off the display, and late completions find nothing to do.
    _removed = true;
    removeIntro();
    if (_documentLoader)
        _documentLoader->cancel();
    if (_videoLoader)
        _videoLoader->cancel();
    if (_preloadWatch)
        platform::Clock::instance().cancel(_preloadWatch);
    _preloadWatch = 0;
    removeLoadingScreen();
    if (_pepper)
        platform::Tween::kill(_pepper);
    _stage = nullptr;
    if (media::Alert::layer() == this)
        media::Alert::setLayer(nullptr);
    _xmlData.reset();
    setAbsoluteCoursePath(QString());
}

} // namespace room
