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

    // Whether a message reports a stream that could not be read (the runtime's error 2032).
    static bool isStreamIoError(const QString &message);
};

} // namespace room
