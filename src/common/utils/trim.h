#pragma once

#include <QString>
#include <QStringList>

namespace common {

// Strips tab, line feed, carriage return and space from both ends of str.
QString trim(const QString &str);
// Strips the characters of chars from both ends of str.
QString trim(const QString &str, const QString &chars);
// Strips the first character of each element of chars from both ends of str.
QString trim(const QString &str, const QStringList &chars);

} // namespace common
