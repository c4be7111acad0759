#include "menu/XMLLoader.h"
#include "menu/Log.h"

#include "platform/Log.h"

#include <pugixml.hpp>

namespace menu {

namespace {
QString text(const pugi::char_t *value)
{
    return QString::fromUtf8(value);
}

// A present element's missing or unreadable integer attribute reads as 0.
int integer(pugi::xml_node node, const char *name)
{
    return text(node.attribute(name).value()).trimmed().toInt();
}

QString folder(pugi::xml_node node, const char *name, const QString &fallback)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        return fallback;
    QString value = text(attribute.value());
    if (value.endsWith(QLatin1Char('/')))
        value.chop(1);
    return value;
}

std::optional<QString> optionalText(pugi::xml_node node, const char *name)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    return attribute ? std::optional<QString>(text(attribute.value())) : std::nullopt;
}

Picture readPicture(pugi::xml_node node)
{
    Picture picture;
    picture.file = text(node.attribute("file").value());
    picture.thumb = optionalText(node, "thumb");
    picture.label = text(node.attribute("label").value());
    picture.category = text(node.attribute("category").value());
    picture.screenId = optionalText(node, "screenId");
    picture.zoom = optionalText(node, "zoom");
    picture.rotate = optionalText(node, "rotate");
    picture.caption = text(node.first_child().value());
    return picture;
}
} // namespace

XMLLoader::XMLLoader(QObject *parent)
    : QObject(parent)
{ }

void XMLLoader::parse(const QByteArray &document)
{
    _options = {};
    _room = {};
    _pictures.clear();
    pugi::xml_document xml;
    const pugi::xml_parse_result result = xml.load_buffer(document.constData(), document.size());
    if (!result) {
        platform::logDebug(lcMenu(), QStringLiteral("XMLLoader"), QStringLiteral("parse"),
                           QStringLiteral("%1 at offset %2")
                               .arg(QString::fromUtf8(result.description()))
                               .arg(result.offset));
        // Nothing of a broken document is used: the menu starts empty rather than half-read.
        Q_EMIT xmlParsed();
        return;
    }
    int listed = 0;
    for (pugi::xml_node node : xml.document_element().children()) {
        if (node.type() != pugi::node_element)
            continue;
        const QString name = text(node.name());
        if (name == u"options") {
            _options.imagesFolder = folder(node, "imagesFolder", _options.imagesFolder);
            _options.thumbsFolder = folder(node, "thumbsFolder", _options.thumbsFolder);
            _options.viewportMaxWidth = integer(node, "viewportMaxWidth");
            _options.viewportMaxHeight = integer(node, "viewportMaxHeight");
            _options.sfx = text(node.attribute("sfx").value()) != u"no";
        } else if (name == u"room") {
            _room = {integer(node, "width"),     integer(node, "depth"),
                     integer(node, "height"),    integer(node, "floorTexU"),
                     integer(node, "floorTexV"), integer(node, "wallTexU"),
                     integer(node, "wallTexV")};
        } else if (name == u"pictures") {
            for (pugi::xml_node picture : node.children()) {
                if (picture.type() != pugi::node_element)
                    continue;
                if (++listed <= MAX_PICTURES)
                    _pictures << readPicture(picture);
            }
        }
    }
    if (listed > MAX_PICTURES) {
        platform::logDebug(lcMenu(), QStringLiteral("XMLLoader"), QStringLiteral("parse"),
                           QStringLiteral("the menu shows the first %1 of %2 pictures")
                               .arg(MAX_PICTURES)
                               .arg(listed));
    }
    Q_EMIT xmlParsed();
}

} // namespace menu
