#include "course/ScreenInfo.h"

#include "course/geometry.h"
#include "course/values.h"

namespace course {

ScreenInfo::ScreenInfo(pugi::xml_node screen)
{
    _screenID = values::text(screen.child("screen_id"));
    const QPoint offset = geometry::offset(screen);
    _x = offset.x();
    _y = offset.y();

    _title = values::text(screen.child("Title"));
    const QRectF title = geometry::titleBox(screen);
    _titleX = title.x();
    _titleY = title.y();
    _titleWidth = title.width();
    _titleHeight = title.height();

    _content = values::text(screen.child("Content"));
    const QRectF content = geometry::contentBox(screen);
    _contentX = content.x();
    _contentY = content.y();
    _contentWidth = content.width();
    _contentHeight = content.height();

    // The record prefers the content movie; the navigator's own picture list prefers `Image`.
    pugi::xml_node picture = screen.child("Flash");
    if (!picture)
        picture = screen.child("Image");
    if (!picture)
        picture = screen.child("img");
    _img = values::text(picture);
    _imgX = values::toInt(picture.attribute("x").value());
    _imgY = values::toInt(picture.attribute("y").value());
}

} // namespace course
