#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <optional>

namespace course {

// The course's screens in order, and every question about screen identity and grouping.
// Positions are list positions from 0. A main screen has an ID below 100 (1 to 99) or "s" and
// a number (s12); a sub-screen carries its main screen's number and two digits (101, 1201) or
// "#" and a number (s12#3). The elements belong to the document that XMLData keeps alive.
class ScreensList
{
public:
    ScreensList() = default;
    // The screen elements in document order; main screen positions and ordinals are built here.
    explicit ScreensList(QList<pugi::xml_node> screens);

    // The screen element at that position; null outside the list.
    pugi::xml_node getScreenNode(int position) const;
    // The text of that screen's `screen_id`; empty outside the list.
    QString getScreenID(int position) const;
    // Whether the ID names a main screen. Empty and non-numeric IDs do.
    static bool isMainScreen(const QString &id);
    // Position of the main screen of that ID (for a main ID, the screen itself); -1 when none.
    int getScreenIndexByID(const QString &id) const;
    // The ID of the main screen of that ID: a main ID unchanged (even when no screen has it);
    // none when a sub-screen has no main screen.
    std::optional<QString> getMainScreenId(const QString &id) const;
    // Ordinal among the main screens of the main screen that owns the screen at that position;
    // -1 when there is none.
    int getMainScreenIndex(int position) const;
    // The sub-screens of a main screen by the ID rule, in document order.
    QList<pugi::xml_node> getSubScreens(const QString &mainScreenId) const;
    // Narrator video paths (a direct `Narrator` ending in ".flv" or ".mp4"), in screen order.
    QStringList getNarratorVideos() const;
    // Appends to `visited` every main screen position at or before `position` that is not in it
    // yet, in ascending order.
    void restoreVisitedScreens(QList<int> &visited, int position) const;

    int numMainScreens() const { return int(_mainScreenIndexes.size()); }
    int length() const { return int(_screens.size()); }
    // Positions of the main screens, ascending.
    const QList<int> &mainScreenIndexes() const { return _mainScreenIndexes; }

private:
    // First position at or after `from` whose ID is `id`; -1 when none.
    int indexOfId(const QString &id, int from = 0) const;
    bool isMainAt(int position) const { return _isMain.at(position); }
    int ordinalOf(const QString &mainId) const { return _mainScreenIdxDic.value(mainId, -1); }

    QList<pugi::xml_node> _screens;
    // Each screen's ID and whether it is a main one, read once with the list: every lookup scans
    // them, and the document does not change.
    QStringList _ids;
    QList<size_t> _idHashes; // lets a scan skip most IDs without comparing text
    QList<bool> _isMain;
    QList<int> _mainScreenIndexes;
    QHash<QString, int> _mainScreenIdxDic;
};

} // namespace course
