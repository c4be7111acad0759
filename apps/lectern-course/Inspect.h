#pragma once

#include "course/XMLData.h"

#include <QByteArray>

// `lectern-course inspect`: the course as the player reads it, as one JSON object.
QByteArray inspectCourse(const course::XMLData &data);
