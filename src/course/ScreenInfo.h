#pragma once

#include <QString>

#include <pugixml.hpp>

namespace course {

// The value record of one screen element, as the step and component templates keep it.
// Everything is read once, at construction; the geometry by the navigator's rules
// (course/geometry.h), corrections unnoted.
class ScreenInfo
{
public:
    ScreenInfo() = default;
    explicit ScreenInfo(pugi::xml_node screen);

    QString screenID() const { return _screenID; }
    // Offset of the screen: `screen_id`'s attributes x, y, else the children x, y.
    int x() const { return _x; }
    int y() const { return _y; }

    QString title() const { return _title; }
    double titleX() const { return _titleX; }
    double titleY() const { return _titleY; }
    double titleWidth() const { return _titleWidth; }
    double titleHeight() const { return _titleHeight; }

    QString content() const { return _content; }
    double contentX() const { return _contentX; }
    double contentY() const { return _contentY; }
    double contentWidth() const { return _contentWidth; }
    double contentHeight() const { return _contentHeight; }

    // The first of `Flash`, `Image`, `img` the screen has, and that element's x, y.
    QString img() const { return _img; }
    int img_x() const { return _imgX; }
    int img_y() const { return _imgY; }

private:
    QString _screenID;
    int _x = 0;
    int _y = 0;
    QString _title;
    double _titleX = 0;
    double _titleY = 0;
    double _titleWidth = 0;
    double _titleHeight = 0;
    QString _content;
    double _contentX = 0;
    double _contentY = 0;
    double _contentWidth = 0;
    double _contentHeight = 0;
    QString _img;
    int _imgX = 0;
    int _imgY = 0;
};

} // namespace course
