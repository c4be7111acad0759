#include "media/BackgroundImages.h"
#include "media/Log.h"

#include "platform/Bitmap.h"
#include "platform/ContentLoader.h"
#include "platform/Layouts.h"
#include "platform/Log.h"
#include "platform/Tween.h"

#include <cmath>

namespace media {

using platform::ContentLoader;
using platform::Tween;

BackgroundImages::BackgroundImages(QQuickItem *parent)
    : View(parent)
    , _loader(new ContentLoader(this))
{
    _loader->setObjectName(QStringLiteral("loader"));
    _loader->setVisible(false);
    _loader->setOpacity(0);
    connect(_loader, &ContentLoader::completed, this, &BackgroundImages::loaded);
    connect(_loader, &ContentLoader::failed, this, &BackgroundImages::failed);
}

BackgroundImages::~BackgroundImages()
{
    if (_loader)
        Tween::kill(_loader);
}

BackgroundImages *BackgroundImages::create(QQuickItem *parent)
{
    return platform::Layouts::create<BackgroundImages>(QLatin1String(LAYOUT), parent);
}

QRectF BackgroundImages::coverRect(const QSizeF &pictureSize)
{
    if (pictureSize.width() <= 0 || pictureSize.height() <= 0)
        return QRectF(QPointF(0, 0), pictureSize);
    const double ratio = pictureSize.width() / pictureSize.height();
    const double sceneRatio = double(SCENE_WIDTH) / SCENE_HEIGHT;
    double width = SCENE_WIDTH;
    double height = SCENE_HEIGHT;
    if (sceneRatio < ratio)
        width = std::trunc(ratio * SCENE_HEIGHT);
    else
        height = std::trunc(SCENE_WIDTH / ratio);
    const double x = width > SCENE_WIDTH ? -(width - SCENE_WIDTH) / 2 : 0;
    const double y = height > SCENE_HEIGHT ? -(height - SCENE_HEIGHT) / 2 : 0;
    return QRectF(x, y, width, height);
}

void BackgroundImages::loadImage(const QString &path)
{
    Tween::kill(_loader);
    _loader->load(path);
}

void BackgroundImages::hide()
{
    Tween::kill(_loader);
    _loader->setVisible(false);
    _loader->setOpacity(0);
    _loader->unload();
}

void BackgroundImages::loaded()
{
    QQuickItem *content = _loader->content();
    if (!content)
        return;
    _loader->setOpacity(0);
    _loader->setVisible(true);
    QSizeF natural = content->size();
    if (auto *bitmap = qobject_cast<platform::Bitmap *>(content))
        natural = bitmap->image().size();
    const QRectF cover = coverRect(natural);
    if (qobject_cast<platform::Bitmap *>(content)) {
        content->setSize(cover.size());
        content->setSmooth(true);
    } else if (natural.width() > 0) {
        content->setTransformOrigin(QQuickItem::TopLeft);
        content->setScale(cover.width() / natural.width());
    }
    _loader->setPosition(cover.topLeft());
    _loader->setSize(cover.size());
    const QPointer<BackgroundImages> self(this);
    Tween::to(_loader, FADE_SECONDS, {{QStringLiteral("opacity"), 1.0}}, QEasingCurve::Linear, 0,
              [self] {
                  if (self)
                      Q_EMIT self->imageShown();
              });
}

void BackgroundImages::failed()
{
    const QPointer<BackgroundImages> self(this);
    Tween::to(_loader, FADE_SECONDS, {{QStringLiteral("opacity"), 0.0}}, QEasingCurve::Linear, 0,
              [self] {
                  if (self)
                      Q_EMIT self->imageShown();
              });
}

void BackgroundImages::onRemovedFromStage()
{
    // A load still running is dropped (its failure is not reported); a shown picture stays.
    const auto status = _loader->status();
    if (status == ContentLoader::Status::Fetching || status == ContentLoader::Status::Instantiating)
        _loader->unload();
    Tween::kill(_loader);
}

} // namespace media
