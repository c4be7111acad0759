#include "templates/registerTemplates.h"
#include "templates/ImagesNoFlash.h"
#include "templates/Loader_2.h"
#include "templates/Loader_3.h"
#include "templates/Loader_animation.h"

#include "platform/Layouts.h"
#include "room/TemplateRegistry.h"

namespace templates {

namespace {
// A step template is made from its authored layout, whose root is the template's layout class.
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
    using room::TemplateRegistry;
    TemplateRegistry::add(QStringLiteral("Loader_animation"),
                          layout<Loader_animation>("Loader_animation"));
    TemplateRegistry::add(QStringLiteral("Loader_3"), layout<Loader_3>("Loader_3"));
    TemplateRegistry::add(QStringLiteral("Loader_2"), layout<Loader_2>("Loader_2"));
    TemplateRegistry::add(QStringLiteral("ImagesNoFlash"), layout<ImagesNoFlash>("ImagesNoFlash"));
}

} // namespace templates
