#pragma once

#include "course/BaseXMLData.h"

#include <QList>

#include <optional>

namespace course {

// The menu: `item` elements directly in `menu` or grouped in `category` elements. A menu
// position is an item's index among all items in document order.
class MenuXMLData : public BaseXMLData
{
public:
    using BaseXMLData::BaseXMLData;

    // Every item below the menu, in document order (items inside categories included).
    QList<pugi::xml_node> getItemsList() const;
    // The item at that menu position; null outside the list.
    pugi::xml_node getItem(int position) const;
    // Position of the first item whose `item_url` is the screen ID; -1 when none is.
    int getItemIndex(const QString &screenId) const;
    // The `title` of the category the item stands in; none for an item outside every category.
    static std::optional<QString> getItemCategory(pugi::xml_node item);

private:
    // Calls visit(item, position) for each item in document order until it returns true.
    template<typename Visit>
    void forEachItem(Visit visit) const;
};

} // namespace course
