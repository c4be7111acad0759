#include "tracking/Log.h"

Q_LOGGING_CATEGORY(lcTracking, "lectern.tracking", QtInfoMsg)
