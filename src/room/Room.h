#pragma once

#include "media/LoadingScreen.h"
#include "platform/Clock.h"
#include "platform/Stage.h"
#include "platform/Subscriptions.h"
#include "platform/View.h"
#include "room/RoomContext.h"
#include "widgets/ModuleEndPanel.h"

#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QUrl>

#include <functional>
#include <memory>

namespace common {
class ClickSound;
class ScreenEvent;
} // namespace common

namespace course {
class XMLData;
}

namespace media {
class BackgroundImages;
class Narrator;
class VideoPlayer;
} // namespace media

namespace platform {
class ContentLoader;
class EllipseShape;
class HttpLoader;
class MovieClip;
class Stage;
class TextField;
} // namespace platform

namespace tracking {
class SCORMInterface;
}

namespace room {

class Background;
class MediaControls;
class SceneZoom;
class TouchLayout;
class ScreenNavigator;
class SectionTitle;
class VariablesView;

// The course player's top view. It owns the scene and the fixed controls around the screens,
// and runs the start-up: tracking, course document, intro, narrator preloading, menu. From there
// the menu coordinator and the navigator take over; the room wires them to itself (it is their
// RoomContext, and it follows the navigator's signals).
class Room : public platform::View, public RoomContext
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr int DEFAULT_SCENE_WIDTH = platform::Stage::DEFAULT_WIDTH;
    static constexpr int DEFAULT_SCENE_HEIGHT = platform::Stage::DEFAULT_HEIGHT;
    // A presenter video being preloaded that brings nothing new this long is passed over.
    static constexpr qint64 PRELOAD_TIMEOUT_MS = 20000;
    static constexpr auto XML_PATH = "xml/information.xml";
    static constexpr auto CLOSE_ROOM = "closeRoom";

    // Where the start-up stands (the drive mode's `phase`).
    enum class Phase { Waiting, Loading, Intro, Preloading, Menu, Running };

    explicit Room(QQuickItem *parent = nullptr);
    ~Room() override;

    // The room's layout, ready to be given its host settings and added to the stage.
    static Room *create();

    int sceneWidth = DEFAULT_SCENE_WIDTH;
    int sceneHeight = DEFAULT_SCENE_HEIGHT;

    // Host settings, given before the room goes on the stage.
    QString apiUrl; // the load parameter "apiUrl"
    // The load parameter "learner": the host's key of the learner signed in (opaque, any text;
    // empty when the host names nobody). Values the server has not received wait under it.
    QString learner;
    QString reloadToId; // the screen to open when no progress is stored
    // The host scales and places the room in a layout of its own (the app): the room leaves the
    // display surface's scale mode as the host set it and lays its parts out in its scene.
    bool hostScales = false;
    std::function<void(common::ScreenEvent &)> screenSelectionEventHandler;
    void setCoursePath(const QString &path) { _coursePath = path; }
    // How help pages open; the desktop's browser unless the host says otherwise.
    std::function<void(const QUrl &)> openPage;

    // The values of this room's run (RoomContext). The course path is "" or a folder path
    // ending in "/"; CourseFiles keeps it too and puts it in front of every course file path it
    // resolves.
    std::shared_ptr<const course::XMLData> xmlData() const override { return _xmlData; }
    QString absoluteCoursePath() const override { return _absoluteCoursePath; }
    QString courseName() const override { return _courseName; }
    bool insideTessel() const override { return _insideTessel; }
    bool showSecondMenu() const override { return _showSecondMenu; }

    // What the navigator's signals show.
    void setProgress(double percent);
    void setSectionTitle(const QString &title);
    void onScreenIndexSet(int screenIndex);
    // The "Screen n of m" text beside the progress bar (with the step, on a stepping screen);
    // "" while the bar is hidden.
    QString screenCountText() const;
    void print(const QStringList &values) override;

    // Host commands.
    void suspend();
    void resume();
    void destroy();
    // The shell's "pause" and "resume" (with the current tracking address and learner, each may
    // be empty).
    void pauseFromHost();
    void resumeFromHost(const QString &newApiUrl, const QString &newLearner = {});
    bool pausedByHost() const override { return _pausedByHost; }

    Phase phase() const { return _phase; }
    static QString phaseName(Phase phase);
    // Whether a fetch of the room is under way (the drive mode waits for it): course files the
    // room fetches itself (its document, the presenter videos it preloads, the intro), or media
    // starting and files coming through the launcher page, which end by time-outs of their own.
    bool isFetching() const { return isFetchingFiles() || isMediaBusy(); }
    bool isFetchingFiles() const;
    bool isMediaBusy() const;

