#include "course/XMLData.h"

#include "course/Log.h"
#include "course/SourceText.h"
#include "course/values.h"

#include "platform/Log.h"

#include <cstring>
#include <optional>
#include <string_view>

namespace course {

namespace {

bool named(const pugi::xml_node &node, const char *name)
{
    return std::strcmp(node.name(), name) == 0;
}

bool hasElementChild(const pugi::xml_node &node)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            return true;
    }
    return false;
}

// The screens (every `screen` with child elements), the menu (the first `menu` child of a
// `background`) and the first `show_second_menu`, all in document order.
struct Elements
{
    QList<pugi::xml_node> screens;
    pugi::xml_node menu;
    pugi::xml_node secondMenu;
};

Elements findEverywhere(const pugi::xml_document &document)
{
    Elements found;
    pugi::xml_node node = document.first_child();
    while (node) {
        if (node.type() == pugi::node_element) {
            const char *name = node.name();
            if (name[0] == 's' && std::strcmp(name, "screen") == 0) {
                if (hasElementChild(node))
                    found.screens.append(node);
            } else if (!found.menu && name[0] == 'm' && std::strcmp(name, "menu") == 0) {
                if (named(node.parent(), "background"))
                    found.menu = node;
            } else if (!found.secondMenu && name[0] == 's'
                       && std::strcmp(name, "show_second_menu") == 0) {
                found.secondMenu = node;
            }
            if (pugi::xml_node child = node.first_child()) {
                node = child;
                continue;
            }
        }
        while (node && !node.next_sibling())
            node = node.parent();
        if (node)
            node = node.next_sibling();
    }
    return found;
}

// How many start tags of the names above the text holds. Comments and CDATA sections may add
// to a count, never take from it, so a count that matches what stands at the top is exact.
struct StartTags
{
    qsizetype screens = 0;
    qsizetype backgrounds = 0;
    qsizetype secondMenus = 0;
};

StartTags countStartTags(std::string_view text)
{
    StartTags tags;
    const char *at = text.data();
    const char *const end = at + text.size();
    const auto startsTag = [&](std::string_view name) {
        if (size_t(end - at) <= name.size() || std::memcmp(at, name.data(), name.size()) != 0)
            return false;
        const char next = at[name.size()];
        return next == '>' || next == '/' || next == ' ' || next == '\t' || next == '\n'
            || next == '\r';
    };
    while (at < end && (at = static_cast<const char *>(std::memchr(at, '<', size_t(end - at))))) {
        if (++at == end)
            break;
        if (*at == 's') {
            if (startsTag("screen"))
                ++tags.screens;
            else if (startsTag("show_second_menu"))
                ++tags.secondMenus;
        } else if (*at == 'b' && startsTag("background")) {
            ++tags.backgrounds;
        }
    }
    return tags;
}

// What stands directly under the root, found in one pass over its children: the screens and
// backgrounds there, the flag there or in a section, and the first of each section.
struct TopLevel
{
    Elements elements;
    qsizetype screens = 0;
    qsizetype backgrounds = 0;
    pugi::xml_node introduction, video, settings, scorm, variables;
};

TopLevel readTopLevel(pugi::xml_node root)
{
    TopLevel top;
    Elements &found = top.elements;
    const auto section = [](pugi::xml_node &slot, pugi::xml_node child) {
        if (!slot)
            slot = child;
    };
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        const char *name = child.name();
        if (std::strcmp(name, "screen") == 0) {
            ++top.screens;
            if (hasElementChild(child))
                found.screens.append(child);
            continue;
        }
        if (std::strcmp(name, "background") == 0) {
            ++top.backgrounds;
            if (!found.menu)
                found.menu = child.child("menu");
            continue;
        }
        if (std::strcmp(name, "introduction") == 0)
            section(top.introduction, child);
        else if (std::strcmp(name, "video") == 0)
            section(top.video, child);
        else if (std::strcmp(name, "settings") == 0)
            section(top.settings, child);
        else if (std::strcmp(name, "scorm") == 0)
            section(top.scorm, child);
        else if (std::strcmp(name, "variables") == 0)
            section(top.variables, child);
        if (!found.secondMenu) {
            found.secondMenu = std::strcmp(name, "show_second_menu") == 0
                ? child
                : child.child("show_second_menu");
        }
    }
    return top;
}

