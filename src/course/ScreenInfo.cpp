#include "course/ScreenInfo.h"

#include "course/values.h"

namespace course {

namespace {

using values::textUtf8;
using values::toInt;
using values::toReal;

// An attribute of `box` read as a real when present; else the integer value of `fallback`.
double boxValue(pugi::xml_node box, const char *attribute, pugi::xml_node fallback)
{
    if (const pugi::xml_attribute a = box.attribute(attribute))
        return toReal(a.value());
    return toInt(textUtf8(fallback));
}

} // namespace

ScreenInfo::ScreenInfo(pugi::xml_node screen)
{
    const pugi::xml_node id = screen.child("screen_id");
    _screenID = values::text(id);
    const pugi::xml_attribute idX = id.attribute("x");
    const pugi::xml_attribute idY = id.attribute("y");
    _x = idX ? toInt(idX.value()) : toInt(textUtf8(screen.child("x")));
    _y = idY ? toInt(idY.value()) : toInt(textUtf8(screen.child("y")));

    const pugi::xml_node title = screen.child("Title");
    _title = values::text(title);
    _titleX = boxValue(title, "x", screen.child("Title_x"));
    _titleY = boxValue(title, "y", screen.child("Title_y"));
    _titleWidth = boxValue(title, "width", screen.child("Title_Width"));
    _titleHeight = boxValue(title, "height", screen.child("Title_Height"));

    // The body's fallback geometry is the first of each key anywhere inside the screen.
    const pugi::xml_node content = screen.child("Content");
    _content = values::text(content);
    _contentX = boxValue(content, "x", values::findDescendant(screen, "Content_x"));
    _contentY = boxValue(content, "y", values::findDescendant(screen, "Content_y"));
    _contentWidth = boxValue(content, "width", values::findDescendant(screen, "Content_Width"));
    _contentHeight = boxValue(content, "height", values::findDescendant(screen, "Content_Height"));

    // The record prefers the content movie; the navigator's own picture list prefers `Image`.
    pugi::xml_node picture = screen.child("Flash");
    if (!picture)
        picture = screen.child("Image");
    if (!picture)
        picture = screen.child("img");
    _img = values::text(picture);
    _imgX = toInt(picture.attribute("x").value());
    _imgY = toInt(picture.attribute("y").value());
}

} // namespace course
