/*
 * Defines the shell's log category, with debug messages off by default.
 */
#include "shell/Log.h"

Q_LOGGING_CATEGORY(lcShell, "lectern.shell", QtInfoMsg)
