/*
 * Turns the XML of sub-screens into the data that gallery and book movies read. The append
 * functions write elements into a parent the caller supplies; the conversion functions then give
 * such a tree as nested variant maps or as raw XML text. Text is UTF-8 inside the tree and QString
 * outside it, so it is converted at each crossing.
 */
#include "templates/ComponentData.h"
#include "templates/movies.h"

#include "course/values.h"

#include <sstream>

namespace templates::components {

namespace {
void setAttribute(pugi::xml_node element, const char *name, const QString &value)
{
    element.append_attribute(name).set_value(value.toUtf8().constData());
}

void setText(pugi::xml_node element, const QString &value)
{
    // An empty value adds no text node, which leaves the element without children.
    if (!value.isEmpty())
        element.append_child(pugi::node_pcdata).set_value(value.toUtf8().constData());
}

// A size of a content page: the Content element's attribute, or else the integer value of the
// screen's element of that name.
QString contentSize(pugi::xml_node screen, pugi::xml_node content, const char *attribute,
                    const char *element)
{
    // This tests that the attribute exists, not that it has a value: an empty width attribute
    // still wins over the screen's element.
    if (const pugi::xml_attribute given = content.attribute(attribute))
        return QString::fromUtf8(given.value());
    return QString::number(course::values::toInt(course::values::textUtf8(screen.child(element))));
}

QVariantMap toVariant(pugi::xml_node element, int depth)
{
    QVariantMap attributes;
    for (const pugi::xml_attribute attribute : element.attributes())
        attributes.insert(QString::fromUtf8(attribute.name()),
                          QString::fromUtf8(attribute.value()));
    QVariantList children;
    // Bounds the recursion. The element handed in is depth 0, so one at depth 31 still converts
    // its children, while those at depth 32 get an empty children list.
    if (depth < MAX_DEPTH) {
        for (const pugi::xml_node child : element.children()) {
            // Text and comment nodes are skipped here; the element's own text travels under "text"
            // instead.
            if (child.type() == pugi::node_element)
                children << toVariant(child, depth + 1);
        }
    }
    return {{QStringLiteral("name"), QString::fromUtf8(element.name())},
            {QStringLiteral("attributes"), attributes},
            {QStringLiteral("text"), course::values::text(element)},
            {QStringLiteral("children"), children}};
}
} // namespace

QString picture(pugi::xml_node screen)
{
    return movies::firstPresentText(screen, {"Image", "Flash", "img"});
}

void appendAssetList(pugi::xml_node into, const QList<pugi::xml_node> &subScreens,
                     const QString &coursePath)
{
    for (const pugi::xml_node screen : subScreens) {
        pugi::xml_node asset = into.append_child("asset");
        pugi::xml_node media = asset.append_child("media");
        setAttribute(media, "type", QStringLiteral("image"));
        for (const char *name : {"tooltip", "url", "target"})
            setAttribute(media, name, {});
        // A sub-screen without a picture still gets its asset, with the course path alone as text,
        // so assets and sub-screens keep matching by position.
        setText(media, coursePath + picture(screen));
        setAttribute(asset.append_child("about"), "title", {});
    }
}

void appendBookData(pugi::xml_node into, const QList<pugi::xml_node> &subScreens,
                    const QString &coursePath)
{
    pugi::xml_node book = into.append_child("flipbook");
    const std::initializer_list<std::pair<const char *, const char *>> settings = {
        {"width", "700"},
        {"height", "500"},
        {"proportion", "0.7"},
        {"boarder", "5"},
        {"middleboarder", "0.5"},
        {"boardercolor", "0x000000"},
        {"title", "Features Book"},
        {"load", "3"},
        {"bitmapsmoothing", "true"},
        {"doubleclick", "true"},
        {"resizeswf", "true"},
        {"reverse", "false"},
    };
    for (const auto &[name, value] : settings)
        book.append_attribute(name).set_value(value);
    book.append_child("alert");
    pugi::xml_node shadows = book.append_child("shadows");
    for (const char *name : {"inner", "curveglow", "pageshadow", "innerpageshadow"})
        shadows.append_child(name).append_attribute("src").set_value("0");

    for (const pugi::xml_node screen : subScreens) {
        pugi::xml_node page = book.append_child("page");
        const QString src = coursePath + picture(screen);
        const pugi::xml_node video = screen.child("video");
        const pugi::xml_node content = screen.child("Content");
        // The choice rests on text, not on the element being present: an empty video falls through
        // to the next test. A sub-screen with both a video and a Content text becomes a video
        // page.
        if (!course::values::text(video).isEmpty()) {
            setAttribute(page, "type", QStringLiteral("video"));
            setAttribute(page, "src", src);
            setAttribute(page, "videosrc", coursePath + course::values::text(video));
        } else if (!course::values::text(content).isEmpty()) {
            setAttribute(page, "type", QStringLiteral("content"));
            setAttribute(page, "src", src);
            setAttribute(page, "width", contentSize(screen, content, "width", "Content_Width"));
            setAttribute(page, "height", contentSize(screen, content, "height", "Content_Height"));
            // Copies the first child node with all below it into the book's tree, leaving the
            // course data untouched. Later siblings are not copied.
            if (const pugi::xml_node text = content.first_child())
                page.append_copy(text);
        } else {
            // No type is written here; BookScreen reads a missing type as a picture.
            setAttribute(page, "src", src);
        }
    }
}

QVariantMap toVariant(pugi::xml_node element)
{
    return toVariant(element, 0);
}

QVariantList childrenToVariant(pugi::xml_node parent)
{
    QVariantList list;
    // Each child starts again at depth 0, so the depth limit counts from the child and not from
    // the parent. Three elements and a comment give a list of three.
    for (const pugi::xml_node child : parent.children()) {
        if (child.type() == pugi::node_element)
            list << toVariant(child, 0);
    }
    return list;
}

QString childrenToXml(pugi::xml_node parent)
{
    std::ostringstream out;
    // Unlike the variant form, this keeps text and comment nodes too. Raw format adds no
    // indentation or line breaks between nodes.
    for (const pugi::xml_node child : parent.children())
        child.print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

} // namespace templates::components
