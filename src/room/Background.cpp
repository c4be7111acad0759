#include "room/Background.h"
#include "room/Log.h"
#include "room/RoomContext.h"
#include "room/ScreenNavigator.h"

#include "common/events/MenuEvent.h"
#include "course/MenuXMLData.h"
#include "course/ScreensList.h"
#include "course/XMLData.h"
#include "media/Alerts.h"
#include "menu/MainApplication.h"
#include "menu/Navigator.h"
#include "platform/Log.h"
#include "tracking/SCORM.h"
#include "tracking/SCORMInterface.h"

#include <sstream>

namespace room {

using common::MenuEvent;
using tracking::SCORM;

namespace {
void note(const QString &operation, const QString &detail = {})
{
    platform::logDebug(lcRoom(), QStringLiteral("Background"), operation, detail);
}

bool hasCategories(pugi::xml_node menu)
{
    return bool(menu.find_node([](pugi::xml_node node) {
        return node.type() == pugi::node_element && std::string_view(node.name()) == "category";
    }));
}

// The picture of a menu item: "2.jpg" when it names none, and without a leading "images/".
std::string pictureFile(pugi::xml_node item)
{
    std::string file = item.attribute("pic").value();
    if (file.empty())
        file = "2.jpg";
    const auto slash = file.find('/');
    if (slash != std::string::npos && file.compare(0, slash, "images") == 0)
        file.erase(0, slash + 1);
    return file;
}

void copyAttribute(pugi::xml_node to, const char *name, pugi::xml_node item, const char *from)
{
    if (const pugi::xml_attribute attribute = item.attribute(from))
        to.append_attribute(name) = attribute.value();
}
} // namespace

Background::Background(QQuickItem *parent)
    : View(parent)
{ }

Background::~Background()
{
    delete _loaderSource;
}

QList<int> Background::pictureMenuPositions(const course::MenuXMLData &menu)
{
    QList<int> positions;
    const bool categories = hasCategories(menu.rawXML());
    const auto items = menu.getItemsList();
    for (int position = 0; position < items.size(); ++position) {
        if (!categories || course::MenuXMLData::getItemCategory(items.at(position)))
            positions << position;
    }
    return positions;
}

QByteArray Background::buildMenuData(const course::MenuXMLData &menu)
{
    pugi::xml_document document;
    pugi::xml_node gallery = document.append_child("VirtualGallery");
    pugi::xml_node options = gallery.append_child("options");
    options.append_attribute("imagesFolder") = "images";
    options.append_attribute("thumbsFolder") = "images/thumbs";
    options.append_attribute("viewportMaxWidth") = "1075";
    options.append_attribute("viewportMaxHeight") = platform::Stage::DEFAULT_HEIGHT;
    options.append_attribute("sfx") = "no";
    pugi::xml_node room = gallery.append_child("room");
    for (const auto &[name, value] : {std::pair {"width", "300"},
                                      {"depth", "300"},
                                      {"height", "100"},
                                      {"floorTexU", "2"},
                                      {"floorTexV", "2"},
                                      {"wallTexU", "3"},
                                      {"wallTexV", "1"}})
        room.append_attribute(name) = value;
    pugi::xml_node pictures = gallery.append_child("pictures");
    const bool categories = hasCategories(menu.rawXML());
    for (const pugi::xml_node item : menu.getItemsList()) {
        const auto category = course::MenuXMLData::getItemCategory(item);
        if (categories && !category)
            continue;
        pugi::xml_node picture = pictures.append_child("picture");
        copyAttribute(picture, "thumb", item, "thumbnail");
        picture.append_attribute("category")
            = categories ? category->toStdString().c_str() : "NULL";
        copyAttribute(picture, "screenId", item, "item_url");
        picture.append_attribute("file") = pictureFile(item).c_str();
        copyAttribute(picture, "label", item, "item_label");
        copyAttribute(picture, "zoom", item, "zoom");
        copyAttribute(picture, "rotate", item, "rotate");
    }
    std::ostringstream text;
    document.save(text, "", pugi::format_raw | pugi::format_no_declaration);
    return QByteArray::fromStdString(text.str());
}

void Background::init()
{
    if (_started)
        return;
    _started = true;
    auto *root = new menu::MainApplication;
    _loaderSource = root;
    _thumbsListener = addEventListener(QLatin1String(MenuEvent::THUMBS_LOADED),
                                       [this](platform::Event &) { onThumbsLoaded(); });
    root->setInsideTessel(_room && _room->insideTessel());
    root->addEventListener(QLatin1String(MenuEvent::SELECT), [this](platform::Event &event) {
        if (auto *select = dynamic_cast<MenuEvent *>(&event))
            onSelect(select->index);
    });
    root->setShowSecondMenu(_room && _room->showSecondMenu());
    if (const auto course = _room ? _room->xmlData() : nullptr) {
        const auto configured = course->intro().getLoadingScreenConfig();
        root->setLoadingScreenConfig(
            {configured.text1, configured.text2, configured.image1, configured.image2});
    }
    root->setScreenIndexLookup([self = QPointer<Background>(this)](const QString &id) {
        const ScreenNavigator *navigator = self ? self->navigator() : nullptr;
        return navigator && navigator->screensList()
            ? navigator->screensList()->getScreenIndexByID(id)
            : -1;
    });
    if (_menuData) {
        root->setMenuPositions(pictureMenuPositions(*_menuData));
        root->setData(buildMenuData(*_menuData));
    } else {
        root->setData(buildMenuData(course::MenuXMLData()));
    }
    note(QStringLiteral("init"),
         QStringLiteral("menu of %1 items").arg(_menuData ? _menuData->getItemsList().size() : 0));
    addChild(root);
    Q_EMIT started();
}

void Background::onThumbsLoaded()
{
    // The grid announces its thumbnails too: only the first report starts the course.
    removeEventListener(_thumbsListener);
    _thumbsListener = 0;
    note(QStringLiteral("thumbsLoaded"), QStringLiteral("loading the tracking data"));
    tracking::SCORMInterface *backend = SCORM::getInterface();
    if (backend) {
        backend->signalSet().loaded().addOnce([self = QPointer<Background>(this)](bool success) {
            if (self)
                self->onTrackingLoaded(success);
        });
        SCORM::load();
    }
    Q_EMIT thumbsLoaded();
    if (!backend)
        onTrackingLoaded(false);
}

void Background::onTrackingLoaded(bool success)
{
    if (_courseStarted)
        return;
    _courseStarted = true;
    if (!success)
        media::Alerts::SCORMLoadError();
    if (ScreenNavigator *navigator = this->navigator())
        navigator->restoreProgress();
    if (_loaderSource && _loaderSource->navigator())
        _loaderSource->navigator()->removeLoadingScreen();
    Q_EMIT courseStarted();
}

void Background::onSelect(int menuIndex)
{
    ScreenNavigator *navigator = this->navigator();
    if (!_menuData || !navigator || !navigator->screensList())
        return;
    const pugi::xml_node item = _menuData->getItem(menuIndex);
    const int position = navigator->screensList()->getScreenIndexByID(
        QString::fromUtf8(item.attribute("item_url").value()));
    if (position < 0) {
        note(QStringLiteral("select"),
             QStringLiteral("menu item %1 names no screen").arg(menuIndex));
        // The menu made that thumbnail current: it goes back to the screen shown.
        if (_loaderSource)
            _loaderSource->showCurrent(navigator->menuIndex());
        return;
    }
    // The thumbnail of the main screen shown already (the menu following a sub-screen entered
    // from elsewhere) must not take the learner back to that screen's start.
    if (position == navigator->mainScreenIndex())
        return;
    navigator->setScreenIndex(position, true);
}

ScreenNavigator *Background::navigator() const
{
    return _room ? _room->screenNavigator() : nullptr;
}

void Background::onScreenIndexSet(int screenIndex)
{
    if (_loaderSource && _loaderSource->navigator())
        _loaderSource->navigator()->onScreenIndexSet(screenIndex);
}

void Background::srollMenuToIndex(int menuIndex)
{
    if (_loaderSource)
        _loaderSource->srollMenuToIndex(menuIndex);
}

void Background::onRemovedFromStage()
{
    if (_thumbsListener)
        removeEventListener(_thumbsListener);
    _thumbsListener = 0;
}

} // namespace room
