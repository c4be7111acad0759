#pragma once

#include "DriveCommand.h"
#include "Driver.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QQueue>
#include <QUrl>

#include <cstdio>

class QQuickItem;
class QQuickWindow;

namespace shell {
class App;
}

namespace lecternhost {

// Walks the app through a drive script, as the room's drive mode walks the room: one command a
// line, one JSON line for each `state`. Besides the room's commands: `network on|off` (what the
// reachability monitor reports from then on), `app background|foreground`, and `wait room`
// (time passes until the course player's start has come to rest). While the course player is
// loaded, `state` tells its state as the room's drive mode does, under `room`. Every command
// waits until no request of the app is under way (within reason), so walks come out the same.
class AppDriver : public QObject
{
    Q_OBJECT
public:
    AppDriver(QQuickWindow *window, shell::App *app, std::FILE *out, QObject *parent = nullptr);

    void addLine(const QString &line);
    void endOfInput();

    static void collectLog(const QString &line);
    QJsonObject state() const;

public Q_SLOTS:
    // What would have gone to the browser or the mail program.
    void openUrl(const QUrl &url);

Q_SIGNALS:
    void finished(int exitCode);

private:
    void runNext();
    bool executeOwn(const QString &line);
    void execute(const roomhost::DriveCommand &command);
    void settle();
    void pointer(const roomhost::DriveCommand &command);
    void key(const roomhost::DriveCommand &command);
    void type(const roomhost::DriveCommand &command);
    void screenshot(const QString &file);
    void waitForRoom();
    QJsonObject roomState() const;
    void reportError(const QString &message);
    QQuickItem *itemAt(const QString &path);
    QQuickItem *courseRowButton(const QString &path);
    void print(const QJsonObject &object);

    QQuickWindow *_window;
    shell::App *_app;
    std::FILE *_out;
    QQueue<QString> _lines;
    QJsonArray _openedUrls;
    // The room's drive mode, for its state, once the room is there.
    std::unique_ptr<roomhost::Driver> _roomDriver;
    // Since when the app has been busy (invalid while it is not).
    QElapsedTimer _busy;
    static constexpr qint64 BUSY_LIMIT_MS = 5000;
    bool _running = false;
    bool _inRun = false;
    bool _inputEnded = false;
    bool _quitting = false;
};

} // namespace lecternhost
