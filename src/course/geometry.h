#pragma once

#include <QPoint>
#include <QRectF>
#include <QString>

#include <pugixml.hpp>

#include <functional>

// The geometry a screen element gives its boxes, its offset and the views it places (extra
// boxes, the screen video): one reading, for the navigator's layout and the screen record alike.
namespace course::geometry {

// Positions and sizes beyond this many scene points (nearly three scenes) are a course's
// mistake: they are brought back within it, so that no box is drawn the size of a building.
inline constexpr double MAX_EXTENT = 3000;

// Receives a line for each attribute that was corrected, such as
// `Title x="abc" is not a number; 0 is used`, for the caller to log under its own name.
using Notes = std::function<void(const QString &line)>;

// The screen's offset: `screen_id`'s attributes x and y, else its children x and y.
QPoint offset(pugi::xml_node screen);

// The title box (`Title`) and the body box (`Content`) of a screen. Each of x, y, width and
// height is the box element's attribute, read as a real, where it has it; else the integer value
// of the legacy key: `Title_x` ... as a direct child of the screen, `Content_x` ... the first
// found anywhere inside it. An attribute that is no number reads 0, a size is at least 0, and
// every value stays within MAX_EXTENT; an attribute's correction is noted.
QRectF titleBox(pugi::xml_node screen, const Notes &notes = {});
QRectF contentBox(pugi::xml_node screen, const Notes &notes = {});

// A geometry attribute of any element by the same rule (width and height are sizes); fallback
// when the element does not have it.
double attribute(pugi::xml_node element, const char *name, double fallback,
                 const Notes &notes = {});

} // namespace course::geometry
