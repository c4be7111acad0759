#pragma once

#include "Database.h"
#include "LoginThrottle.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QPointer>
#include <QThreadPool>

namespace hosting {

class GuardedTcpServer;

// The provider's server as the app and the room speak to it, for tests and local trials. Each
// project lives under its own path; under "<project>/api/index.php/":
//   auth          POST uName, pswrd -> {"status": 0|1|2, "sid"}
//   mycourses     GET -> [{id, name, status, passing_status, marks_obtained}]
//   scorm/<id>    GET -> the learner's elements {"cmi.core.lesson_location": ...}
//                 POST form fields named with "__" for "."; a location only moves forward
// and the browser pages "<project>/forgot.php", "changepassword.php" and "login.php". The
// session travels in the query parameter PHPSESSID; an unknown or expired one is sent to the
// login page. Malformed requests get 400; bodies over 1 MiB are refused before they are read.
class HostingServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    // Ways to misbehave, to try what a client makes of a broken server. Empty, NotJson and Huge
    // describe a fetch's answer and apply to tracking GETs only (to every login and course list
    // request). Trickle answers at once and then sends its body a byte a second, for ever; Slow
    // sends the right answer after Settings::slowMs. Redirect sends tracking to the login page
    // and the login and course list to another host; Moved sends tracking to Settings::movedTo
    // with a 307 (which keeps a POST a POST). JsonNull, JsonNumber and JsonTrue answer a fetch
    // with that JSON value. Cookie answers as usual and sets a cookie.
    enum class Fault {
        None,
        Silent,
        Http500,
        Empty,
        NotJson,
        Huge,
        Redirect,
        Reset,
        Trickle,
        Slow,
        Moved,
        JsonNull,
        JsonNumber,
        JsonTrue,
        Cookie
    };
    // Which service misbehaves.
    enum class Target { Tracking, Login, Courses };
    struct FaultRule
    {
        Fault fault = Fault::None;
        // Only requests of this method misbehave; every one when unset.
        std::optional<QHttpServerRequest::Method> method;
        Target target = Target::Tracking;
    };

    struct Settings
    {
        qint64 sessionIdleSeconds = 24 * 60 * 60;
        // The longest a session lives, however often it is used.
        qint64 sessionLifetimeSeconds = 30 * 24 * 60 * 60;
        int hashIterations = PasswordHash::DEFAULT_ITERATIONS;
        QList<FaultRule> faults;
        int slowMs = 3000;
        // Where --fault moved sends tracking requests.
        QByteArray movedTo = "http://127.0.0.2:9/moved";
        // Failed logins per account within LoginThrottle::WINDOW_SECONDS before it is refused.
        int loginAttempts = 5;
        // A connection without traffic for idleMs is closed; a request head must arrive whole
        // within headMs of its first byte; at most maxConnections are open at once.
        int idleMs = 60000;
        int headMs = 10000;
        int maxConnections = 128;
        bool verbose = false;
    };

    // The most variables one learner may keep per course.
    static constexpr int MAX_VARIABLES = 1000;

    HostingServer(Database &database, const Settings &settings, QObject *parent = nullptr);
    ~HostingServer() override;

    // Listens on address and port (0: any free one); the port, or 0 when it cannot.
    quint16 listenOn(const QHostAddress &address, quint16 port);

    // "[login=|courses=]MODE[:get|:post]"; nullopt for anything else.
    static std::optional<FaultRule> faultFromName(const QString &name);

    // One answer, written by handleRequest.
    struct Reply
    {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
        QByteArray location;
        enum class Kind { Answer, Hold, Reset, Trickle, Deferred } kind = Kind::Answer;
        int delayMs = 0;
        QByteArray cookie {}; // a Set-Cookie value
    };

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    Reply route(const QHttpServerRequest &request, QTcpSocket *socket);
    Reply auth(const QString &project, const QHttpServerRequest &request, QTcpSocket *socket,
               int delayMs);
    void finishAuth(QPointer<QTcpSocket> socket, const QString &account, const QString &address,
                    std::optional<Database::User> user, int delayMs, const QString &path);
    Reply webAccessPage(const QString &project, const QHttpServerRequest &request);
    Reply myCourses(const QString &project, const Database::User &user);
    Reply scorm(const QString &project, const QString &courseId, const Database::User &user,
                const QHttpServerRequest &request);
    Reply storeTracking(const QString &project, const QString &courseId, const Database::User &user,
                        const QHttpServerRequest &request);
    Reply forgotPage(const QString &project, const QHttpServerRequest &request);
    Reply changePasswordPage(const QString &project, const QHttpServerRequest &request);
    const FaultRule *faultFor(const QHttpServerRequest &request, Target target) const;
    Reply faultReply(const FaultRule &rule, const QString &project) const;
    std::optional<Database::User> sessionUser(const QString &project,
                                              const QHttpServerRequest &request);
    static Reply toLogin(const QString &project);
    void write(QTcpSocket *socket, bool headOnly, const Reply &reply);

    Database &_database;
    Settings _settings;
    GuardedTcpServer *_tcp = nullptr;
    LoginThrottle _throttle;
    // Password checks run here, off the event loop's thread, so that a burst of logins does not
    // hold up tracking.
    QThreadPool _hashing;
    // Checked for logins of nobody, so that the answer takes as long as for a learner.
    PasswordHash _decoy;
};

} // namespace hosting
