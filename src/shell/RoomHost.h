#pragma once

#include "room/Room.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>

namespace platform {
class View;
}

namespace tracking {
class SCORMInterface;
}

namespace shell {

class State;

// The course player inside the app: made the first time "room" or "room_quit" is shown and kept
// for the run, beneath the view's controls, scaled and centred on the screen. Entering either
// view resumes it ("resume" with the current tracking address and learner), any other view
// pauses and hides it; the app going to the background and back, and a login verified while it
// is open, pause and resume it too. "closeRoom" from the room or the quit button reaches the app
// by bubbling up from the room's place in the view. A room made for a signed-in learner is not
// shown to anybody else: it is closed and a new one made. When the server refuses the session of
// the room's tracking address, the host signs in again with the stored login (once, until the
// server answers the tracking again) and resumes the room with the fresh address.
class RoomHost : public QObject
{
    Q_OBJECT
public:
    // Where the room goes in a view: the shell's layout scale, the room's scale in shell units
    // and its place (which may be negative when the room is wider than the layout).
    struct Placement
    {
        double appScale = 1;
        double roomScale = 1;
        double x = 0;
        double y = 0;
    };
    // screen: the device's screen in pixels; stage: the shell's layout in its own units.
    static Placement place(const QSizeF &screen, const QSizeF &stage);

    // The room's top bar (its Home button at the right) in its own units, and the margin of the
    // view's controls.
    static constexpr double TOP_BAR_HEIGHT = 56;
    static constexpr double CONTROL_MARGIN = 8;

    RoomHost(State &state, platform::View *parking, QObject *parent = nullptr);
    ~RoomHost() override;

    // The course folder the room plays (the app's own).
    void setCourseFolder(const QString &folder) { _courseFolder = folder; }
    const QString &courseFolder() const { return _courseFolder; }

    // Around a change of the view: the room leaves the old layout (staying on the display) and
    // goes into the new one's `roomHolder`, or waits hidden when the view has none.
    void beforeViewChange();
    void onViewShown(const QString &view, platform::View *layout);
    void setActive(bool active);
    void onLoginStatus();
    // The app ends: the room leaves the display (it commits, as on a pause) and goes.
    void close();
    // Lays the room out again for the screen and the layout.
    void fit(const QSizeF &screen, const QSizeF &stage);

    room::Room *room() const { return _room; }
    bool isOpen() const { return _open; }
    // Why the room could not be made (empty when it was, or was not asked for).
    const QString &failure() const { return _failure; }
    // The key of the learner signed in, as the room is given it.
    QString learnerKey() const;
    const Placement &placement() const { return _placement; }
    // Whether the room's controls stand in a phone's dock beside or below its scene (then the
    // room is placed by the dock, not by placement(), and the close control is in the dock).
    bool isDocked() const;

Q_SIGNALS:
    // The room was made and has been put in its view.
    void roomLoaded();

private:
    void load();
    void unload();
    void pause();
    void resume();
    void hostIn(platform::View *layout);
    void applyPlacement();
    void keepControlsClear();
    void allowZoom(bool allowed);
    QString startApiUrl() const;
    // Listens to the tracking back-end the room has (made when the room starts).
    void followTracking();
    void stopFollowingTracking();
    void onSessionRefused(bool refused);
    void onLoginComplete(bool success);

    State &_state;
    QPointer<platform::View> _parking;
    QPointer<platform::View> _holder;
    QPointer<platform::View> _layout;
    QPointer<room::Room> _room;
    QString _courseFolder;
    QString _failure;
    bool _open = false;
    bool _active = true;
    // The back-end followed, and whether a login asked for because it refused the session is
    // still to end.
    tracking::SCORMInterface *_tracking = nullptr;
    quint64 _sessionListener = 0;
    quint64 _loginListener = 0;
    bool _renewing = false;
    QSizeF _screen;
    QSizeF _stage;
    Placement _placement;
};

} // namespace shell
