#include "menu/Log.h"

Q_LOGGING_CATEGORY(lcMenu, "lectern.menu", QtInfoMsg)
