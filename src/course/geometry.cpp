/*
 * Turns a screen element's attributes and legacy keys into points and rectangles. Attributes of
 * boxes and of other elements go through checked(), which bounds the value and tells the caller's
 * notes of a correction; legacy integers are bounded silently in boxValue(). offset() takes
 * neither path, so its values are not held within MAX_EXTENT.
 */
#include "course/geometry.h"

#include "course/values.h"

#include <algorithm>
#include <cmath>

namespace course::geometry {

namespace {

bool isSizeName(const char *name)
{
    return qstrcmp(name, "width") == 0 || qstrcmp(name, "height") == 0;
}

// A size stops at 0; every other name is treated as a position and may go down to -MAX_EXTENT.
double lowest(const char *name)
{
    return isSizeName(name) ? 0 : -MAX_EXTENT;
}

double checked(pugi::xml_node element, pugi::xml_attribute attribute, const Notes &notes)
{
    const double value = values::toReal(attribute.value());
    const auto tell = [&](const QString &what) {
        if (notes)
            notes(QStringLiteral("%1 %2=\"%3\" %4")
                      .arg(QString::fromUtf8(element.name()), QString::fromUtf8(attribute.name()),
                           QString::fromUtf8(attribute.value()), what));
    };
    // This has to precede the range test: NaN compares false with both bounds and would be
    // returned unchanged.
    if (!std::isfinite(value)) {
        tell(QStringLiteral("is not a number; 0 is used"));
        return 0;
    }
    const double low = lowest(attribute.name());
    if (value < low || value > MAX_EXTENT) {
        tell(QStringLiteral("is out of range"));
        // For example, width="-20" becomes 0 and x="-3500" becomes -3000.
        return std::clamp(value, low, MAX_EXTENT);
    }
    return value;
}

// One value of a box: the box element's attribute, else the legacy key's integer.
double boxValue(pugi::xml_node box, const char *name, pugi::xml_node legacy, const Notes &notes)
{
    // A present attribute wins even when it is unreadable and gives 0; the legacy key is not tried
    // then.
    if (const pugi::xml_attribute a = box.attribute(name))
        return checked(box, a, notes);
    return std::clamp(double(values::toInt(values::textUtf8(legacy))), lowest(name), MAX_EXTENT);
}

} // namespace

QPoint offset(pugi::xml_node screen)
{
    const pugi::xml_node id = screen.child("screen_id");
    const pugi::xml_attribute x = id.attribute("x");
    const pugi::xml_attribute y = id.attribute("y");
    // x and y are chosen separately, so one may come from an attribute and the other from a child
    // element.
    return QPoint(x ? values::toInt(x.value()) : values::toInt(values::textUtf8(screen.child("x"))),
                  y ? values::toInt(y.value())
                    : values::toInt(values::textUtf8(screen.child("y"))));
}

QRectF titleBox(pugi::xml_node screen, const Notes &notes)
{
    const pugi::xml_node box = screen.child("Title");
    return QRectF(boxValue(box, "x", screen.child("Title_x"), notes),
                  boxValue(box, "y", screen.child("Title_y"), notes),
                  boxValue(box, "width", screen.child("Title_Width"), notes),
                  boxValue(box, "height", screen.child("Title_Height"), notes));
}

QRectF contentBox(pugi::xml_node screen, const Notes &notes)
{
    const pugi::xml_node box = screen.child("Content");
    const auto legacy = [screen](const char *name) {
        return values::findDescendant(screen, name);
    };
    return QRectF(boxValue(box, "x", legacy("Content_x"), notes),
                  boxValue(box, "y", legacy("Content_y"), notes),
                  boxValue(box, "width", legacy("Content_Width"), notes),
                  boxValue(box, "height", legacy("Content_Height"), notes));
}

double attribute(pugi::xml_node element, const char *name, double fallback, const Notes &notes)
{
    const pugi::xml_attribute a = element.attribute(name);
    // The fallback is returned as given, without the range check.
    return a ? checked(element, a, notes) : fallback;
}

} // namespace course::geometry