// Whether the top level holds every screen, background and flag of the document, judged by
// one quick pass over the text; that spares a walk over every node.
bool holdsEverything(const TopLevel &top, std::string_view source)
{
    const StartTags tags = countStartTags(source);
    if (tags.screens != top.screens || tags.backgrounds != top.backgrounds)
        return false;
    // With one flag in the text, the one found is the first; with none, none was found.
    return tags.secondMenus == 0 || (tags.secondMenus == 1 && top.elements.secondMenu);
}

ParseError errorAt(const SourceText &source, qint64 offset, const QString &message)
{
    const SourceText::Position at = source.position(offset);
    platform::logDebug(
        lcCourse(), QStringLiteral("XMLData"), QStringLiteral("parse"),
        QStringLiteral("%1 (line %2, column %3)").arg(message).arg(at.line).arg(at.column));
    return {message, at.line, at.column};
}

} // namespace

XMLData::XMLData()
    : XMLData(std::make_shared<const pugi::xml_document>())
{ }

XMLData::XMLData(std::shared_ptr<const pugi::xml_document> document,
                 std::optional<std::string_view> source)
    : _document(std::move(document))
{
    TopLevel top = readTopLevel(_document->document_element());
    Elements found = source && holdsEverything(top, *source) ? std::move(top.elements)
                                                             : findEverywhere(*_document);
    _screensList = ScreensList(std::move(found.screens));
    _menu = MenuXMLData(found.menu);
    _showSecondMenu = values::toFlag(values::textUtf8(found.secondMenu));
    _intro = IntroXMLData(top.introduction);
    _video = VideoXMLData(top.video);
    _settings = SettingsXMLData(top.settings);
    _scorm = ScormXMLData(top.scorm);
    _variables = top.variables;
}

ParseResult XMLData::parse(const QByteArray &bytes)
{
    if (bytes.size() > MAX_DOCUMENT_SIZE) {
        return ParseError {
            QStringLiteral("The document is too large (%1 MB; at most %2 MB are read)")
                .arg(bytes.size() / (1024 * 1024))
                .arg(MAX_DOCUMENT_SIZE / (1024 * 1024)),
            1, 1};
    }
    const SourceText source = SourceText::decode(bytes);
    auto document = std::make_shared<pugi::xml_document>();
    const QByteArray &text = source.utf8();
    const pugi::xml_parse_result result = document->load_buffer(
        text.constData(), size_t(text.size()), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        return errorAt(source, result.offset, QString::fromUtf8(result.description()));
    const pugi::xml_node root = document->document_element();
    // pugixml reads any number of top-level elements; a well-formed document has one.
    for (pugi::xml_node extra = root.next_sibling(); extra; extra = extra.next_sibling()) {
        if (extra.type() == pugi::node_element) {
            return errorAt(source, extra.offset_debug(),
                           QStringLiteral("A second root element <%1> follows the first; a "
                                          "document has one")
                               .arg(QString::fromUtf8(extra.name())));
        }
    }
    if (!named(root, "screens")) {
        return errorAt(source, root.offset_debug(),
                       QStringLiteral("The root element is <%1>; a course definition has <screens>")
                           .arg(QString::fromUtf8(root.name())));
    }
    return XMLData(std::move(document), std::string_view(text.constData(), size_t(text.size())));
}

QList<VariableDeclaration> XMLData::getVariables() const
{
    QList<VariableDeclaration> variables;
    for (pugi::xml_node child = _variables.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            variables.append({QString::fromUtf8(child.name()), values::text(child)});
    }
    return variables;
}

} // namespace course
