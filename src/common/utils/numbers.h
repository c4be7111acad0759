#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>
#include <string_view>

namespace common {

// The one reading of decimal numbers in texts, shared by the course definition, the stores and
// the tracking values: an optional sign, then "Infinity" or digits with an optional fraction and
// an optional exponent (which counts only when digits follow it). Only ASCII blanks and digits
// count; "inf", "nan" and hexadecimal are no numbers. Magnitudes beyond a double give infinity
// or zero.

// The number a text begins with, after leading blanks; the rest is ignored ("12abc" gives 12).
// NaN when the text begins with none.
double parseLeadingNumber(QStringView text);

// The number that is the whole text, blanks around it ignored; nullopt for anything else
// (the empty text included).
std::optional<double> parseWholeNumber(QStringView text);
std::optional<double> parseWholeNumber(std::string_view utf8);

// Whether a variant holds a number (an integer or floating-point kind; not a text, flag or null).
bool isNumeric(const QVariant &value);

} // namespace common
