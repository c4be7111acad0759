#pragma once

#include <QString>

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>

// How the course definition's texts become values. Every reader goes through these, so that a
// key reads the same wherever it is read. Texts are the document's UTF-8.
namespace course::values {

// Flag: on only for the exact text "true". An absent key reads as the empty text, so off.
bool toFlag(std::string_view text);
// Flag that is on unless the text is exactly "false" (so an absent key is on).
bool toFlagOnUnlessFalse(std::string_view text);

// Real: a decimal number as common::parseWholeNumber reads it (sign, digits, fraction,
// exponent, or "Infinity"), surrounding blanks ignored. Empty or blank reads 0; anything else
// that is not such a number reads NaN.
double toReal(std::string_view text);
// Integer: the real truncated toward zero; not a number reads 0; beyond 32 bits is clamped.
qint32 toInt(std::string_view text);
// The same in the unsigned range (negative values read 0).
quint32 toUInt(std::string_view text);

// Colour written "#RRGGBB": the first character is dropped and the hexadecimal digits that
// follow are read (as far as they go); none reads 0.
quint32 toHashColour(std::string_view text);
// Colour written as a number, decimal or hexadecimal with "0x"; the "#" form, other texts and
// values outside the unsigned 32-bit range read 0 (black).
quint32 toNumberColour(std::string_view text);

// The `preloader` setting: on when absent; when present, on only for a non-zero number.
bool toPreloader(std::optional<std::string_view> text);

// The text of an element: its character data, joined when comments or CDATA sections split it.
// An absent element reads as the empty text.
std::string textUtf8(pugi::xml_node element);
QString text(pugi::xml_node element);
// Whether the element's text equals the given text, without copying it.
bool textEquals(pugi::xml_node element, std::string_view expected);

inline std::string_view view(const pugi::xml_attribute &attribute)
{
    return attribute.value();
}
inline QString toQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// Calls visit(element) for every element below `scope` (not `scope` itself), in document order,
// until it returns true. The walk is iterative: a deeply nested document must not exhaust the
// stack.
template<typename Visit>
void forEachDescendant(pugi::xml_node scope, Visit &&visit)
{
    pugi::xml_node node = scope.first_child();
    while (node) {
        if (node.type() == pugi::node_element && visit(node))
            return;
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            continue;
        }
        while (node != scope && !node.next_sibling())
            node = node.parent();
        if (node == scope)
            return;
        node = node.next_sibling();
    }
}

// The first element below `scope` (not `scope` itself) with that name, in document order.
pugi::xml_node findDescendant(pugi::xml_node scope, const char *name);

} // namespace course::values
