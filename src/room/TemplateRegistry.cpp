#include "room/TemplateRegistry.h"
#include "room/Screen.h"

#include <QHash>

namespace room {

namespace {
QHash<QString, TemplateRegistry::Factory> &factories()
{
    static QHash<QString, TemplateRegistry::Factory> table;
    return table;
}
} // namespace

void TemplateRegistry::add(const QString &name, Factory factory)
{
    if (factory)
        factories().insert(name, std::move(factory));
    else
        factories().remove(name);
}

bool TemplateRegistry::contains(const QString &name)
{
    return factories().contains(name);
}

Screen *TemplateRegistry::create(const QString &name)
{
    const auto it = factories().constFind(name);
    return it == factories().constEnd() ? nullptr : (*it)();
}

QStringList TemplateRegistry::names()
{
    QStringList list = factories().keys();
    list.sort();
    return list;
}

void TemplateRegistry::clear()
{
    factories().clear();
}

} // namespace room
