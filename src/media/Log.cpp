#include "media/Log.h"

Q_LOGGING_CATEGORY(lcMedia, "lectern.media", QtInfoMsg)
