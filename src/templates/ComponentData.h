#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <pugixml.hpp>

// The data the component templates build from a screen's sub-screens for the component they
// host, and the form components read it in.
namespace templates::components {

// The picture a sub-screen names for a gallery tile or a book page: the text of its first
// present element of "Image", "Flash", "img", empty when it has none.
QString picture(pugi::xml_node screen);

// The gallery's asset list, appended to `into`: one "asset" per sub-screen, in order, holding a
// "media" element (type "image", empty tooltip, url and target, the course path followed by the
// picture as its text) and an "about" element with an empty title.
void appendAssetList(pugi::xml_node into, const QList<pugi::xml_node> &subScreens,
                     const QString &coursePath);

// The book's data, appended to `into`: one "flipbook" element with the book's settings, an
// empty "alert", the "shadows" and one "page" per sub-screen. A sub-screen with a "video" is a
// video page, else one with a "Content" a content page (its size from the Content's attributes
// or else the screen's Content_Width and Content_Height, its rich text as the page's content),
// else a picture page.
void appendBookData(pugi::xml_node into, const QList<pugi::xml_node> &subScreens,
                    const QString &coursePath);

// An element as components read it: {name, attributes (a map of texts), text (its own
// character data), children (the child elements, each in this form)}. Elements deeper than
// MAX_DEPTH below it are left out.
static constexpr int MAX_DEPTH = 32;
QVariantMap toVariant(pugi::xml_node element);
// The child elements of a node, each as above (the asset list has no wrapping element).
QVariantList childrenToVariant(pugi::xml_node parent);

// The child nodes of a node as XML text (what a drive state shows of the data handed over).
QString childrenToXml(pugi::xml_node parent);

} // namespace templates::components
