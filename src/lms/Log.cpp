/*
 * Defines the lectern.lms logging category, which leaves out debug messages by default.
 */
#include "lms/Log.h"

Q_LOGGING_CATEGORY(lcLms, "lectern.lms", QtInfoMsg)
