// Feeds arbitrary bytes to the course definition reader and, when they parse, asks every
// reader and the course makers' checks about the result.
#include "Check.h"
#include "Inspect.h"

#include "course/ScreenInfo.h"
#include "course/SourceText.h"
#include "course/XMLData.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

void exercise(const course::XMLData &data, const QByteArray &bytes)
{
    const course::ScreensList &list = data.screensList();
    for (int position = -1; position <= list.length(); ++position) {
        const QString id = list.getScreenID(position);
        const int index = list.getScreenIndexByID(id);
        if (index < -1 || index >= list.length())
            std::abort();
        const int ordinal = list.getMainScreenIndex(position);
        if (ordinal < -1 || ordinal >= list.numMainScreens())
            std::abort();
        (void)list.getMainScreenId(id);
        (void)list.getSubScreens(id);
        (void)course::ScreenInfo(list.getScreenNode(position));
    }
    QList<int> visited;
    list.restoreVisitedScreens(visited, list.length());
    if (visited.size() != list.numMainScreens())
        std::abort();
    (void)list.getNarratorVideos();

    const course::MenuXMLData &menu = data.menu();
    const QList<pugi::xml_node> items = menu.getItemsList();
    for (const pugi::xml_node &item : items) {
        (void)menu.getItemIndex(QString::fromUtf8(item.attribute("item_url").value()));
        (void)course::MenuXMLData::getItemCategory(item);
    }
    (void)menu.getItem(int(items.size()));

    (void)inspectCourse(data);
    (void)checkCourse(QStringLiteral("/nonexistent-course-folder"), bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const course::ParseResult result = course::XMLData::parse(bytes);
    if (result.isOk()) {
        exercise(result.xmlData(), bytes);
    } else {
        const course::ParseError &error = result.error();
        if (error.message.isEmpty() || error.line < 1 || error.column < 1)
            std::abort();
    }
    // Positions anywhere in the text, including past its end.
    const course::SourceText source = course::SourceText::decode(bytes);
    (void)source.position(source.utf8().size() + 1);
    (void)source.invalidUtf8Offset();
    return 0;
}
