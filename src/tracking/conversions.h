#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace tracking {

// The integer value of a lesson location: the text read as a whole decimal number, surrounding
// blanks ignored, fraction dropped. Absent, not a number, or beyond the int range gives 0.
int locationToInt(const std::optional<QString> &text);

// How far into the course a screen ID lies, for "further" comparisons: the integer value of a
// numeric ID, and the number after the "s" of an "s" ID (s12 and s12#3 give 12). 0 for an ID
// that is neither.
int screenNumber(const std::optional<QString> &id);

// The value as a number the way a script's value converts: numbers as they are, true 1, false
// and null 0, a text read as a whole (blanks ignored, empty gives 0, anything else NaN), and
// absent or any other kind NaN.
double toNumber(const QVariant &value);

// A number as decimal text in its shortest exact form ("12", "0.5", "NaN", "-Infinity").
QString formatNumber(double value);

} // namespace tracking
