#include "common/utils/numbers.h"

#include <cmath>
#include <limits>

namespace common {

double parseLeadingNumber(const QString &text)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size && text.at(i).isSpace())
        ++i;
    const qsizetype start = i;
    if (i < size && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    if (QStringView(text).mid(i).startsWith(u"Infinity"))
        return text.at(start) == u'-' ? -std::numeric_limits<double>::infinity()
                                      : std::numeric_limits<double>::infinity();
    const auto isDigit = [&](qsizetype at) {
        return at < size && text.at(at).isDigit() && text.at(at).unicode() < 128;
    };
    qsizetype digits = 0;
    while (isDigit(i)) {
        ++i;
        ++digits;
    }
    if (i < size && text.at(i) == u'.') {
        ++i;
        while (isDigit(i)) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return std::numeric_limits<double>::quiet_NaN();
    // An exponent counts only when digits follow it.
    if (i < size && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype j = i + 1;
        if (j < size && (text.at(j) == u'+' || text.at(j) == u'-'))
            ++j;
        if (isDigit(j)) {
            while (isDigit(j))
                ++j;
            i = j;
        }
    }
    return QStringView(text).mid(start, i - start).toDouble();
}

} // namespace common
