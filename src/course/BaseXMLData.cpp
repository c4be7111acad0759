#include "course/BaseXMLData.h"

#include "course/values.h"

namespace course {

bool BaseXMLData::isSet(const char *tag) const
{
    return bool(child(tag));
}

QString BaseXMLData::getString(const char *tag) const
{
    return values::text(child(tag));
}

qint32 BaseXMLData::getInt(const char *tag) const
{
    return values::toInt(values::textUtf8(child(tag)));
}

quint32 BaseXMLData::getUInt(const char *tag) const
{
    return values::toUInt(values::textUtf8(child(tag)));
}

pugi::xml_node BaseXMLData::descendant(const char *tag) const
{
    return values::findDescendant(_section, tag);
}

} // namespace course
