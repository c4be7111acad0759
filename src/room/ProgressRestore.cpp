#include "room/ProgressRestore.h"
#include "room/Log.h"
#include "room/RoomContext.h"
#include "room/ScreenNavigator.h"

#include "common/events/MenuEvent.h"
#include "course/MenuXMLData.h"
#include "course/ScreensList.h"
#include "course/XMLData.h"
#include "platform/Log.h"
#include "platform/Stage.h"
#include "tracking/SCORM.h"
#include "tracking/conversions.h"

namespace room {

using tracking::SCORM;

namespace {
void note(const char *operation, const QString &detail = {})
{
    platform::logDebug(lcRoom(), QStringLiteral("ScreenNavigator"), QString::fromLatin1(operation),
                       detail);
}
} // namespace

ProgressRestore::ProgressRestore(ScreenNavigator &navigator)
    : _navigator(navigator)
{ }

int ProgressRestore::storedPosition() const
{
    const course::ScreensList *list = _navigator.screensList();
    if (!list)
        return -1;
    // Stored values are read by the same integer rule as the resume decision's, so a back-end
    // that gives the ID back as "12.0" finds screen 12.
    const std::optional<QString> storedId = SCORM::getNewLessonLocation();
    const int storedNumber = tracking::screenNumber(storedId);
    if (storedNumber <= 0) {
        // A position the course does not have (a server's record of another course, say)
        // leads nowhere rather than to the last screen.
        const int position = SCORM::getLessonLocation();
        return position < list->length() ? position : -1;
    }
    const int position = list->getScreenIndexByID(*storedId);
    if (position >= 0 || storedId->startsWith(QLatin1Char('s')))
        return position;
    return list->getScreenIndexByID(QString::number(storedNumber));
}

void ProgressRestore::rememberStoredLocation()
{
    _knownNewLessonLocation = SCORM::getNewLessonLocation();
    _knownLessonLocation = SCORM::getLessonLocation();
    _storedLocationRead = true;
}

bool ProgressRestore::isStoredLocationKnown() const
{
    return _storedLocationRead && SCORM::getNewLessonLocation() == _knownNewLessonLocation
        && SCORM::getLessonLocation() == _knownLessonLocation;
}

void ProgressRestore::restoreProgress()
{
    const course::ScreensList *list = _navigator.screensList();
    if (!list)
        return;
    rememberStoredLocation();
    const int target = storedPosition();
    if (target > 0) {
        note("restoreProgress", QStringLiteral("stored position %1").arg(target));
        list->restoreVisitedScreens(_navigator.visitedScreens(), target);
        restoreMenu();
        restoreLastScreen(target);
        return;
    }
    if (target < 0) {
        note("restoreProgress",
             QStringLiteral("the stored position (%1, %2) is not in this course: the first "
                            "screen opens")
                 .arg(SCORM::getNewLessonLocation().value_or(QString()))
                 .arg(SCORM::getLessonLocation()));
    }
    // Nothing stored, the first screen stored, or a screen the course no longer has.
    _navigator.openNavigation();
    _navigator.visitedScreens() = {0};
    const QString &reloadToId = _reloadToId;
    if (reloadToId.isEmpty()) {
        _navigator.setScreenIndex(0);
        return;
    }
    int position = list->getScreenIndexByID(reloadToId);
    if (position < 0) {
        note("restoreProgress",
             QStringLiteral("reloadToId %1 names no screen: the first screen opens")
                 .arg(reloadToId));
        position = 0;
    }
    _navigator.setScreenIndex(position);
    // The menu position is the ID's number less one; a sub-screen's "s" ID gives none.
    const QString number = reloadToId.startsWith(QLatin1Char('s')) ? reloadToId.mid(1) : reloadToId;
    const int menuPosition = tracking::locationToInt(number) - 1;
    RoomContext *room = _navigator.room();
    const auto course = room ? room->xmlData() : nullptr;
    const int items = course ? int(course->menu().getItemsList().size()) : 0;
    if (menuPosition >= 0 && menuPosition < items)
        Q_EMIT menuPositionRestored(menuPosition);
}

void ProgressRestore::restoreMenu()
{
    platform::Stage *surface = _navigator.stage();
    if (!surface)
        return;
    for (int i = 0; i < _navigator.visitedScreens().size(); ++i)
        surface->dispatchEvent(common::MenuEvent(QLatin1String(common::MenuEvent::CHANGE), i));
}

void ProgressRestore::restoreLastScreen(int position)
{
    _navigator.openNavigation();
    const course::ScreensList *list = _navigator.screensList();
    const bool completed = list && _navigator.visitedScreens().size() == list->numMainScreens()
        && SCORM::getLessonStatus() == SCORM::LESSON_PASSED;
    if (completed) {
        note("restoreLastScreen", QStringLiteral("the course was completed: back to the start"));
        _navigator.setScreenIndex(0);
        return;
    }
    // The stored position's own main screen: the visited list is in visiting order, so its
    // last entry may be any screen the learner went back to.
    int main = list ? list->getScreenIndexByID(list->getScreenID(position)) : -1;
    if (main < 0)
        main = position;
    _navigator.setScreenIndex(main, false, true);
}

} // namespace room
