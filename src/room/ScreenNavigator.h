#pragma once

#include "platform/View.h"

#include <memory>

namespace course {
class ScreensList;
}

namespace room {

// The layer of the room that shows one screen at a time. For now it holds the course's screen
// list and answers the room's questions about the current position; entering screens, the
// templates and the restore of stored progress build on it.
class ScreenNavigator : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ScreenNavigator(QQuickItem *parent = nullptr);
    ~ScreenNavigator() override;

    // The one navigator of the running room.
    static ScreenNavigator *instance() { return s_instance; }

    // The list shares the ownership of the course document, so its screen elements stay valid
    // after the room has let the document go.
    void setScreensList(std::shared_ptr<const course::ScreensList> list)
    {
        _screensList = std::move(list);
    }
    const course::ScreensList *screensList() const { return _screensList.get(); }

    // The current list position (-1 before the first screen) and its main screen's ID.
    int screenIndex() const { return _screenIndex; }
    QString currentMainScreenId() const { return _mainScreenId; }

    // Rebuilds the current main screen (the room's Refresh button).
    void resetScreen();
    // Re-evaluates the narrator after the narrator toggle changed.
    void contentChangedHandler();
    // Moves to the stored position of the learner.
    void restoreProgress();
    // Host commands forwarded by the room; they do nothing.
    void suspend() { }
    void resume() { }
    void destroy() { }

private:
    static inline ScreenNavigator *s_instance = nullptr;
    std::shared_ptr<const course::ScreensList> _screensList;
    int _screenIndex = -1;
    QString _mainScreenId;
};

} // namespace room
