#include "templates/Log.h"

Q_LOGGING_CATEGORY(lcTemplates, "lectern.templates", QtInfoMsg)
