#pragma once

#include <QString>
#include <QtGlobal>

namespace room {

// While the room runs, input and output errors of streams (a missing picture, video or sound
// that content asked for) are dropped silently; every other message passes on unchanged.
class ErrorFilter
{
public:
    ErrorFilter() = delete;

    static void install();
    static void remove();
    static bool isInstalled();

    // Whether a message of that logging category is one of Qt's own reports of a stream that
    // could not be read (the runtime's error 2032): only its start counts, and the player's own
    // lines ("lectern.*"), which may quote such a report, never are.
    static bool isStreamIoError(const char *category, const QString &message);
};

} // namespace room
