#include "templates/SortableListScreen.h"
#include "templates/ComponentData.h"

#include "platform/MovieClip.h"
#include "room/ScreenNavigator.h"

namespace templates {

SortableListScreen::SortableListScreen(QQuickItem *parent)
    : ComponentScreen(QStringLiteral("SortableListScreen"), QStringLiteral("SortableList.swf"),
                      parent)
{ }

void SortableListScreen::onInit()
{
    if (room::ScreenNavigator *navigator = sn())
        navigator->setCanGoForward(false);
    showTitleAndContent();
    loadComponent();
    setVisible(true);
}

void SortableListScreen::componentLoaded(platform::MovieClip *list)
{
    list->writeProperty(QStringLiteral("insideTessel"), insideTessel());
    callComponent(QStringLiteral("setCoursePath"), {coursePath()});
    if (!component())
        return;
    listenOnStage(QStringLiteral("listLoaded"), [this](platform::Event &) { listLoadedHandler(); });
    listenOnStage(QStringLiteral("listSorted"), [this](platform::Event &) { listSortedHandler(); });
    expectReady(QStringLiteral("listLoaded"));
    list->gotoAndPlay(2);
}

void SortableListScreen::componentFailed(const QString &message)
{
    note(QStringLiteral("load"), QStringLiteral("Error loading SortableList.swf"));
    note(QStringLiteral("load"), message);
}

void SortableListScreen::listLoadedHandler()
{
    if (!component())
        return;
    markReady();
    callComponent(QStringLiteral("setData"), {components::toVariant(data())});
}

void SortableListScreen::listSortedHandler()
{
    if (room::ScreenNavigator *navigator = sn(); navigator && component())
        navigator->setCanGoForward(true);
}

void SortableListScreen::describeComponent(QVariantMap &description) const
{
    if (const platform::MovieClip *list = component()) {
        description.insert(QStringLiteral("order"), list->readProperty(QStringLiteral("order")));
        description.insert(QStringLiteral("inPlace"),
                           list->readProperty(QStringLiteral("inPlace")));
        description.insert(QStringLiteral("checked"),
                           list->readProperty(QStringLiteral("checked")).toBool());
    }
}

void SortableListScreen::componentRemoved()
{
    callComponent(QStringLiteral("destroy"));
    unloadComponent();
}

} // namespace templates
