#pragma once

#include <QQuickItem>
#include <QString>

namespace platform {

// Authored layouts: QML files whose root is a view class written in C++ and whose parts carry
// objectNames. A module lists them with lectern_add_qml_module(... LAYOUTS qml/Name.qml) and they
// are found at qrc:/lectern/<module>/Name.qml. The C++ class finds its parts by name (View::child,
// View::find); the QML holds no logic.
class Layouts
{
public:
    Layouts() = delete;

    // "media/ThumbsPreloader" -> qrc:/lectern/media/ThumbsPreloader.qml
    static QUrl url(const QString &name);

    // Makes the layout with the shared engine; null (and a log line with the QML errors) when it
    // cannot be made or its root is not a T.
    template<typename T>
    static T *create(const QString &name, QQuickItem *parent = nullptr)
    {
        QObject *object = createObject(url(name), &T::staticMetaObject);
        auto *view = qobject_cast<T *>(object);
        if (view && parent)
            view->setParentItem(parent);
        return view;
    }

    // The object made from a QML address, checked against a root class (when given).
    static QObject *createObject(const QUrl &url, const QMetaObject *rootClass = nullptr);
};

} // namespace platform
