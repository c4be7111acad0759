#pragma once

#include "course/XMLData.h"

#include <QString>

namespace course {

// Why a course definition that reads as XML still gives no course: empty when the course has
// screens. Names what the course maker most likely wrote instead (a `<Screen>`, since element
// names are case-sensitive), for the room's alert and the course check alike.
QString noScreensProblem(const XMLData &data);

} // namespace course
