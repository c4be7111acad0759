#pragma once

#include "platform/View.h"

#include <QPointer>

#include <functional>

namespace platform {
class TextField;
}

namespace menu {

class Navigator;

// The strip's row of categories: one item per category with an arrow between two items. A
// category lights up (and can be clicked) once the learner has reached its first screen; only
// the last one reached is underlined. A click goes to the category's first thumbnail.
class CategoriesMenu : public platform::View
{
    Q_OBJECT
public:
    static constexpr auto ITEM_LAYOUT = "menu/CategoryItem";
    static constexpr auto ARROW_LAYOUT = "menu/CategoryArrow";
    static constexpr double DIM_ALPHA = 0.5;

    struct Category
    {
        QString name;
        QString screenId; // of its first picture
        int menuIndex = -1; // of its first picture
    };
    // Position in the screen list of a screen ID (-1 when there is none).
    using ScreenIndexLookup = std::function<int(const QString &)>;

    CategoriesMenu(const QList<Category> &categories, Navigator *strip,
                   ScreenIndexLookup screenIndexOf, QQuickItem *parent = nullptr);
    ~CategoriesMenu() override;

    // Lights every category whose first screen lies at or before screenIndex; underlines the
    // last of them.
    void setState(int screenIndex);

    const QList<Category> &categories() const { return _categories; }
    bool isLit(int category) const;
    bool isUnderlined(int category) const;
    QList<QQuickItem *> items() const;

protected:
    void onAddedToStage() override;

private:
    struct Entry
    {
        QPointer<platform::View> item;
        QPointer<platform::TextField> txt;
        QPointer<QQuickItem> line;
        bool lit = false;
        bool underlined = false;
    };

    static void underline(Entry &entry, bool on);
    void layOut();
    void itemClicked(int category);

    QList<Category> _categories;
    QPointer<Navigator> _strip;
    ScreenIndexLookup _screenIndexOf;
    QList<Entry> _entries;
    QList<QPointer<QQuickItem>> _arrows;
    bool _laidOut = false;
};

} // namespace menu
