/*
 * Turns State's signals into what stands on the stage. The configuration is handed to State, its
 * load signal leads to the first view name, and each change of view name replaces the layout under
 * one root item. The room host outlives those replacements and is told before and after each,
 * while the logout question comes and goes on its own signals. The static address builders read
 * the same State through a static pointer, so they need a living App.
 */
#include "shell/App.h"
#include "shell/Addresses.h"
#include "shell/ConfigFile.h"
#include "shell/CoursesRequest.h"
#include "shell/Log.h"
#include "shell/LoginState.h"
#include "shell/ReachabilityMonitor.h"
#include "shell/RoomHost.h"

#include "common/ClickSound.h"
#include "platform/Layouts.h"
#include "platform/Log.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/View.h"
#include "room/Room.h"
#include "tracking/SCORM.h"
#include "tracking/SCORMInterface.h"

#include "BuildSettings.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QQuickWindow>

namespace shell {

namespace {

// A function-local static, so that the static appFolder() can be answered without an App at hand;
// it is empty until the constructor fills it.
QString &appFolderSlot()
{
    static QString folder;
    return folder;
}

// A name missing from the table gives an empty string, which onChangeView() takes as leave the
// display as it is.
QString layoutOf(const QString &view)
{
    static const QHash<QString, QString> layouts = {
        {QString::fromLatin1(State::WELCOME_VIEW), QStringLiteral("shell/WelcomeView")},
        {QString::fromLatin1(State::LOGIN_VIEW), QStringLiteral("shell/LoginView")},
        {QString::fromLatin1(State::LAUNCH_VIEW), QStringLiteral("shell/LaunchView")},
        {QString::fromLatin1(State::COURSES_VIEW), QStringLiteral("shell/CoursesView")},
        {QString::fromLatin1(State::ROOM_VIEW), QStringLiteral("shell/RoomView")},
        {QString::fromLatin1(State::QUIT_ROOM_VIEW), QStringLiteral("shell/RoomQuitView")},
    };
    return layouts.value(view);
}

void log(const QString &operation, const QString &detail)
{
    platform::logDebug(lcShell(), QStringLiteral("App"), operation, detail);
}

} // namespace

// The order matters: State exists before anything that refers to it, and the room host before the
// first fit(), which uses it unchecked.
App::App(platform::Stage *stage, const QString &configPath, QObject *parent)
    : QObject(parent)
    , _stage(stage)
    , _configPath(configPath)
    , _state(std::make_unique<State>())
{
    state = _state.get();
    appFolderSlot() = ConfigFile::appFolder(configPath);
    _monitor = new ReachabilityMonitor(QUrl(State::defaultHost() + u'/'), this);
    connect(_monitor, &ReachabilityMonitor::status, this,
            [this] { _state->setConnectionStatus(_monitor->available()); });

    _root = new platform::View;
    _root->setObjectName(QStringLiteral("app"));
    _root->setParent(this);
    stage->addChild(_root);
    // Where the course player waits, on the display but out of sight, while views change.
    auto *parking = new platform::View;
    parking->setObjectName(QStringLiteral("parking"));
    parking->setParent(this);
    parking->setVisible(false);
    _root->addChild(parking);
    _roomHost = std::make_unique<RoomHost>(*_state, parking);
    // Root, view and overlay take the stage's size. The room host gets the window's own size as
    // well, since the two can differ; without a window yet, the stage's size stands in for it.
    const auto fit = [this] {
        if (_root)
            _root->setSize(QSizeF(_stage->stageWidth(), _stage->stageHeight()));
        if (_view)
            _view->setSize(_root->size());
        if (_logoutOverlay)
            _logoutOverlay->setSize(_root->size());
        const QSizeF screen = _stage->window()
            ? QSizeF(_stage->window()->size())
            : QSizeF(_stage->stageWidth(), _stage->stageHeight());
        _roomHost->fit(screen, QSizeF(_stage->stageWidth(), _stage->stageHeight()));
    };
    connect(stage, &QQuickItem::widthChanged, this, fit);
    connect(stage, &QQuickItem::heightChanged, this, fit);
    // The size signals report later changes only, so the size at start has to be applied by hand.
    fit();
    _root->addEventListener(QStringLiteral("closeRoom"),
                            [this](platform::Event &) { onCloseRoom(); });

    auto &signals_ = _state->signalSet();
    signals_.load().addOnce([this] { onLoad(); });
    signals_.changeView().add([this] { onChangeView(); });
    auto &login = _state->login().signalSet();
    login.logout().add([this] { showLogoutQuestion(); });
    login.confirmLogout().add([this](bool) { removeLogoutQuestion(); });
    login.changeStatus().add([this] { _roomHost->onLoginStatus(); });
}

// The views are deleted here rather than left to QObject's child cleanup, which would run after
// the members, State among them, are gone.
App::~App()
{
    // The course player goes first, while it is still on the display: it commits as it leaves.
    _roomHost.reset();
    delete _view;
    delete _logoutOverlay;
    delete _root;
    // Cleared only while it still points to this App's State, so that another App's pointer is
    // left alone.
    if (state == _state.get())
        state = nullptr;
}

void App::start()
{
    QByteArray bytes;
    QString error;
    // An unreadable file ends the start here, with the monitor not started. One that reads but is
    // refused shows its error and still goes on to updateMonitor().
    if (!ConfigFile::read(_configPath, &bytes, &error)) {
        showError(error);
        return;
    }
    error = _state->onXMLComplete(bytes);
    if (!error.isEmpty())
        showError(error);
    updateMonitor();
}

void App::showError(const QString &fault)
{
    // A path starting with ":" lies in Qt's resources and would mean nothing to a reader, so a
    // readable name replaces it in the message.
    const QString file
        = _configPath.startsWith(u':') ? QStringLiteral("the app's xml/ios.xml") : _configPath;
    _configError = file + QStringLiteral(": ") + fault;
    log(QStringLiteral("onXMLComplete"), _configError);
    qCWarning(lcShell).noquote() << "App: the app configuration cannot be used:" << _configError;
    showLayout(QStringLiteral("shell/ErrorView"));
    // The view is null when the error layout could not be made; the fault then remains in
    // configError() and the log.
    if (_view) {
        if (auto *message = _view->find<platform::TextField>(QStringLiteral("message")))
            message->setText(_configError);
    }
}

void App::onLoad()
{
    _loaded = true;
    LoginState &login = _state->login();
    // Has to come before email() is asked, as the choice below rests on the login restored for
    // this course: a stored email leads to the launch view, otherwise a public configuration to
    // the welcome view and any other to the login view.
    login.onLoad(_state->courseId());
    if (!login.email().isEmpty())
        _state->setView(QString::fromLatin1(State::LAUNCH_VIEW));
    else
        _state->setView(
            QString::fromLatin1(_state->isPublic() ? State::WELCOME_VIEW : State::LOGIN_VIEW));
}

void App::onChangeView()
{
    const QString layout = layoutOf(_state->view());
    if (layout.isEmpty())
        return;
    const QString view = _state->view();
    // Called while the old layout is still up; onViewShown() follows once the new one has been
    // tried, and receives null if it could not be made.
    _roomHost->beforeViewChange();
    showLayout(layout);
    _roomHost->onViewShown(view, _view);
    // The course title goes into the title text of every view but the room's.
    if (_view && view != u"room" && view != u"room_quit") {
        if (QQuickItem *title = platform::View::findItem(_view, QStringLiteral("title_text")))
            title->setProperty("text", _state->courseTitle());
    }
}

void App::showLayout(const QString &layout)
{
    if (_view) {
        // Its controls leave the display (and drop their subscriptions) before it goes.
        _view->setParentItem(nullptr);
        // Deletion waits for the event loop because the change of view may have been started by a
        // control of this very view, whose handler is still running.
        _view->deleteLater();
        _view = nullptr;
    }
    // On failure the old view is already gone: the root stays without a view and viewShown is not
    // emitted.
    _view = platform::Layouts::create<platform::View>(layout);
    if (!_view) {
        log(QStringLiteral("showLayout"), QStringLiteral("no layout ") + layout);
        return;
    }
    _view->setParent(this);
    _view->setSize(_root->size());
    // Index 0 puts the view beneath the parking item and an open logout question, which therefore
    // stays on top across a change of view.
    _root->addChildAt(_view, 0);
    Q_EMIT viewShown();
}

void App::showLogoutQuestion()
{
    // A second request while the question is open changes nothing.
    if (_logoutOverlay)
        return;
    _logoutOverlay
        = platform::Layouts::create<platform::View>(QStringLiteral("shell/LogoutOverlay"));
    if (!_logoutOverlay)
        return;
    _logoutOverlay->setParent(this);
    _logoutOverlay->setSize(_root->size());
    _root->addChild(_logoutOverlay);
}

// Either answer ends here, since the signal's flag is ignored; what the answer means for the login
// is not decided in this class.
void App::removeLogoutQuestion()
{
    if (!_logoutOverlay)
        return;
    _logoutOverlay->setParentItem(nullptr);
    _logoutOverlay->deleteLater();
    _logoutOverlay = nullptr;
}

// Without a session there is no course list to return to, so the welcome view is shown instead.
void App::onCloseRoom()
{
    _state->setView(QString::fromLatin1(
        _state->login().sessionId().isEmpty() ? State::WELCOME_VIEW : State::COURSES_VIEW));
}

// Since _active begins as true, a first report of "active" is dropped as no change; the monitor's
// first start comes from start().
void App::setActive(bool active)
{
    if (active == _active)
        return;
    _active = active;
    log(QStringLiteral("setActive"),
        active ? QStringLiteral("activated") : QStringLiteral("deactivated"));
    updateMonitor();
    _roomHost->setActive(active);
}

void App::followApplicationState()
{
    // Qt's inactive, hidden and suspended states all count as not active.
    connect(
        qGuiApp, &QGuiApplication::applicationStateChanged, this,
        [this](Qt::ApplicationState appState) { setActive(appState == Qt::ApplicationActive); });
}

void App::updateMonitor()
{
    if (_active)
        _monitor->start();
    else
        _monitor->stop();
}

bool App::isBusy() const
{
    if (_state->login().inProgress() || _state->login().isBusy() || _monitor->isProbing()
        || _state->coursesRequest().isLoading())
        return true;
    // The tracking interface is asked for only while a room exists; without a room, or with one
    // that has no interface, no exchange can count as busy.
    const room::Room *room = _roomHost->room();
    const tracking::SCORMInterface *tracking = room ? tracking::SCORM::getInterface() : nullptr;
    return room && (room->isFetching() || (tracking && tracking->isExchanging()));
}

QString App::getProjectUrl(const QString &path, const QString &baseUrl, const QString &sessionId)
{
    return Addresses::projectUrl(path, baseUrl, sessionId);
}

// Reads the static State without a check, as do the builders below: call them only between App's
// construction and destruction.
QString App::getProjectUrl(const QString &path)
{
    return Addresses::projectUrl(path, state->projectUrl());
}

QString App::getSessionUrl(const QString &path)
{
    return getSessionUrl(path, state->projectUrl());
}

QString App::getSessionUrl(const QString &path, const QString &baseUrl)
{
    return Addresses::projectUrl(path, baseUrl, state->login().sessionId());
}

QString App::getApiUrl(const QString &endPoint)
{
    return getSessionUrl(endPoint, state->apiUrl());
}

QString App::getLoginUrl()
{
    return Addresses::loginUrl(state->projectUrl());
}

QString App::getScormUrl()
{
    // For course "12" the path is "scorm/12", put after the API address and followed by the
    // session id if there is one.
    return getApiUrl(QStringLiteral("scorm/") + state->courseId());
}

void App::openUrl(const QUrl &url)
{
    // The query is left out of the log because it can carry the session id.
    log(QStringLiteral("openUrl"), url.scheme() + QStringLiteral(":") + url.path());
    QDesktopServices::openUrl(url);
}

void App::playClick()
{
    // Made at the first click and kept for the rest of the run, so later clicks reuse it.
    static common::ClickSound *sound = new common::ClickSound;
    sound->play();
}

QString App::appFolder()
{
    return appFolderSlot();
}

QString App::supportMailbox()
{
    return QString::fromUtf8(build::SUPPORT_MAILBOX);
}

QString App::website()
{
    return QString::fromUtf8(build::WEBSITE);
}

} // namespace shell
