#include "media/LoaderImage.h"
#include "media/SecureLoader.h"

namespace media {

LoaderImage::LoaderImage(const course::ScreenInfo &screenInfo, QQuickItem *parent)
    : View(parent)
    , _screenInfo(screenInfo)
    , _loader(new SecureLoader(this))
{
    _loader->setObjectName(QStringLiteral("loader"));
    connect(_loader, &SecureLoader::completed, this, [this] {
        setSize(_loader->size());
        dispatchEvent(platform::Event(QLatin1String(IMAGE_LOAD)));
    });
    load();
}

void LoaderImage::load()
{
    if (_screenInfo.img().isEmpty())
        return;
    _loader->load(_screenInfo.img());
}

} // namespace media
