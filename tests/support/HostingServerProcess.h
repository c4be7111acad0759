#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QUrl>

#include <memory>

// One answer of the server as a plain client sees it (redirects are not followed).
struct HttpAnswer
{
    int status = 0;
    QByteArray body;
    QByteArray location;
    QString error;
    QJsonObject json() const;
};

HttpAnswer httpRequest(const QByteArray &method, const QUrl &url, const QByteArray &body = {},
                       const QByteArray &contentType = "application/x-www-form-urlencoded");

// The reference hosting server as a child process on loopback, with a project "demo", the
// courses "1" to "N" and the learners "learner" and "other". It keeps its port across restarts,
// so that a client's address stays valid through an outage.
class HostingServerProcess
{
public:
    static inline const QString PROJECT = QStringLiteral("demo");
    static inline const QString LEARNER = QStringLiteral("learner");
    static inline const QString OTHER = QStringLiteral("other");
    static inline const QString PASSWORD = QStringLiteral("pass+word%41");

    explicit HostingServerProcess(const QString &folder, int courses = 3);
    ~HostingServerProcess();
    HostingServerProcess(const HostingServerProcess &) = delete;
    HostingServerProcess &operator=(const HostingServerProcess &) = delete;

    // Starts (or starts again) with the fault mode of --fault; false with errors() when it fails.
    bool start(const QString &fault = QStringLiteral("none"),
               const QStringList &extraArguments = {});
    // Ends the process at once (SIGKILL), as a crash or a pulled plug would.
    void kill();
    bool isRunning() const;
    QString errors() const { return _errors; }
    // The requests answered so far by this process and earlier ones, as "POST /path 200"
    // (without the query; " cookie" after it when the request carried one), oldest first.
    QStringList requests();

    quint16 port() const { return _port; }
    QString databaseFile() const;
    // "http://127.0.0.1:PORT/demo/api/index.php"
    QString apiUrl() const;
    QString scormUrl(const QString &course, const QString &sid) const;

    // A new session of the learner; empty when the login fails.
    QString login(const QString &user = LEARNER, const QString &password = PASSWORD) const;
    // The learner's stored elements for the course, as the fetch answers them.
    QJsonObject elements(const QString &course, const QString &sid) const;

private:
    QString _folder;
    std::unique_ptr<QProcess> _process;
    void readRequestLog();

    quint16 _port = 0;
    QString _errors;
    QStringList _requests;
};

// The room's tracking in a process of its own (tests/tracking/trackinghost.cpp), driven a
// command at a time; it can be killed between a change and its commit.
class TrackingHostProcess
{
public:
    explicit TrackingHostProcess(const QString &program, const QString &dataFolder);
    ~TrackingHostProcess();

    bool start();
    // Sends one command and waits for its answer line ("ok", "error: ...", or JSON).
    QByteArray command(const QString &line);
    QJsonObject state();
    // SIGKILL: nothing after the last answered command is done.
    void kill();
    // "quit": what is pending is committed, then the host exits.
    bool quit();
    bool isRunning() const;
    QString errors() const { return _errors; }

private:
    QString _program;
    QString _folder;
    std::unique_ptr<QProcess> _process;
    QString _errors;
};
