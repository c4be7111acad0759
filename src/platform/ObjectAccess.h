#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

class QObject;

namespace platform {

// Reading properties and calling operations by name on loaded content (a movie's own
// `property` declarations and `function`s as well as C++ properties and invokables).
namespace objectAccess {

// The property's value; JavaScript values come back as plain variants. Invalid when absent.
QVariant read(const QObject *object, const QString &name);
bool write(QObject *object, const QString &name, const QVariant &value);
bool hasOperation(const QObject *object, const QString &name);
// Calls the operation with the arguments; *ok tells whether it existed and ran without error.
QVariant call(QObject *object, const QString &name, const QVariantList &arguments = {},
              bool *ok = nullptr);

} // namespace objectAccess
} // namespace platform
