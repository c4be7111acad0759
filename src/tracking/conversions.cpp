#include "tracking/conversions.h"

#include "common/utils/numbers.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace tracking {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

int locationToInt(const std::optional<QString> &text)
{
    if (!text)
        return 0;
    const std::optional<double> value = common::parseWholeNumber(*text);
    if (!value || !std::isfinite(*value))
        return 0;
    const double truncated = std::trunc(*value);
    if (truncated < std::numeric_limits<int>::min() || truncated > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(truncated);
}

int screenNumber(const std::optional<QString> &id)
{
    if (!id || !id->startsWith(u's'))
        return locationToInt(id);
    const qsizetype hash = id->indexOf(u'#');
    return locationToInt(id->mid(1, hash < 0 ? -1 : hash - 1));
}

double toNumber(const QVariant &value)
{
    if (!value.isValid())
        return NaN;
    if (common::isNumeric(value))
        return value.toDouble();
    switch (value.typeId()) {
    case QMetaType::Nullptr:
        return 0;
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QString: {
        const QString text = value.toString();
        if (text.trimmed().isEmpty())
            return 0;
        return common::parseWholeNumber(text).value_or(NaN);
    }
    default:
        return NaN;
    }
}

QString formatNumber(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    // Plain digits across the range people write by hand; exponent form only at the extremes.
    const double magnitude = std::fabs(value);
    const char format = magnitude >= 1e-6 && magnitude < 1e21 ? 'f' : 'g';
    return QString::number(value, format, QLocale::FloatingPointShortest);
}

} // namespace tracking
