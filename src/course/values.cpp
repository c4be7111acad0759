#include "course/values.h"

#include "common/utils/numbers.h"

#include <cmath>
#include <limits>

namespace course::values {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

bool toFlag(std::string_view text)
{
    return text == "true";
}

bool toFlagOnUnlessFalse(std::string_view text)
{
    return text != "false";
}

double toReal(std::string_view text)
{
    if (trimmed(text).empty())
        return 0.0;
    return common::parseWholeNumber(text).value_or(NaN);
}

qint32 toInt(std::string_view text)
{
    const double value = toReal(text);
    if (std::isnan(value))
        return 0;
    if (value <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    if (value >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    return qint32(std::trunc(value));
}

quint32 toUInt(std::string_view text)
{
    const double value = toReal(text);
    if (std::isnan(value) || value <= 0.0)
        return 0;
    if (value >= double(std::numeric_limits<quint32>::max()))
        return std::numeric_limits<quint32>::max();
    return quint32(std::trunc(value));
}

quint32 toHashColour(std::string_view text)
{
    text = trimmed(text);
    if (text.empty())
        return 0;
    // Drop the first character, whole even when it is not ASCII.
    size_t first = 1;
    while (first < text.size() && (static_cast<unsigned char>(text[first]) & 0xC0) == 0x80)
        ++first;
    text.remove_prefix(first);
    quint64 value = 0;
    for (const char c : text) {
        const int digit = hexValue(c);
        if (digit < 0)
            break;
        value = std::min<quint64>(value * 16 + quint64(digit), 0xFFFFFFFFull);
    }
    return quint32(value);
}

quint32 toNumberColour(std::string_view text)
{
    text = trimmed(text);
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        quint64 value = 0;
        for (const char c : text.substr(2)) {
            const int digit = hexValue(c);
            if (digit < 0)
                return 0;
            value = value * 16 + quint64(digit);
            if (value > 0xFFFFFFFFull)
                return 0;
        }
        return quint32(value);
    }
    const double value = toReal(text);
    if (std::isnan(value) || value < 0.0 || value >= 4294967296.0)
        return 0;
    return quint32(std::trunc(value));
}

bool toPreloader(std::optional<std::string_view> text)
{
    if (!text)
        return true;
    const double value = toReal(*text);
    return !std::isnan(value) && value != 0.0;
}

namespace {

bool isText(const pugi::xml_node &node)
{
    const pugi::xml_node_type type = node.type();
    return type == pugi::node_pcdata || type == pugi::node_cdata;
}

// The element's only text node when it has exactly one, the usual case; null otherwise.
pugi::xml_node singleText(pugi::xml_node element, bool &several)
{
    pugi::xml_node found;
    several = false;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (!isText(child))
            continue;
        if (found) {
            several = true;
            return {};
        }
        found = child;
    }
    return found;
}

} // namespace

std::string textUtf8(pugi::xml_node element)
{
    bool several = false;
    const pugi::xml_node single = singleText(element, several);
    if (!several)
        return single ? std::string(single.value()) : std::string();
    std::string joined;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (isText(child))
            joined += child.value();
    }
    return joined;
}

QString text(pugi::xml_node element)
{
    bool several = false;
    const pugi::xml_node single = singleText(element, several);
    if (!several)
        return single ? QString::fromUtf8(single.value()) : QString();
    return QString::fromStdString(textUtf8(element));
}

bool textEquals(pugi::xml_node element, std::string_view expected)
{
    bool several = false;
    const pugi::xml_node single = singleText(element, several);
    if (!several)
        return single ? std::string_view(single.value()) == expected : expected.empty();
    return textUtf8(element) == expected;
}

pugi::xml_node findDescendant(pugi::xml_node scope, const char *name)
{
    pugi::xml_node found;
    forEachDescendant(scope, [&](pugi::xml_node element) {
        if (std::strcmp(element.name(), name) != 0)
            return false;
        found = element;
        return true;
    });
    return found;
}

} // namespace course::values
