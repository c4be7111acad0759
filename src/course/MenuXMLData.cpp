#include "course/MenuXMLData.h"

#include "course/values.h"

#include <cstring>

namespace course {

template<typename Visit>
void MenuXMLData::forEachItem(Visit visit) const
{
    int position = 0;
    values::forEachDescendant(_section, [&](pugi::xml_node element) {
        return std::strcmp(element.name(), "item") == 0 && visit(element, position++);
    });
}

QList<pugi::xml_node> MenuXMLData::getItemsList() const
{
    QList<pugi::xml_node> items;
    forEachItem([&](pugi::xml_node item, int) {
        items.append(item);
        return false;
    });
    return items;
}

pugi::xml_node MenuXMLData::getItem(int position) const
{
    pugi::xml_node found;
    if (position < 0)
        return found;
    forEachItem([&](pugi::xml_node item, int at) {
        if (at != position)
            return false;
        found = item;
        return true;
    });
    return found;
}

int MenuXMLData::getItemIndex(const QString &screenId) const
{
    const QByteArray id = screenId.toUtf8();
    const std::string_view wanted(id.constData(), size_t(id.size()));
    int found = -1;
    forEachItem([&](pugi::xml_node item, int at) {
        if (values::view(item.attribute("item_url")) != wanted)
            return false;
        found = at;
        return true;
    });
    return found;
}

std::optional<QString> MenuXMLData::getItemCategory(pugi::xml_node item)
{
    for (pugi::xml_node up = item.parent(); up; up = up.parent()) {
        const char *name = up.name();
        if (std::strcmp(name, "category") == 0)
            return QString::fromUtf8(up.attribute("title").value());
        if (std::strcmp(name, "menu") == 0)
            break;
    }
    return std::nullopt;
}

} // namespace course
