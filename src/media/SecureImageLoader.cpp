#include "media/SecureImageLoader.h"

#include "media/Log.h"

#include "course/values.h"
#include "platform/Bitmap.h"
#include "platform/Log.h"
#include "platform/QmlEngines.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>

namespace media {

namespace {

QString attribute(pugi::xml_node element, const char *name)
{
    return QString::fromUtf8(element.attribute(name).value());
}

// A movie is drawn by its children, so sizing its box would not stretch it: a Qt Quick Scale
// transform does, along each axis on its own.
bool stretch(QQuickItem *item, qreal xScale, qreal yScale)
{
    static QPointer<QQmlComponent> component;
    QQmlEngine *engine = platform::QmlEngines::shared();
    if (!component) {
        component = new QQmlComponent(engine, engine);
        component->setData("import QtQuick\nScale { }\n",
                           QUrl(QStringLiteral("qrc:/lectern/media/PictureStretch.qml")));
    }
    QObject *scale = component->create();
    QQmlListReference transforms(item, "transform");
    if (!scale || !transforms.canAppend()) {
        delete scale;
        return false;
    }
    scale->setParent(item);
    scale->setProperty("xScale", xScale);
    scale->setProperty("yScale", yScale);
    transforms.append(scale);
    return true;
}

} // namespace

SecureImageLoader::SecureImageLoader(pugi::xml_node element, QQuickItem *parent)
    : SecureLoader(parent)
    , _path(course::values::text(element))
    , _x(course::values::toInt(element.attribute("x").value()))
    , _y(course::values::toInt(element.attribute("y").value()))
    , _width(course::values::toInt(element.attribute("width").value()))
    , _height(course::values::toInt(element.attribute("height").value()))
    , _name(QString::fromUtf8(element.name()))
    , _targetId(attribute(element, "targetId"))
    , _onClick(attribute(element, "onClick"))
    , _text(attribute(element, "text"))
    , _textColor(course::values::toHashColour(element.attribute("textColor").value()))
{
    connect(this, &ContentLoader::completed, this, &SecureImageLoader::fit);
}

void SecureImageLoader::loadImage()
{
    load(_path);
}

void SecureImageLoader::fit()
{
    QQuickItem *picture = content();
    if (!picture)
        return;
    if (_width <= 0 || _height <= 0)
        return;
    setSize(QSizeF(_width, _height));
    if (qobject_cast<platform::Bitmap *>(picture)) {
        picture->setSize(size());
        return;
    }
    if (picture->width() <= 0 || picture->height() <= 0
        || !stretch(picture, _width / picture->width(), _height / picture->height())) {
        platform::logDebug(lcMedia(), QStringLiteral("SecureImageLoader"),
                           QStringLiteral("loadImage"),
                           QStringLiteral("%1 has no size of its own to stretch to %2 x %3")
                               .arg(_path)
                               .arg(_width)
                               .arg(_height));
    }
}

} // namespace media
