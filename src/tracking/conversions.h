#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace tracking {

// The integer value of a lesson location: the text read as a whole decimal number, surrounding
// blanks ignored, fraction dropped. Absent, not a number, or beyond the int range gives 0.
int locationToInt(const std::optional<QString> &text);

// The value as a number the way a script's value converts: numbers as they are, true 1, false
// and null 0, a text read as a whole (blanks ignored, empty gives 0, anything else NaN), and
// absent or any other kind NaN.
double toNumber(const QVariant &value);

// A number as decimal text in its shortest exact form ("12", "0.5", "NaN", "-Infinity").
QString formatNumber(double value);

} // namespace tracking
