#include "platform/Layouts.h"
#include "platform/Log.h"
#include "platform/QmlEngines.h"

#include <QQmlComponent>
#include <QQmlEngine>

namespace platform {

namespace {
// The C++ class behind an object made from QML (whose own class is a generated subclass).
QString cppClassName(const QObject *object)
{
    const QMetaObject *meta = object->metaObject();
    while (meta->superClass() && QByteArray(meta->className()).contains("_QML"))
        meta = meta->superClass();
    return QLatin1String(meta->className());
}
} // namespace

QUrl Layouts::url(const QString &name)
{
    return QUrl(QStringLiteral("qrc:/lectern/%1.qml").arg(name));
}

QObject *Layouts::createObject(const QUrl &url, const QMetaObject *rootClass)
{
    QQmlEngine *engine = QmlEngines::shared();
    QQmlComponent component(engine, url, QQmlComponent::PreferSynchronous);
    QObject *object = component.isReady() ? component.create() : nullptr;
    if (!object) {
        QStringList errors;
        const auto list = component.errors();
        for (const QQmlError &error : list)
            errors << error.toString();
        logDebug(lcPlatform(), QStringLiteral("Layouts"), QStringLiteral("create"),
                 QStringLiteral("%1: %2").arg(url.toString(), errors.join(QLatin1String("; "))));
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    if (rootClass && !rootClass->cast(object)) {
        logDebug(
            lcPlatform(), QStringLiteral("Layouts"), QStringLiteral("create"),
            QStringLiteral("%1: the root is a %2, not a %3")
                .arg(url.toString(), cppClassName(object), QLatin1String(rootClass->className())));
        delete object;
        return nullptr;
    }
    return object;
}

} // namespace platform
