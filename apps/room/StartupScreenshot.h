#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

class QQuickWindow;
class QTimer;

namespace room {
class Room;
}

namespace roomhost {

// Writes the window as a PNG once the room's start-up has come to rest (its first screen, or an
// alert), then ends the program (exit code 0, or 1 when the file cannot be written). In virtual
// time nothing moves by itself, so the clock is stepped a frame at a time, as time passes for a
// learner, whenever no fetch is under way; the intro then plays out and ends. The room is looked
// at, and the clock stepped, once the event queue has gone quiet (what the last step posted, a
// file read or a queued call, has run), and at the latest a millisecond after the last step,
// which is what work on other threads has always had; during a fetch, every millisecond. The
// fades of the first screen are stepped the same way, and wait as the learner's clock would for
// a media file still loading (a presenter's picture and size come with its load).
class StartupScreenshot : public QObject
{
    Q_OBJECT
public:
    // Give-up bounds for a start-up that never comes to rest.
    static constexpr int REAL_TIME_LIMIT_MS = 15000;
    static constexpr int VIRTUAL_TIME_LIMIT_MS = 120000;
    // What the fades of the first screen take before the picture is written.
    static constexpr int FADE_MS = 900;

    StartupScreenshot(QQuickWindow *window, room::Room *room, const QString &file);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Looks again once the queue has had its turn: a marker posted behind what is queued.
    void postMarker();
    void onMarker();
    bool isSettled() const;
    bool hasGivenUp() const;
    void step();
    void write();

    QQuickWindow *_window;
    QPointer<room::Room> _room;
    QString _file;
    QTimer *_timer;
    QElapsedTimer _elapsed;
    // Since the last step (or the first look).
    QElapsedTimer _sinceStep;
    qint64 _virtualStart = 0;
    // Events delivered on this thread since the marker was posted, the marker aside.
    int _events = 0;
    bool _stepped = false;
    // Virtual time: the first screen came to rest and its fades play until this moment.
    bool _fading = false;
    qint64 _fadeEnd = 0;
    QElapsedTimer _sinceFade;
};

} // namespace roomhost