    // The room's click sound (buttons, jumps, the template's next).
    void playClickSound() override;

    ScreenNavigator *screenNavigator() const override;
    media::BackgroundImages *backgroundImages() const override;
    platform::View *videoScreen() const override;
    Background *background() const;
    media::Narrator *narrator() const override;
    // The screen video's player, inside videoScreen().
    media::VideoPlayer *videoPlayer() const override;
    SectionTitle *sectionTitle() const;
    platform::MovieClip *toggleNarrator() const override;
    media::LoadingScreen *loadingScreen() const { return _loadingScreen; }
    platform::View *introHolder() const;
    widgets::ModuleEndPanel *moduleEnd() const override;
    // The notice that tracked values wait for a server that could not be reached.
    platform::View *offlineDataAlert() const;
    QString progressText() const;
    // Narration pause, the voice-only sign and the captions.
    MediaControls *mediaControls() const { return _mediaControls; }
    // The controls' layout for a finger; null off phones and tablets.
    TouchLayout *touchLayout() const { return _touchLayout; }
    // The scene's zoom on a phone; null elsewhere.
    SceneZoom *sceneZoom() const { return _sceneZoom; }
    // Where the scene is shown, in window units.
    QRectF sceneRect() const;

Q_SIGNALS:
    void phaseChanged();
    // The learner pressed Home and the host takes the room away.
    void closeRequested();

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    void onLoadComplete();
    void wireParts();
    void unwireParts();
    void applyCoursePath();
    void setAbsoluteCoursePath(const QString &path);
    void loadCourseDocument();
    void onCourseDocument(const QByteArray &bytes);
    void courseFileFailed(const QString &text);
    void onCourseDocumentReady();
    void startIntro();
    void onIntroDone();
    void removeIntro();
    void preloadNarratorVideos(const QStringList &paths);
    void preloadNext();
    void preloadDone();
    void watchPreload();
    void startMenu();
    void onResize();
    void showScreenCount();
    void markMenu();
    void onKeyUp(int key);
    void wireControls();
    void openCoursePage(const QString &path);
    void goHome();
    void flipNarrator();
    void showLoadingScreen(const QString &caption, const QString &progressText);
    void removeLoadingScreen();
    void addKeepAliveDot();
    void moveKeepAliveDot();
    void setPhase(Phase phase);
    void onTrackingReloaded(bool success);
    void setPausedByHost(bool paused);
    void followOfflineData();
    void stopFollowingOfflineData();
    void stopWaitingForTracking();
    platform::View *part(const char *name) const;

    Phase _phase = Phase::Waiting;
    bool _pausedByHost = false;
    QString _coursePath;
    QPointer<platform::Stage> _stage;
    std::shared_ptr<course::XMLData> _xmlData;
    QString _absoluteCoursePath;
    QString _courseName;
    bool _insideTessel = false;
    bool _showSecondMenu = false;
    bool _started = false;
    bool _introDone = false;
    bool _removed = false;

    platform::HttpLoader *_documentLoader = nullptr;
    platform::HttpLoader *_videoLoader = nullptr;
    platform::Clock::TimerId _preloadWatch = 0;
    QStringList _narratorVideos;
    int _loadIndex = 0;
    QPointer<media::LoadingScreen> _loadingScreen;
    QPointer<platform::ContentLoader> _introLoader;
    QPointer<platform::EllipseShape> _pepper;
    QPointer<platform::TextField> _printField;
    std::unique_ptr<common::ClickSound> _clickSound;
    MediaControls *_mediaControls = nullptr; // a child of the room
    TouchLayout *_touchLayout = nullptr; // a child of the room
    QSet<int> _visitedMenuPositions;
    QSet<int> _doneMenuPositions;
    SceneZoom *_sceneZoom = nullptr; // over the room, in its window; a child of it

    platform::Subscriptions _stageListeners;
    // The tracking back-end whose offline-data signal the room follows, and its listener.
    tracking::SCORMInterface *_tracking = nullptr;
    quint64 _offlineDataListener = 0;
    // The back-end whose reload after a resume the room waits for, and its listener.
    tracking::SCORMInterface *_reloadBackend = nullptr;
    quint64 _reloadListener = 0;
};

} // namespace room
