#pragma once

#include "shell/State.h"

#include "platform/View.h"
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace common {
class ClickSound;
}

namespace platform {
class Stage;
class View;
} // namespace platform

namespace shell {

class ReachabilityMonitor;
class RoomHost;

// The app: it makes the one State, reads the app configuration, restores the login, watches
// the default server's reachability while the app is active, and shows the view State names,
// each from its own authored layout, with the logout question above everything when asked.
class App : public QObject
{
    Q_OBJECT
public:
    static constexpr auto SESSION_NAME = "PHPSESSID";
    static constexpr int ROOM_WIDTH = 1070;
    static constexpr int ROOM_HEIGHT = 650;

    // The one State of the run.
    static inline State *state = nullptr;

    // configPath: the app configuration (the app's own unless given for a trial).
    App(platform::Stage *stage, const QString &configPath, QObject *parent = nullptr);
    ~App() override;

    // Reads the configuration and shows the first view (or the error view).
    void start();

    // Address builders over the state's project URL and stored session.
    static QString getProjectUrl(const QString &path, const QString &baseUrl,
                                 const QString &sessionId = {});
    static QString getProjectUrl(const QString &path);
    static QString getSessionUrl(const QString &path);
    static QString getSessionUrl(const QString &path, const QString &baseUrl);
    static QString getApiUrl(const QString &endPoint);
    static QString getLoginUrl();
    static QString getScormUrl();

    // The outside world: the browser or the mail program (recorded instead in drive mode).
    static void openUrl(const QUrl &url);
    static void playClick();
    // The folder of the app's files (its logos); empty: the app's resources.
    static QString appFolder();
    static QString supportMailbox();
    static QString website();

    // The app went to the background (false) or came back (true).
    void setActive(bool active);
    bool isActive() const { return _active; }
    // Follow the system's application state (not in drive mode).
    void followApplicationState();

    ReachabilityMonitor *monitor() const { return _monitor; }
    RoomHost &roomHost() const { return *_roomHost; }
    platform::View *root() const { return _root; }
    // The layout of the current view, or null.
    platform::View *currentView() const { return _view; }
    platform::View *logoutOverlay() const { return _logoutOverlay; }
    // Why the configuration could not serve (empty when it did).
    const QString &configError() const { return _configError; }
    // Whether a request (the room's included) or a keychain operation is under way.
    bool isBusy() const;

Q_SIGNALS:
    void viewShown();

private:
    void onLoad();
    void onChangeView();
    void showLayout(const QString &layout);
    void showError(const QString &message);
    void showLogoutQuestion();
    void removeLogoutQuestion();
    void onCloseRoom();
    void updateMonitor();

    platform::Stage *_stage;
    QString _configPath;
    std::unique_ptr<State> _state;
    std::unique_ptr<RoomHost> _roomHost;
    ReachabilityMonitor *_monitor = nullptr;
    QPointer<platform::View> _root;
    QPointer<platform::View> _view;
    QPointer<platform::View> _logoutOverlay;
    QString _configError;
    bool _loaded = false;
    bool _active = true;
};

} // namespace shell
