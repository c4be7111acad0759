#include "platform/ObjectAccess.h"
#include "platform/Log.h"
#include "platform/MovieClip.h"
#include "platform/QmlEngines.h"
#include "platform/ScriptWatchdog.h"

#include <QJSValue>
#include <QPointer>
#include <QQmlEngine>

namespace platform::objectAccess {

namespace {

QJSEngine *engineFor(const QObject *object)
{
    if (QQmlEngine *engine = qmlEngine(object))
        return engine;
    return QmlEngines::shared();
}

QJSValue wrapperOf(QObject *object)
{
    QJSEngine *engine = engineFor(object);
    const auto ownership = QJSEngine::objectOwnership(object);
    QJSValue wrapper = engine->toScriptValue(object);
    // Wrapping must not hand a C++-owned object to the garbage collector.
    QJSEngine::setObjectOwnership(object, ownership);
    return wrapper;
}

} // namespace

QVariant read(const QObject *object, const QString &name)
{
    if (!object || name.isEmpty())
        return {};
    QVariant value = object->property(name.toUtf8().constData());
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    return value;
}

bool write(QObject *object, const QString &name, const QVariant &value)
{
    if (!object || name.isEmpty())
        return false;
    const QByteArray key = name.toUtf8();
    if (object->metaObject()->indexOfProperty(key.constData()) < 0)
        return false;
    return object->setProperty(key.constData(), value);
}

bool hasOperation(const QObject *object, const QString &name)
{
    if (!object || name.isEmpty())
        return false;
    return wrapperOf(const_cast<QObject *>(object)).property(name).isCallable();
}

QVariant call(QObject *object, const QString &name, const QVariantList &arguments, bool *ok)
{
    if (ok)
        *ok = false;
    if (!object || name.isEmpty())
        return {};
    QJSEngine *engine = engineFor(object);
    QJSValue self = wrapperOf(object);
    QJSValue function = self.property(name);
    if (!function.isCallable()) {
        logDebug(lcPlatform(), QStringLiteral("objectAccess"), QStringLiteral("call"),
                 QStringLiteral("no operation %1").arg(name));
        return {};
    }
    QJSValueList jsArguments;
    for (const QVariant &argument : arguments)
        jsArguments.append(engine->toScriptValue(argument));
    const QPointer<QObject> alive(object);
    ScriptWatchdog::Scope scope(engine);
    const QJSValue result = function.callWithInstance(self, jsArguments);
    if (scope.interrupted()) {
        const QString reason = name + QStringLiteral(": ") + scope.reason();
        logDebug(lcPlatform(), QStringLiteral("objectAccess"), QStringLiteral("call"), reason);
        // A movie whose operation never returns is given up like one whose frame never ends.
        if (auto *clip = qobject_cast<MovieClip *>(alive.data()))
            clip->abandon(reason);
        return {};
    }
    if (result.isError()) {
        logDebug(lcPlatform(), QStringLiteral("objectAccess"), QStringLiteral("call"),
                 QStringLiteral("%1 failed: %2").arg(name, result.toString()));
        return {};
    }
    if (ok)
        *ok = true;
    return result.toVariant();
}

} // namespace platform::objectAccess
