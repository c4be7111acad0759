#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QProcess;

// The room program walked through a drive script, headless, on virtual time: the JSON line of
// each `state`, what it wrote to standard error and how it ended.
struct RoomDrive
{
    QList<QJsonObject> states;
    QByteArray err;
    int exitCode = -1;

    // The debug lines of every state, in order.
    QStringList log() const;

    // Runs roomBinary with the arguments and --offscreen --virtual-time --data-dir DIR --drive -,
    // DIR being dataDir, or a fresh folder when it is empty.
    static RoomDrive run(const QString &roomBinary, const QStringList &arguments,
                         const QString &script, const QString &dataDir = {});

    // How run() may start the room otherwise.
    struct Setup
    {
        bool virtualTime = true;
        // The data folder, as above.
        QString dataDir;
        // No --data-dir: the room keeps its stores where the system says (see environment).
        bool systemDataDir = false;
        // Added to the room's environment ("NAME=value").
        QStringList environment;
    };
    static RoomDrive run(const QString &roomBinary, const QStringList &arguments,
                         const QString &script, const Setup &setup);
};

// The room program driven a command at a time, headless on virtual time, so that a test can act
// between two commands (another device's progress, a second room on the same data folder).
class LiveRoom
{
public:
    LiveRoom() = default;
    ~LiveRoom();
    LiveRoom(const LiveRoom &) = delete;
    LiveRoom &operator=(const LiveRoom &) = delete;

    // Starts roomBinary with the arguments and --offscreen --virtual-time --data-dir DIR
    // --drive -; false when it does not start. inChild runs in the new process before the room
    // does (a resource limit, say); such a room keeps no QML disk cache, which is shared with
    // every other room of the user.
    bool start(const QString &roomBinary, const QStringList &arguments, const QString &dataDir,
               const std::function<void()> &inChild = {});
    // Sends drive commands, one a line, without waiting.
    void send(const QString &lines);
    // Sends `state` and waits for its line; an empty object when none comes.
    QJsonObject state();
    // Sends `quit` and waits for the end; the exit code, or -1 when it does not end.
    int quit();
    // What the room wrote to standard error so far.
    QByteArray errors();

private:
    std::unique_ptr<QProcess> _process;
    QByteArray _err;
};
