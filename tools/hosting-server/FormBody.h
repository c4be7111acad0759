#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace hosting {

// The fields of an application/x-www-form-urlencoded body (or a query), in order: "+" is a
// space, "%XX" a byte, and the bytes are UTF-8. nullopt for a body that is none (a bad escape,
// bad UTF-8). Decoded here, byte by byte, rather than by the HTTP library the clients use to
// encode, so that a fault both shared could not pass the tests on loopback.
using FormFields = QList<std::pair<QString, QString>>;
std::optional<FormFields> parseForm(const QByteArray &body);

// The value of the first field of that name, if any.
std::optional<QString> formValue(const FormFields &fields, const QString &name);

// One field of a request's raw (still encoded) query; empty when it is absent or undecodable.
QString queryValue(const QByteArray &rawQuery, const QString &name);

} // namespace hosting
