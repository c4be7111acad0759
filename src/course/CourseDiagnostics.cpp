#include "course/CourseDiagnostics.h"
#include "course/values.h"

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
    values::forEachDescendant(root, [&](pugi::xml_node element) {
        if (std::strcmp(element.name(), "screen") == 0)
            found.screen = true;
        else if (!found.otherCase && ::strcasecmp(element.name(), "screen") == 0)
            found.otherCase = element;
        return false;
    });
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
