#include "shell/RoomHost.h"
#include "shell/App.h"
#include "shell/Log.h"
#include "shell/LoginState.h"
#include "shell/State.h"

#include "common/events/MobileAppEvent.h"
#include "platform/CourseFiles.h"
#include "platform/Log.h"
#include "platform/TextField.h"
#include "platform/View.h"
#include "room/Room.h"
#include "room/SceneZoom.h"
#include "room/TouchLayout.h"
#include "tracking/SCORM.h"
#include "tracking/Variables.h"

#include <QFileInfo>

#include <utility>

namespace shell {

namespace {

void log(const QString &operation, const QString &detail = {})
{
    platform::logDebug(lcShell(), QStringLiteral("App"), operation, detail);
}

bool isRoomView(const QString &view)
{
    return view == QLatin1String(State::ROOM_VIEW) || view == QLatin1String(State::QUIT_ROOM_VIEW);
}

} // namespace

RoomHost::Placement RoomHost::place(const QSizeF &screen, const QSizeF &stage)
{
    Placement placement;
    if (screen.isEmpty() || stage.isEmpty())
        return placement;
    const double screenW = screen.width();
    const double screenH = screen.height();
    const double stageW = stage.width();
    const double stageH = stage.height();
    const double app = std::min(screenW / stageW, screenH / stageH);
    const double room = std::min(screenW / app / App::ROOM_WIDTH, screenH / app / App::ROOM_HEIGHT);
    const double availW = stageW >= screenW ? screenW : stageW * app;
    const double availH = stageH >= screenH ? screenH : stageH * app;
    placement.appScale = app;
    placement.roomScale = room;
    placement.x = (availW - App::ROOM_WIDTH * room * app) / 2 / app;
    placement.y = (availH - App::ROOM_HEIGHT * room * app) / 2 / app;
    return placement;
}

RoomHost::RoomHost(State &state, platform::View *parking, QObject *parent)
    : QObject(parent)
    , _state(state)
    , _parking(parking)
{
    _loginListener = _state.login().signalSet().loginComplete().add(
        [this](bool success) { onLoginComplete(success); });
}

RoomHost::~RoomHost()
{
    close();
    _state.login().signalSet().loginComplete().remove(_loginListener);
}

void RoomHost::close()
{
    // As the learner leaves the course: it commits.
    stopFollowingTracking();
    if (!_room)
        return;
    if (_open)
        pause();
    _room->setParentItem(nullptr);
    delete _room;
}

QString RoomHost::learnerKey() const
{
    return _state.login().email();
}

QString RoomHost::startApiUrl() const
{
    const int status = _state.login().status();
    if (status != LoginState::VERIFIED && status != LoginState::UNVERIFIED)
        return {};
    return App::getScormUrl();
}

void RoomHost::beforeViewChange()
{
    // The old layout is about to go: the room stays on the display, out of sight, meanwhile.
    if (_room && _parking && _room->parentItem() != _parking)
        _room->setParentItem(_parking);
    _holder = nullptr;
    _layout = nullptr;
}

void RoomHost::onViewShown(const QString &view, platform::View *layout)
{
    _layout = layout;
    if (!isRoomView(view)) {
        // Every other view pauses a loaded room, also one that was paused already.
        _open = false;
        pause();
        return;
    }
    _open = true;
    // A room made for a learner is theirs: somebody else signed in (or nobody) gets a room of
    // their own, not the other's screens, answers and tracking address.
    if (_room && !_room->learner.isEmpty() && _room->learner != learnerKey())
        unload();
    if (!_room && _failure.isEmpty()) {
        load();
        hostIn(layout);
        followTracking();
        if (_room)
            Q_EMIT roomLoaded();
        return;
    }
    hostIn(layout);
    if (_room && _active)
        resume();
}

void RoomHost::allowZoom(bool allowed)
{
    // Behind the quit question, and while paused, the scene does not zoom.
    if (room::SceneZoom *zoom = _room ? _room->sceneZoom() : nullptr)
        zoom->setAllowed(allowed && _open && _active && _layout
                         && _layout->objectName() == QLatin1String(State::ROOM_VIEW));
}

void RoomHost::hostIn(platform::View *layout)
{
    _holder = layout ? layout->find<platform::View>(QStringLiteral("roomHolder")) : nullptr;
    if (!_failure.isEmpty() && layout) {
        // The view says what went wrong; its controls still lead away.
        if (auto *message = layout->find<platform::TextField>(QStringLiteral("roomError")))
            message->setText(_failure);
        if (QQuickItem *card = layout->find(QStringLiteral("roomFailed")))
            card->setVisible(true);
    }
    if (!_room || !_holder)
        return;
    _room->setParentItem(_holder);
    _room->setVisible(_active);
    applyPlacement();
    allowZoom(true);
}

void RoomHost::load()
{
    const QFileInfo folder(_courseFolder);
    if (_courseFolder.isEmpty() || !folder.isDir()
        || !QFileInfo(folder.absoluteFilePath() + QStringLiteral("/xml/information.xml"))
                .isFile()) {
        _failure = QStringLiteral("The course cannot be opened: it is not installed with the app.");
        log(QStringLiteral("loadRoom"),
            QStringLiteral("no course in ") + (_courseFolder.isEmpty() ? "(none)" : _courseFolder));
        return;
    }
    room::Room *made = room::Room::create();
    if (!made) {
        _failure = QStringLiteral("The course cannot be opened: the course player did not start.");
        log(QStringLiteral("loadRoom"), QStringLiteral("the room's layout could not be made"));
        return;
    }
    platform::CourseFiles::setCurrent(platform::CourseFiles(folder.absoluteFilePath()));
    made->setParent(this);
    made->apiUrl = startApiUrl();
    made->learner = made->apiUrl.isEmpty() ? QString() : learnerKey();
    made->hostScales = true;
    made->openPage = [](const QUrl &url) {
        App::openUrl(url);
    };
    made->setVisible(false);
    _room = made;
    log(QStringLiteral("loadRoom"),
        made->apiUrl.isEmpty() ? QStringLiteral("without a tracking address")
                               : QStringLiteral("with the tracking address"));
}

void RoomHost::unload()
{
    log(QStringLiteral("unloadRoom"), QStringLiteral("another learner"));
    stopFollowingTracking();
    _renewing = false;
    // Off the display it commits what it holds (kept for its learner when it cannot be sent).
    _room->setParentItem(nullptr);
    delete _room;
    tracking::SCORM::reset();
    tracking::Variables::reset();
}

void RoomHost::pause()
{
    if (!_room)
        return;
    log(QStringLiteral("pauseRoom"));
    common::MobileAppEvent event(QString::fromLatin1(common::MobileAppEvent::PAUSE));
    _room->dispatchEvent(event);
    _room->setVisible(false);
    allowZoom(false);
}

void RoomHost::resume()
{
    if (!_room)
        return;
    log(QStringLiteral("resumeRoom"));
    common::MobileAppEvent event(QString::fromLatin1(common::MobileAppEvent::RESUME),
                                 App::getScormUrl(), learnerKey());
    _room->dispatchEvent(event);
    _room->setVisible(true);
    followTracking();
    allowZoom(true);
}

void RoomHost::setActive(bool active)
{
    if (active == _active)
        return;
    _active = active;
    if (!_room || !_open)
        return;
    if (active)
        resume();
    else
        pause();
}

void RoomHost::onLoginStatus()
{
    // A fresh session while the course is open: the room gets its address.
    if (_room && _open && _active && _state.login().status() == LoginState::VERIFIED)
        resume();
}

void RoomHost::followTracking()
{
    tracking::SCORMInterface *backend = _room ? tracking::SCORM::getInterface() : nullptr;
    if (backend == _tracking)
        return;
    stopFollowingTracking();
    _tracking = backend;
    if (!backend)
        return;
    _sessionListener = backend->signalSet().sessionRefused().add(
        [this](bool refused) { onSessionRefused(refused); });
    if (backend->isSessionRefused())
        onSessionRefused(true);
}

void RoomHost::stopFollowingTracking()
{
    // The facade may have been given another back-end since; that one owes us nothing.
    if (_tracking && _tracking == tracking::SCORM::getInterface())
        _tracking->signalSet().sessionRefused().remove(_sessionListener);
    _tracking = nullptr;
    _sessionListener = 0;
}

void RoomHost::onSessionRefused(bool refused)
{
    // Answered again: a later refusal (the new session expired too) signs in again.
    if (!refused) {
        _renewing = false;
        return;
    }
    if (_renewing || !_room || !_tracking)
        return;
    LoginState &login = _state.login();
    if (login.email().isEmpty() || _room->learner != learnerKey())
        return;
    // A newer session than the room's is there already (the course list signed in again while
    // the course was away): the room gets it at its next resume, at once when it is in sight.
    const QString current = startApiUrl();
    if (!current.isEmpty() && current != _tracking->apiUrl()) {
        log(QStringLiteral("renewSession"), QStringLiteral("a newer session is there"));
        if (_open && _active)
            resume();
        return;
    }
    log(QStringLiteral("renewSession"),
        QStringLiteral("the server refused the course's session: signing in again"));
    _renewing = true;
    login.verify();
}

void RoomHost::onLoginComplete(bool success)
{
    // A refused login (the password was changed) brings the login view, and the values wait
    // for the learner's next login; so do they when the server could not be reached.
    if (!std::exchange(_renewing, false) || !success
        || _state.login().status() != LoginState::VERIFIED)
        return;
    // Out of sight, the room's next resume carries the fresh address; a new VERIFIED status
    // has resumed it already.
    if (!_room || !_open || !_active || _room->learner != learnerKey()
        || (_tracking && _tracking->apiUrl() == App::getScormUrl()))
        return;
    log(QStringLiteral("renewSession"), QStringLiteral("signed in again"));
    resume();
}

void RoomHost::fit(const QSizeF &screen, const QSizeF &stage)
{
    _screen = screen;
    _stage = stage;
    applyPlacement();
}

void RoomHost::applyPlacement()
{
    _placement = place(_screen, _stage);
    if (!_room)
        return;
    _room->setTransformOrigin(QQuickItem::TopLeft);
    _room->setScale(_placement.roomScale);
    _room->setPosition(QPointF(_placement.x, _placement.y));
    // On a phone, where the room's controls would be too small for a finger, the room docks
    // them beside or below its scene in the view's box, the close control with them.
    if (room::TouchLayout *touch = _room->touchLayout()) {
        QQuickItem *close = _layout ? _layout->find(QStringLiteral("close")) : nullptr;
        const QRectF area = _holder && _room->parentItem() == _holder
            ? _holder->mapRectToScene(QRectF(QPointF(), _holder->size()))
            : QRectF();
        touch->setHostArea(area, close ? QList<QQuickItem *> {close} : QList<QQuickItem *> {});
        if (touch->isActive())
            return;
    }
    keepControlsClear();
}

bool RoomHost::isDocked() const
{
    return _room && _room->touchLayout() && _room->touchLayout()->isActive();
}

void RoomHost::keepControlsClear()
{
    // The view's close control stays at the screen's top right, unless the room's own top bar
    // (its Home button) lies there: then it goes just below the bar.
    QQuickItem *close = _layout ? _layout->find(QStringLiteral("close")) : nullptr;
    if (!close || !_room)
        return;
    const double scale = _placement.roomScale;
    const QRectF bar(_placement.x, _placement.y, App::ROOM_WIDTH * scale, TOP_BAR_HEIGHT * scale);
    close->setX(_layout->width() - close->width() - CONTROL_MARGIN);
    const QRectF corner(close->x(), CONTROL_MARGIN, close->width(), close->height());
    close->setY(bar.intersects(corner) ? bar.bottom() + CONTROL_MARGIN : CONTROL_MARGIN);
}

} // namespace shell
