#include "templates/registerTemplates.h"
#include "templates/ImagesNoFlash.h"

#include "platform/Layouts.h"
#include "room/TemplateRegistry.h"

namespace templates {

namespace {
// A template is made from its authored layout, whose root is the template's layout class.
template<typename T>
room::TemplateRegistry::Factory layout(const char *name)
{
    return [name]() -> room::Screen * {
        return platform::Layouts::create<T>(QStringLiteral("templates/") + QLatin1String(name));
    };
}
} // namespace

void registerTemplates()
{
    room::TemplateRegistry::add(QStringLiteral("ImagesNoFlash"),
                                layout<ImagesNoFlash>("ImagesNoFlash"));
}

} // namespace templates
