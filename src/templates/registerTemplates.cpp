#include "templates/registerTemplates.h"
#include "templates/Blocks3DScreen.h"
#include "templates/Blocks3D_V2_Screen.h"
#include "templates/BookScreen.h"
#include "templates/FolderScreen.h"
#include "templates/ImagesNoFlash.h"
#include "templates/Loader_2.h"
#include "templates/Loader_3.h"
#include "templates/Loader_animation.h"
#include "templates/MultiButton.h"
#include "templates/MultiButton2.h"
#include "templates/MultiButton3.h"
#include "templates/MultiContent.h"
#include "templates/SortableListScreen.h"
#include "templates/ThumbnailScreen.h"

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

// The movie templates have no artwork of their own: the content movie is the screen.
template<typename T>
room::TemplateRegistry::Factory plain()
{
    return []() -> room::Screen * {
        return new T;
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
    TemplateRegistry::add(QStringLiteral("MultiButton"), plain<MultiButton>());
    TemplateRegistry::add(QStringLiteral("MultiButton2"), plain<MultiButton2>());
    TemplateRegistry::add(QStringLiteral("MultiButton3"), plain<MultiButton3>());
    TemplateRegistry::add(QStringLiteral("MultiContent"), plain<MultiContent>());
    TemplateRegistry::add(QStringLiteral("ImagesNoFlash"), layout<ImagesNoFlash>("ImagesNoFlash"));
    // The component templates: the component, loaded from the course, is the screen.
    TemplateRegistry::add(QStringLiteral("Blocks3DScreen"), plain<Blocks3DScreen>());
    TemplateRegistry::add(QStringLiteral("Blocks3D_V2_Screen"), plain<Blocks3D_V2_Screen>());
    TemplateRegistry::add(QStringLiteral("BookScreen"), plain<BookScreen>());
    TemplateRegistry::add(QStringLiteral("SortableList"), plain<SortableListScreen>());
    TemplateRegistry::add(QStringLiteral("FolderScreen"), layout<FolderScreen>("FolderScreen"));
    // Selected by no Template number; there for courses' tools that name it.
    TemplateRegistry::add(QStringLiteral("ThumbnailScreen"), plain<ThumbnailScreen>());
}

} // namespace templates
