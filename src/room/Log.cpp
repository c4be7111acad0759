#include "room/Log.h"

Q_LOGGING_CATEGORY(lcRoom, "lectern.room", QtInfoMsg)
