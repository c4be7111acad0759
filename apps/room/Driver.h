#pragma once

#include "DriveCommand.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QStringList>

#include <cstdio>

class QQuickWindow;
class QTimer;
class QQuickItem;

namespace room {
class Room;
}

namespace roomhost {

// Walks the room through a drive script: one command a line, one JSON line for each `state`.
// Every command waits until the room has nothing in flight (fetches of local files finish at
// once), so transcripts come out the same on every run.
class Driver : public QObject
{
    Q_OBJECT
public:
    Driver(QQuickWindow *window, room::Room *room, std::FILE *out, QObject *parent = nullptr);

    // Commands arrive as lines (from a file at once, from standard input as they come).
    void addLine(const QString &line);
    void endOfInput();

    // One `state` carries at most this many debug lines, then a line that counts the rest.
    static constexpr qsizetype MAX_LOG_LINES = 1000;
    // Real time that the commands wait, all together, for one exchange with the tracking server.
    static constexpr qint64 EXCHANGE_PATIENCE_MS = 2000;
    // Real time that the commands wait, all together, while the room's own fetches of course
    // files are on their way: a server that holds one is left to the room's own time-outs, on
    // the virtual clock.
    static constexpr qint64 FETCH_PATIENCE_MS = 10000;

    // The debug lines since the last `state`.
    static void collectLog(const QString &line);

    // Two fingers about the middle of item, 60 window units apart, move apart (or together) by
    // factor in four steps.
    static void pinchAt(QQuickWindow *window, const QQuickItem *item, qreal factor);

    // What the room shows now; reading it changes nothing.
    QJsonObject state() const;
    // The `state` command's answer: state() with the debug lines since the last report, which
    // it takes.
    QJsonObject report();

Q_SIGNALS:
    void finished(int exitCode);

private:
    void runNext();
    void execute(const DriveCommand &command);
    void settle();
    void pointer(const DriveCommand &command);
    void pinch(const DriveCommand &command);
    void key(const DriveCommand &command);
    void type(const DriveCommand &command);
    void screenshot(const QString &file);
    void reportError(const QString &message);
    QQuickItem *itemAt(const QString &path);
    void print(const QJsonObject &object);

    QQuickWindow *_window;
    QPointer<room::Room> _room;
    std::FILE *_out;
    QQueue<QString> _lines;
    bool _running = false;
    bool _inRun = false;
    bool _inputEnded = false;
    bool _quitting = false;
    // A real-time `wait` under way: the commands after it wait for its end.
    QTimer *_realWait = nullptr;
    // Since when the tracking server's exchange under way has been waited for.
    QElapsedTimer _exchangeSince;
    // Since when course files have been on their way without a pause.
    QElapsedTimer _fetchSince;
};

} // namespace roomhost
