#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace room {

class Screen;

// The screen templates by their registered name. The navigator creates the template of a main
// screen by looking its name up here, so the room never includes a template's header: each
// program calls the registerTemplates() of the template modules it links, which add their
// factories. A factory makes the template's layout; the navigator owns what it returns.
class TemplateRegistry
{
public:
    using Factory = std::function<Screen *()>;

    TemplateRegistry() = delete;

    // Registers (or replaces) the factory of a name.
    static void add(const QString &name, Factory factory);
    static bool contains(const QString &name);
    // A new template of that name; null when the name is not registered or its layout fails.
    static Screen *create(const QString &name);
    static QStringList names();
    // Forgets every registration (tests).
    static void clear();
};

} // namespace room
