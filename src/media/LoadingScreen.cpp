#include "media/LoadingScreen.h"
#include "media/Log.h"
#include "media/ThumbsPreloader.h"

#include "platform/Bitmap.h"
#include "platform/ContentLoader.h"
#include "platform/Layouts.h"
#include "platform/Log.h"
#include "platform/TextField.h"

#include <cmath>

namespace media {

LoadingScreen::LoadingScreen(QQuickItem *parent)
    : MovieClip(parent)
{ }

LoadingScreen::~LoadingScreen() = default;

LoadingScreen *LoadingScreen::create(const QString &loadingWhat, const LoadingScreenConfig &config)
{
    auto *screen = platform::Layouts::create<LoadingScreen>(QLatin1String(LAYOUT));
    if (!screen) {
        platform::logDebug(lcMedia(), QStringLiteral("LoadingScreen"), QStringLiteral("create"),
                           QStringLiteral("the layout cannot be made"));
        return nullptr;
    }
    screen->setUp(loadingWhat, config);
    return screen;
}

void LoadingScreen::setUp(const QString &loadingWhat, const LoadingScreenConfig &config)
{
    if (config.isConfigured()) {
        gotoAndStop(QLatin1String(SCREEN_FRAME));
        showText(QStringLiteral("loading_text1"), config.text1);
        showText(QStringLiteral("loading_text2"), config.text2);
        loadImage(0, QStringLiteral("loading_image1"), config.image1);
        loadImage(1, QStringLiteral("loading_image2"), config.image2);
    } else {
        gotoAndStop(QLatin1String(PRELOADER_FRAME));
    }
    _preloader = find<ThumbsPreloader>(QStringLiteral("preloader"));
    if (_preloader)
        _preloader->setCaption(loadingWhat);
}

platform::ContentLoader *LoadingScreen::imageLoader(int number) const
{
    return number == 1 || number == 2 ? _loaders[number - 1].data() : nullptr;
}

QSizeF LoadingScreen::fitIntoBox(const QSizeF &size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return size;
    if (size.width() > size.height())
        return QSizeF(IMAGE_BOX, std::floor(size.height() * IMAGE_BOX / size.width()));
    return QSizeF(std::floor(size.width() * IMAGE_BOX / size.height()), IMAGE_BOX);
}

void LoadingScreen::showText(const QString &name, const QString &html)
{
    auto *field = find<platform::TextField>(name);
    if (!field)
        return;
    field->setHtmlText(html);
    field->setVisible(!html.isEmpty());
}

void LoadingScreen::loadImage(int index, const QString &name, const QString &path)
{
    if (path.isEmpty())
        return;
    QQuickItem *holder = find(name);
    if (!holder)
        return;
    auto *loader = new platform::ContentLoader(holder);
    _loaders[index] = loader;
    connect(loader, &platform::ContentLoader::initialized, this, [this, loader, index] {
        QQuickItem *content = loader->content();
        if (!content)
            return;
        const QSizeF natural = qobject_cast<platform::Bitmap *>(content)
            ? QSizeF(static_cast<platform::Bitmap *>(content)->image().size())
            : content->size();
        const QSizeF fitted = fitIntoBox(natural);
        if (qobject_cast<platform::Bitmap *>(content)) {
            content->setSize(fitted);
            content->setSmooth(true);
        } else if (natural.width() > 0) {
            content->setTransformOrigin(QQuickItem::TopLeft);
            content->setScale(fitted.width() / natural.width());
        }
        // Centred in the box the layout keeps for it.
        loader->setPosition(QPointF(std::floor((IMAGE_BOX - fitted.width()) / 2),
                                    std::floor((IMAGE_BOX - fitted.height()) / 2)));
        loader->setSize(fitted);
        Q_EMIT imageReady(index + 1);
    });
    loader->load(path);
}

} // namespace media
