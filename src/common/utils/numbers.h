#pragma once

#include <QString>

namespace common {

// Reads the number a text begins with, the lenient way stored and authored values are read:
// leading white space is skipped, then a decimal number with optional sign, fraction and
// exponent is taken and the rest ignored ("12abc" gives 12). NaN when the text begins with none.
double parseLeadingNumber(const QString &text);

} // namespace common
