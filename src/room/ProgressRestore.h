#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace room {

class ScreenNavigator;

// The navigator's restore of the learner's stored position: the furthest main screen reached,
// with the visited screens and the menu rebuilt up to it, or the first screen (or the host's
// reloadToId) when nothing is stored. It also remembers the stored position as this run last
// read or wrote it, so that a resume can tell whether anything new has been stored since.
class ProgressRestore : public QObject
{
    Q_OBJECT
public:
    explicit ProgressRestore(ScreenNavigator &navigator);

    // The host's screen to open when no progress is stored (an ID; empty for the first screen).
    void setReloadToId(const QString &id) { _reloadToId = id; }

    void restoreProgress();
    // The list position the stored progress leads to: the stored main screen's, -1 when the
    // course does not have it, or the stored position when no main screen is stored.
    int storedPosition() const;
    // Moves the menu's current item forward over the visited screens.
    void restoreMenu();
    // Opens navigation and enters the main screen of the stored position (a list position); a
    // completed course that was left on its last screen starts again at the beginning.
    void restoreLastScreen(int position);

    // Notes the stored position as it stands now (read, or just written by this run).
    void rememberStoredLocation();
    // Whether the stored position is the one this run last read or wrote.
    bool isStoredLocationKnown() const;

Q_SIGNALS:
    // The restore of the host's screen puts the menu's strip at this menu position.
    void menuPositionRestored(int menuPosition);

private:
    ScreenNavigator &_navigator;
    QString _reloadToId;
    // The stored position as this run last read or wrote it (new lesson location, location).
    std::optional<QString> _knownNewLessonLocation;
    int _knownLessonLocation = 0;
    bool _storedLocationRead = false;
};

} // namespace room
