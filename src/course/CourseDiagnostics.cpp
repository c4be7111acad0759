#include "course/CourseDiagnostics.h"

#include <cstring>
#include <strings.h>

namespace course {

namespace {

// The first element named "screen" in another letter case, and whether any `screen` is there.
struct Found
{
    pugi::xml_node otherCase;
    bool screen = false;
};

Found look(const pugi::xml_node &root)
{
    Found found;
    for (pugi::xml_node node = root.first_child(); node;) {
        if (node.type() == pugi::node_element) {
            if (std::strcmp(node.name(), "screen") == 0)
                found.screen = true;
            else if (!found.otherCase && ::strcasecmp(node.name(), "screen") == 0)
                found.otherCase = node;
        }
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            continue;
        }
        while (node != root && !node.next_sibling())
            node = node.parent();
        if (node == root)
            break;
        node = node.next_sibling();
    }
    return found;
}

} // namespace

QString noScreensProblem(const XMLData &data)
{
    if (data.screensList().length() > 0)
        return {};
    const Found found = look(data.document().document_element());
    if (found.otherCase) {
        return QStringLiteral("The course has no screens: <%1> is not <screen> (element names "
                              "are case-sensitive)")
            .arg(QString::fromUtf8(found.otherCase.name()));
    }
    if (found.screen)
        return QStringLiteral("The course has no screens: no <screen> element holds any element");
    return QStringLiteral("The course has no screens: the document has no <screen> element");
}

} // namespace course
