#pragma once

#include <QString>

#include <array>

#include <QStringList>

#include <pugixml.hpp>

namespace platform {
class MovieClip;
}

// What the templates read from a screen element to find their content.
namespace templates::movies {

// Whether a course path names a content movie: ".swf" in it, as courses name them, or a
// ".qml" file named as it is.
bool namesMovie(const QString &path);

// The text of the first of these elements that the screen has, by presence: an empty element
// is still taken. Empty when it has none of them.
QString firstPresentText(pugi::xml_node screen, const std::array<const char *, 3> &names);

// The buttons that sit deeper in the movie than on its root (which the templates do not
// count), by name, for the course maker's log.
QStringList nestedButtons(const platform::MovieClip *movie);

} // namespace templates::movies
