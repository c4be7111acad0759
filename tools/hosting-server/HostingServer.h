#pragma once

#include "Database.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHostAddress>
#include <QHttpServerRequest>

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
    // Ways to misbehave on tracking requests, to try what a client makes of a broken server.
    // Empty, NotJson and Huge describe a fetch's answer and apply to GETs only. Trickle answers
    // at once and then sends its body a byte a second, for ever.
    enum class Fault { None, Silent, Http500, Empty, NotJson, Huge, Redirect, Reset, Trickle };
    struct FaultRule
    {
        Fault fault = Fault::None;
        // Only requests of this method misbehave; every one when unset.
        std::optional<QHttpServerRequest::Method> method;
    };

    struct Settings
    {
        qint64 sessionIdleSeconds = 24 * 60 * 60;
        int hashIterations = PasswordHash::DEFAULT_ITERATIONS;
        FaultRule fault;
        bool verbose = false;
    };

    // The most variables one learner may keep per course.
    static constexpr int MAX_VARIABLES = 1000;

    HostingServer(Database &database, const Settings &settings, QObject *parent = nullptr);
    ~HostingServer() override;

    // Listens on address and port (0: any free one); the port, or 0 when it cannot.
    quint16 listenOn(const QHostAddress &address, quint16 port);

    // "MODE" or "MODE:get" / "MODE:post"; nullopt for anything else.
    static std::optional<FaultRule> faultFromName(const QString &name);

    // One answer, written by handleRequest.
    struct Reply
    {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
        QByteArray location;
        enum class Kind { Answer, Hold, Reset, Trickle } kind = Kind::Answer;
    };

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    Reply route(const QHttpServerRequest &request);
    Reply auth(const QString &project, const QHttpServerRequest &request);
    Reply myCourses(const QString &project, const Database::User &user);
    Reply scorm(const QString &project, const QString &courseId, const Database::User &user,
                const QHttpServerRequest &request);
    Reply storeTracking(const QString &project, const QString &courseId, const Database::User &user,
                        const QHttpServerRequest &request);
    Reply forgotPage(const QString &project, const QHttpServerRequest &request);
    Reply changePasswordPage(const QString &project, const QHttpServerRequest &request);
    bool misbehavesOn(const QHttpServerRequest &request) const;
    Reply faultReply(const QString &project) const;
    std::optional<Database::User> sessionUser(const QString &project,
                                              const QHttpServerRequest &request);
    static Reply toLogin(const QString &project);
    void write(const QHttpServerRequest &request, QTcpSocket *socket, const Reply &reply);

    Database &_database;
    Settings _settings;
    GuardedTcpServer *_tcp = nullptr;
};

} // namespace hosting
