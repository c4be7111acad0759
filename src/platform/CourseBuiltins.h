#pragma once

class QJSEngine;

namespace platform {

// The ECMAScript built-ins of an engine that runs course code, made safe to call with any
// argument. The watchdog can only stop script code between its steps, and an engine gives up the
// whole process when an allocation fails; a native built-in runs as one step. So the built-ins
// that may run long or build much from little are replaced (install(), before any course code):
//
// - Array.prototype.sort runs as script code (a stable merge sort), so the time limit holds in it;
// - the Array.prototype methods that walk an array refuse one longer than MAX_LENGTH elements,
//   and Array.from, concat and the typed arrays and ArrayBuffer refuse to make a larger one;
// - repeat, padStart, padEnd, join, concat, replace, replaceAll and split refuse to make a text
//   longer than MAX_STRING characters, or more than MAX_LENGTH pieces (replace and replaceAll
//   run as script code when what they make cannot be bounded first).
//
// A refusal is a RangeError, like the engine's own "Invalid string length": a script error.
class CourseBuiltins
{
public:
    CourseBuiltins() = delete;

    static constexpr int MAX_STRING = 1 << 24; // characters (32 MB)
    static constexpr int MAX_LENGTH = 1 << 22; // elements
    static constexpr int MAX_BYTES = 1 << 26; // of one ArrayBuffer or typed array (64 MB)

    // False (with a log line) when the engine refused the replacement.
    static bool install(QJSEngine *engine);
};

} // namespace platform
