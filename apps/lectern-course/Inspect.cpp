#include "Inspect.h"

#include "CourseFolder.h"
#include "JsonWriter.h"

#include "common/utils/numbers.h"
#include "course/values.h"

namespace {

using Layout = JsonWriter::Layout;

void writeScreens(JsonWriter &json, const course::ScreensList &list)
{
    json.beginArray();
    for (int position = 0; position < list.length(); ++position) {
        const QString id = list.getScreenID(position);
        const bool main = course::ScreensList::isMainScreen(id);
        json.beginObject(Layout::Inline);
        json.key("position").value(position);
        json.key("id").value(id);
        json.key("main").value(main);
        json.key("template").value(coursefolder::templateNumber(list.getScreenNode(position)));
        json.key("mainScreenId").value(list.getMainScreenId(id));
        json.key("mainScreenIndex").value(list.getMainScreenIndex(position));
        json.key("screenIndexByID").value(list.getScreenIndexByID(id));
        if (main) {
            json.key("subScreens").beginArray(Layout::Inline);
            for (const pugi::xml_node &sub : list.getSubScreens(id))
                json.value(course::values::text(sub.child("screen_id")));
            json.endArray();
        }
        json.endObject();
    }
    json.endArray();
}

void writeMenu(JsonWriter &json, const course::MenuXMLData &menu)
{
    json.beginObject();
    json.key("items").beginArray();
    int position = 0;
    for (const pugi::xml_node &item : menu.getItemsList()) {
        json.beginObject(Layout::Inline);
        json.key("position").value(position++);
        json.key("item_url").value(item.attribute("item_url").value());
        json.key("item_label").value(item.attribute("item_label").value());
        json.key("thumbnail").value(item.attribute("thumbnail").value());
        json.key("pic").value(coursefolder::menuPicture(item));
        json.key("category").value(course::MenuXMLData::getItemCategory(item));
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

} // namespace

QByteArray inspectCourse(const course::XMLData &data)
{
    const course::ScreensList &list = data.screensList();
    JsonWriter json;
    json.beginObject();
    json.key("screens");
    writeScreens(json, list);

    json.key("mainScreenIndexes").beginArray(Layout::Inline);
    for (const int index : list.mainScreenIndexes())
        json.value(index);
    json.endArray();
    json.key("numMainScreens").value(list.numMainScreens());
    json.key("length").value(list.length());
    json.key("narratorVideos").beginArray(Layout::Inline);
    for (const QString &path : list.getNarratorVideos())
        json.value(path);
    json.endArray();

    json.key("menu");
    writeMenu(json, data.menu());

    const course::SettingsXMLData &settings = data.settings();
    json.key("settings").beginObject(Layout::Inline);
    json.key("preloader").value(settings.preloader());
    if (const std::optional<quint32> colour = settings.titleColor())
        json.key("titleColor").value(*colour);
    else
        json.key("titleColor").null();
    json.key("fadeNarrator").value(settings.fadeNarrator());
    json.key("videoFadesIn").value(settings.videoFadesIn());
    json.endObject();

    const course::VideoXMLData &video = data.video();
    json.key("video").beginObject(Layout::Inline);
    json.key("server").value(video.getServer());
    json.key("name").value(video.getName());
    json.key("width").value(video.getWidth());
    json.key("height").value(video.getHeight());
    json.key("slidesIn").value(video.getSlidesIn());
    json.key("fileVisible").value(video.getFileVisible());
    json.endObject();

    json.key("scorm").beginObject(Layout::Inline);
    json.key("courseName").value(data.scorm().getCourseName());
    json.key("finishScreen").value(data.scorm().getFinishScreen());
    json.endObject();

    const course::LoadingScreenConfig loading = data.intro().getLoadingScreenConfig();
    json.key("intro").beginObject();
    json.key("showIntro").value(data.intro().showIntro());
    json.key("loadingScreenConfigured").value(data.intro().isLoadingScreenConfigured());
    json.key("loadingScreen").beginObject(Layout::Inline);
    json.key("text1").value(loading.text1);
    json.key("text2").value(loading.text2);
    json.key("image1").value(loading.image1);
    json.key("image2").value(loading.image2);
    json.endObject();
    json.endObject();

    json.key("variables").beginArray();
    for (const course::VariableDeclaration &variable : data.getVariables()) {
        json.beginObject(Layout::Inline);
        json.key("name").value(variable.name);
        json.key("default").value(common::parseLeadingNumber(variable.text));
        json.endObject();
    }
    json.endArray();

    json.key("showSecondMenu").value(data.showSecondMenu());
    json.endObject();
    return json.result();
}
