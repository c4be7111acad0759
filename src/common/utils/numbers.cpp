#include "common/utils/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace common {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

char16_t code(char c)
{
    return char16_t(static_cast<unsigned char>(c));
}
char16_t code(QChar c)
{
    return c.unicode();
}

bool isBlank(char16_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char16_t c)
{
    return c >= '0' && c <= '9';
}

// A number too large or too small for a double: infinity or zero by its decimal magnitude.
double outOfRange(std::string_view digits)
{
    long long magnitude = 0;
    size_t i = 0;
    while (i < digits.size() && digits[i] == '0')
        ++i;
    if (i < digits.size() && isDigit(code(digits[i]))) {
        for (; i < digits.size() && isDigit(code(digits[i])); ++i)
            ++magnitude;
    } else if (i < digits.size() && digits[i] == '.') {
        for (++i; i < digits.size() && digits[i] == '0'; ++i)
            --magnitude;
    }
    const size_t e = digits.find_first_of("eE");
    if (e != std::string_view::npos) {
        long long exponent = 0;
        size_t j = e + 1;
        const bool negativeExponent = j < digits.size() && digits[j] == '-';
        if (j < digits.size() && (digits[j] == '-' || digits[j] == '+'))
            ++j;
        for (; j < digits.size() && exponent < 1'000'000'000; ++j)
            exponent = exponent * 10 + (digits[j] - '0');
        magnitude += negativeExponent ? -exponent : exponent;
    }
    return magnitude > 0 ? INF : 0.0;
}

struct Scanned
{
    double value = NaN;
    qsizetype end = 0; // just after the number
};

// The number at `from` (no blanks skipped), or nullopt.
template<typename Text>
std::optional<Scanned> scan(const Text &text, qsizetype from)
{
    const qsizetype size = qsizetype(text.size());
    qsizetype i = from;
    bool negative = false;
    if (i < size && (code(text[i]) == '+' || code(text[i]) == '-')) {
        negative = code(text[i]) == '-';
        ++i;
    }
    static constexpr char16_t INFINITY_TEXT[] = u"Infinity";
    qsizetype matched = 0;
    while (matched < 8 && i + matched < size && code(text[i + matched]) == INFINITY_TEXT[matched])
        ++matched;
    if (matched == 8)
        return Scanned {negative ? -INF : INF, i + 8};

    const qsizetype start = i;
    qsizetype digits = 0;
    for (; i < size && isDigit(code(text[i])); ++i)
        ++digits;
    if (i < size && code(text[i]) == '.') {
        for (++i; i < size && isDigit(code(text[i])); ++i)
            ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (i < size && (code(text[i]) == 'e' || code(text[i]) == 'E')) {
        qsizetype j = i + 1;
        if (j < size && (code(text[i + 1]) == '+' || code(text[i + 1]) == '-'))
            ++j;
        if (j < size && isDigit(code(text[j]))) {
            while (j < size && isDigit(code(text[j])))
                ++j;
            i = j;
        }
    }
    // The scanned part is ASCII: from_chars reads it exactly.
    std::string ascii;
    ascii.reserve(size_t(i - start));
    for (qsizetype k = start; k < i; ++k)
        ascii += char(code(text[k]));
    double value = 0.0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        value = outOfRange(ascii);
    else if (result.ec != std::errc())
        return std::nullopt;
    return Scanned {negative ? -value : value, i};
}

template<typename Text>
qsizetype skipBlanks(const Text &text, qsizetype from)
{
    while (from < qsizetype(text.size()) && isBlank(code(text[from])))
        ++from;
    return from;
}

template<typename Text>
std::optional<double> whole(const Text &text)
{
    const auto scanned = scan(text, skipBlanks(text, 0));
    if (!scanned || skipBlanks(text, scanned->end) != qsizetype(text.size()))
        return std::nullopt;
    return scanned->value;
}

} // namespace

bool isNumeric(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

double parseLeadingNumber(QStringView text)
{
    const auto scanned = scan(text, skipBlanks(text, 0));
    return scanned ? scanned->value : NaN;
}

std::optional<double> parseWholeNumber(QStringView text)
{
    return whole(text);
}

std::optional<double> parseWholeNumber(std::string_view utf8)
{
    return whole(utf8);
}

} // namespace common
