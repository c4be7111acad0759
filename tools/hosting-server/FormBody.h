#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace hosting {

// The fields of an application/x-www-form-urlencoded body, in order: "+" is a space, "%XX" a
// byte, and the bytes are UTF-8. nullopt for a body that is none (a bad escape, bad UTF-8).
using FormFields = QList<std::pair<QString, QString>>;
std::optional<FormFields> parseForm(const QByteArray &body);

// The value of the first field of that name, if any.
std::optional<QString> formValue(const FormFields &fields, const QString &name);

} // namespace hosting
