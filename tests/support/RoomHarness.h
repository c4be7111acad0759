#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickWindow>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace platform {
class Stage;
}
namespace room {
class Room;
class ScreenNavigator;
} // namespace room

// The room in-process, in an offscreen window on virtual time, playing a course that the test
// writes into a temporary folder. Each harness has its own data folder, so stored progress does
// not leak between tests.
class RoomHarness
{
public:
    RoomHarness();
    ~RoomHarness();

    // Writes xml/information.xml with these screens, a menu of these item IDs (in this order)
    // and whatever else the course needs (settings, scorm, video sections). Without a scorm
    // section the course completes at menu position 99.
    QString writeCourse(const QString &screens, const QStringList &menu,
                        const QString &sections = {});
    // Writes a picture into the course folder.
    void writePicture(const QString &relativePath, const QSize &size = {40, 30},
                      const QColor &color = Qt::darkCyan);
    QString courseDir() const { return _course.path(); }

    // Starts the room on the course folder and lets it reach its first screen. Inside the
    // authoring tool the room is given the course path: the folder's absolute path, or with
    // relativeCoursePath its name, under the tool's folder (the course folder's parent).
    room::Room *start(bool authoring = false, bool relativeCoursePath = false);
    room::Room *room() const { return _room; }
    room::ScreenNavigator *navigator() const;
    platform::Stage *stage() const { return _stage.get(); }
    QQuickWindow *window() const { return _window.get(); }

    // Lets fetches of local files finish and what is due now run.
    void settle();
    // Lets virtual time pass, settling on the way.
    void advance(qint64 ms);
    // Sends a key press and release to the window.
    void key(int key, Qt::KeyboardModifiers modifiers = {}, bool press = true, bool release = true);

    // Debug lines written since the last call.
    static QStringList takeLog();

private:
    QTemporaryDir _data;
    QTemporaryDir _course;
    std::unique_ptr<QQuickWindow> _window;
    std::unique_ptr<platform::Stage> _stage;
    QPointer<room::Room> _room;
};

// One screen element: ID, extra children (raw XML) and an optional template number.
QString screenXml(const QString &id, const QString &children = {}, int templateNumber = 0);
