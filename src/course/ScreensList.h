#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace course {

// The course's screens in order, and every question about screen identity and grouping.
// Positions are list positions from 0. A main screen has an ID below 100 (1 to 99) or "s" and
// a number (s12); a sub-screen carries its main screen's number and two digits (101, 1201) or
// "#" and a number (s12#3). The elements belong to the document that XMLData keeps alive.
class ScreensList
{
    struct Index;
    struct Chain;

public:
    ScreensList() = default;
    // The screen elements in document order; main screen positions and ordinals are built here.
    explicit ScreensList(const QList<pugi::xml_node> &screens);

    // What the list reads of one screen element. Reading touches only that element, so a
    // reader may read many screens side by side and then add them in order.
    struct ScreenRead
    {
        std::string_view id; // as idInDocument gives it
        bool split = false; // no single text: the ID is joined when added
        bool main = false;
        quint32 hash = 0;
    };
    static ScreenRead read(pugi::xml_node screen);
    // What the list reads of an ID given as text.
    static ScreenRead readId(std::string_view id);

    // Builds a list a screen at a time, so that a reader walking the document reads each
    // screen's ID while it is at the screen.
    class Builder
    {
    public:
        explicit Builder(qsizetype expectedScreens = 0);
        ~Builder();
        // Appends the screen element (one with child elements).
        void add(pugi::xml_node screen) { add(screen, read(screen)); }
        // The same, with what read() gives for it.
        void add(pugi::xml_node screen, const ScreenRead &read);
        // Only a screen's place in the index, its element to come with finish(); the ID must
        // not be split.
        void addRead(const ScreenRead &read);
        // The list of the screens added; the builder starts empty again.
        ScreensList finish();
        // The same after addRead() only: the screens' elements in order, and where the text
        // that the IDs view stands now (`to`) and stood when they were read (`from`).
        ScreensList finish(QList<pugi::xml_node> screens, const char *from, const char *to);

    private:
        void addEntry(pugi::xml_node screen, const ScreenRead &read);

        QList<pugi::xml_node> _screens;
        std::shared_ptr<Index> _index;
        QList<int> _mainScreenIndexes;
        int _lastMain = -1;
        quint64 _lastGroup = 0;
        Chain *_lastChain = nullptr;
    };

    // The text of the screen's `screen_id` as it stands in the document, when it is one piece
    // (the usual case); none when comments or CDATA sections split it.
    static std::optional<std::string_view> idInDocument(pugi::xml_node screen);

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
    // First position whose ID is `id`; -1 when none.
    int firstPosition(std::string_view id) const;
    int firstPosition(const QString &id) const;
    std::string_view idAt(int position) const;

    QList<pugi::xml_node> _screens;
    // Built once with the list: the document does not change, so every lookup is a hash probe
    // or a walk over what it returns.
    std::shared_ptr<const Index> _index;
    QList<int> _mainScreenIndexes;
};

} // namespace course
