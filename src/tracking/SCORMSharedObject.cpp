#include "tracking/SCORMSharedObject.h"
#include "tracking/Log.h"

#include "common/utils/numbers.h"
#include "platform/LocalStore.h"
#include "platform/Log.h"

#include <limits>

namespace tracking {

SCORMSharedObject::SCORMSharedObject() = default;

void SCORMSharedObject::load()
{
    _store = &platform::LocalStore::open(SO_NAME);
    _loaded = true;
    signalSet().loaded().dispatch(true);
}

platform::LocalStore &SCORMSharedObject::store()
{
    if (!_store)
        _store = &platform::LocalStore::open(SO_NAME);
    return *_store;
}

double SCORMSharedObject::getVariable(const QString &name)
{
    const QVariant value = store().value(name);
    if (common::isNumeric(value))
        return value.toDouble();
    if (value.typeId() == QMetaType::QString)
        return common::parseLeadingNumber(value.toString());
    // Absent, or a kind no write of ours produces (a hand-edited file).
    return std::numeric_limits<double>::quiet_NaN();
}

void SCORMSharedObject::setVariable(const QString &name, double value)
{
    write(name, value);
}

std::optional<QString> SCORMSharedObject::lessonLocation()
{
    return text(LESSON_LOCATION_KEY);
}

void SCORMSharedObject::setLessonLocation(const QString &value)
{
    write(LESSON_LOCATION_KEY, value);
}

std::optional<QString> SCORMSharedObject::newLessonLocation()
{
    return text(NEW_LESSON_LOCATION_KEY);
}

void SCORMSharedObject::setNewLessonLocation(const QString &value)
{
    write(NEW_LESSON_LOCATION_KEY, value);
}

std::optional<QString> SCORMSharedObject::text(const QString &key)
{
    platform::LocalStore &s = store();
    if (!s.contains(key))
        return std::nullopt;
    return s.value(key).toString();
}

void SCORMSharedObject::write(const QString &key, const QVariant &value)
{
    platform::LocalStore &s = store();
    s.setValue(key, value);
    // A failed flush costs only persistence: the value stays in the open store for this run.
    if (!s.flush())
        platform::logDebug(lcTracking(), name(), QStringLiteral("flush"), s.lastError());
}

} // namespace tracking
