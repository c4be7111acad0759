#include "course/Log.h"

Q_LOGGING_CATEGORY(lcCourse, "lectern.course", QtInfoMsg)
