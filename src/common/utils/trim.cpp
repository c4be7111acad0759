#include "common/utils/trim.h"

namespace common {

namespace {
QString stripEnds(const QString &str, const QString &set)
{
    qsizetype first = 0;
    qsizetype last = str.size();
    while (first < last && set.contains(str.at(first)))
        ++first;
    while (last > first && set.contains(str.at(last - 1)))
        --last;
    return str.mid(first, last - first);
}
} // namespace

QString trim(const QString &str)
{
    return stripEnds(str, QStringLiteral("\t\n\r "));
}

QString trim(const QString &str, const QString &chars)
{
    return stripEnds(str, chars);
}

QString trim(const QString &str, const QStringList &chars)
{
    QString set;
    for (const QString &element : chars) {
        if (!element.isEmpty())
            set += element.at(0);
    }
    return stripEnds(str, set);
}

} // namespace common
