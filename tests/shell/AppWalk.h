#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <memory>

// One walk of the app: the JSON line of each `state` and how it ended.
struct Walk
{
    QList<QJsonObject> states;
    QByteArray err;
    int exitCode = -1;
    QJsonObject last() const { return states.isEmpty() ? QJsonObject() : states.last(); }
    QJsonObject login() const { return last().value("login").toObject(); }
    QStringList notices() const;
};

// The app in drive mode as a child process (`lectern --drive -`), with its password in a real
// keychain: gnome-keyring on a session bus of the walk's own, its keyring file in `home`, so
// that a second run finds what the first kept. A script is given whole (walk) or a command at a
// time (send, state), so that the server can go away and come back in between.
class AppWalk
{
public:
    // arguments: the app's, after the drive and headless ones.
    AppWalk(const QString &home, const QStringList &arguments);
    ~AppWalk();
    AppWalk(const AppWalk &) = delete;
    AppWalk &operator=(const AppWalk &) = delete;

    // The whole script, then the end of input; waits for the app to end.
    static Walk walk(const QString &home, const QStringList &arguments, const QString &script);

    bool start();
    void send(const QString &lines);
    // Sends lines and `state`, and waits for the state's line (an empty object when none comes).
    QJsonObject state(const QString &lines = {});
    // Ends the input and waits for the app to end; its exit code.
    int finish();
    QByteArray errors() const { return _err; }

private:
    QString _home;
    QStringList _arguments;
    std::unique_ptr<QProcess> _process;
    QByteArray _out;
    QByteArray _err;
};
