#include "course/XMLData.h"

#include "course/Log.h"
#include "course/SourceText.h"
#include "course/values.h"

#include "platform/Log.h"

#include <cstring>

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

XMLData::XMLData(std::shared_ptr<const pugi::xml_document> document)
    : _document(std::move(document))
{
    const pugi::xml_node root = _document->document_element();

    // One walk in document order finds the screens (every `screen` with child elements), the
    // menu (the first `menu` child of a `background`) and the first `show_second_menu`.
    QList<pugi::xml_node> screens;
    pugi::xml_node menu;
    pugi::xml_node secondMenu;
    pugi::xml_node node = _document->first_child();
    while (node) {
        if (node.type() == pugi::node_element) {
            const char *name = node.name();
            if (name[0] == 's' && std::strcmp(name, "screen") == 0) {
                if (hasElementChild(node))
                    screens.append(node);
            } else if (!menu && name[0] == 'm' && std::strcmp(name, "menu") == 0) {
                if (named(node.parent(), "background"))
                    menu = node;
            } else if (!secondMenu && std::strcmp(name, "show_second_menu") == 0) {
                secondMenu = node;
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
    _screensList = ScreensList(std::move(screens));
    _menu = MenuXMLData(menu);
    _showSecondMenu = values::toFlag(values::textUtf8(secondMenu));

    _intro = IntroXMLData(root.child("introduction"));
    _video = VideoXMLData(root.child("video"));
    _settings = SettingsXMLData(root.child("settings"));
    _scorm = ScormXMLData(root.child("scorm"));
    _variables = root.child("variables");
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
    if (!named(root, "screens")) {
        return errorAt(source, root.offset_debug(),
                       QStringLiteral("The root element is <%1>; a course definition has <screens>")
                           .arg(QString::fromUtf8(root.name())));
    }
    return XMLData(std::move(document));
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
