#pragma once

#include <QString>

#include <pugixml.hpp>

namespace course {

// A read-only view over one section of the course definition. It copies nothing: every call
// reads the document, which must outlive the view (XMLData keeps it alive). An absent section
// reads as an empty one, so every key takes its default.
class BaseXMLData
{
public:
    BaseXMLData() = default;
    explicit BaseXMLData(pugi::xml_node section)
        : _section(section)
    { }

    // Whether the section has a direct child of that name.
    bool isSet(const char *tag) const;
    // That child's text, and its text read as a signed or unsigned 32-bit integer.
    QString getString(const char *tag) const;
    qint32 getInt(const char *tag) const;
    quint32 getUInt(const char *tag) const;
    // The section element itself (null when the document has no such section).
    pugi::xml_node rawXML() const { return _section; }

protected:
    pugi::xml_node child(const char *tag) const { return _section.child(tag); }
    // The first element of that name anywhere inside the section.
    pugi::xml_node descendant(const char *tag) const;

    pugi::xml_node _section;
};

} // namespace course
