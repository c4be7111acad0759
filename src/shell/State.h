#pragma once

#include "common/signals/StateSignalSet.h"

#include <QMap>
#include <QString>
#include <QVariantList>

#include <memory>

namespace shell {

class CoursesRequest;
class LoginState;

// All of the shell's state: the app configuration, the current view, the course list and its
// status, network reachability and the login session.
class State
{
public:
    static constexpr auto WELCOME_VIEW = "welcome";
    static constexpr auto LOGIN_VIEW = "login";
    static constexpr auto LAUNCH_VIEW = "launch";
    static constexpr auto COURSES_VIEW = "courses";
    static constexpr auto ROOM_VIEW = "room";
    static constexpr auto QUIT_ROOM_VIEW = "room_quit";

    static constexpr int COURSES_LOADING = -2;
    static constexpr int COURSES_ERROR = -1;
    static constexpr int COURSES_LOADED = 1;

    // The default hosting server (scheme and host, no trailing "/"): a setting of the build,
    // replaced for a run with `--default-host`.
    static QString defaultHost();
    static void setDefaultHost(const QString &host);
    // DEFAULT_HOST followed by "/hosting/": what a company path completes.
    static QString DEFAULT_URL();

    struct AppEntry
    {
        QString title;
    };

    State();
    ~State();
    State(const State &) = delete;
    State &operator=(const State &) = delete;

    // Reads the app configuration and dispatches "load". A document that cannot serve (not
    // XML, not one root `app`, no `id`, an `id` without an `apps` entry) changes nothing,
    // dispatches nothing and is described by the text returned; empty on success.
    QString onXMLComplete(const QByteArray &xml);
    // Keeps the course list and sets the status "loaded".
    void onCoursesResponse(const QVariantList &list);
    // Requests the course list of the learner signed in (a request under way is dropped);
    // it ends in onCoursesResponse or the status "error".
    void requestCourses();

    const QString &courseId() const { return _courseId; }
    const QString &courseTitle() const { return _courseTitle; }
    const QString &projectUrl() const { return _projectUrl; }
    bool isProjectUrlConfigured() const { return _projectUrlConfigured; }
    bool isPublic() const { return _public; }
    const QMap<QString, AppEntry> &apps() const { return _apps; }
    // projectUrl followed by "/api/index.php".
    QString apiUrl() const;

    // Empty until the configuration is read.
    const QString &view() const { return _view; }
    void setView(const QString &view);
    int coursesStatus() const { return _coursesStatus; }
    void setCoursesStatus(int status);
    // The last list received, for the learner signed in (a confirmed logout, or a login of
    // somebody else, forgets it).
    const QVariantList &courses() const { return _courses; }
    CoursesRequest &coursesRequest() const { return *_coursesRequest; }
    bool connectionStatus() const { return _connectionStatus; }
    void setConnectionStatus(bool reachable);

    LoginState &login() const { return *_login; }
    common::StateSignalSet &signalSet() { return _signals; }

private:
    void onChangeUserUrl();
    void onChangeStatus();
    void forgetCourses();
    void onCoursesFailed();
    void onLoginComplete(bool success);

    QString _courseId;
    QString _courseTitle;
    QString _projectUrl;
    bool _projectUrlConfigured = false;
    bool _public = true;
    QMap<QString, AppEntry> _apps;
    QString _view;
    int _coursesStatus = 0;
    QVariantList _courses;
    // Whose list it is (the e-mail signed in when it came).
    QString _coursesOwner;
    std::unique_ptr<CoursesRequest> _coursesRequest;
    // The list's request was refused the session: the login is checked again (once for each
    // request the learner makes), and the list asked again with the new session.
    bool _coursesRenewing = false;
    bool _coursesRenewed = false;
    bool _connectionStatus = false;
    std::unique_ptr<LoginState> _login;
    common::StateSignalSet _signals;
};

} // namespace shell
