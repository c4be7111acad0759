// The navigator's restore of stored progress.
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

int ScreenNavigator::storedPosition() const
{
    if (!_screensList)
        return -1;
    // Stored values are read by the same integer rule as the resume decision's, so a back-end
    // that gives the ID back as "12.0" finds screen 12.
    const std::optional<QString> storedId = SCORM::getNewLessonLocation();
    const int storedNumber = tracking::screenNumber(storedId);
    if (storedNumber <= 0) {
        // A position the course does not have (a server's record of another course, say)
        // leads nowhere rather than to the last screen.
        const int position = SCORM::getLessonLocation();
        return position < _screensList->length() ? position : -1;
    }
    const int position = _screensList->getScreenIndexByID(*storedId);
    if (position >= 0 || storedId->startsWith(QLatin1Char('s')))
        return position;
    return _screensList->getScreenIndexByID(QString::number(storedNumber));
}

void ScreenNavigator::rememberStoredLocation()
{
    _knownNewLessonLocation = SCORM::getNewLessonLocation();
    _knownLessonLocation = SCORM::getLessonLocation();
    _storedLocationRead = true;
}

bool ScreenNavigator::isStoredLocationKnown() const
{
    return _storedLocationRead && SCORM::getNewLessonLocation() == _knownNewLessonLocation
        && SCORM::getLessonLocation() == _knownLessonLocation;
}

void ScreenNavigator::restoreProgress()
{
    if (!_screensList)
        return;
    rememberStoredLocation();
    const int target = storedPosition();
    if (target > 0) {
        note("restoreProgress", QStringLiteral("stored position %1").arg(target));
        _screensList->restoreVisitedScreens(_visitedScreens, target);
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
    openNavigation();
    _visitedScreens = {0};
    const QString &reloadToId = _reloadToId;
    if (reloadToId.isEmpty()) {
        setScreenIndex(0);
        return;
    }
    int position = _screensList->getScreenIndexByID(reloadToId);
    if (position < 0) {
        note("restoreProgress",
             QStringLiteral("reloadToId %1 names no screen: the first screen opens")
                 .arg(reloadToId));
        position = 0;
    }
    setScreenIndex(position);
    // The menu position is the ID's number less one; a sub-screen's "s" ID gives none.
    const QString number = reloadToId.startsWith(QLatin1Char('s')) ? reloadToId.mid(1) : reloadToId;
    const int menuPosition = tracking::locationToInt(number) - 1;
    const auto course = _room ? _room->xmlData() : nullptr;
    const int items = course ? int(course->menu().getItemsList().size()) : 0;
    if (menuPosition >= 0 && menuPosition < items)
        Q_EMIT menuPositionRestored(menuPosition);
}

void ScreenNavigator::restoreMenu()
{
    platform::Stage *surface = stage();
    if (!surface)
        return;
    for (int i = 0; i < _visitedScreens.size(); ++i)
        surface->dispatchEvent(common::MenuEvent(QLatin1String(common::MenuEvent::CHANGE), i));
}

void ScreenNavigator::restoreLastScreen(int position)
{
    openNavigation();
    const bool completed = _screensList && _visitedScreens.size() == _screensList->numMainScreens()
        && SCORM::getLessonStatus() == SCORM::LESSON_PASSED;
    if (completed) {
        note("restoreLastScreen", QStringLiteral("the course was completed: back to the start"));
        setScreenIndex(0);
        return;
    }
    // The stored position's own main screen: the visited list is in visiting order, so its
    // last entry may be any screen the learner went back to.
    int main
        = _screensList ? _screensList->getScreenIndexByID(_screensList->getScreenID(position)) : -1;
    if (main < 0)
        main = position;
    setScreenIndex(main, false, true);
}

} // namespace room
