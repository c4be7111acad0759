#include "media/SecureLoader.h"

#include "common/utils/SystemInfo.h"

namespace media {

SecureLoader::SecureLoader(QQuickItem *parent)
    : ContentLoader(parent)
{
    connect(this, &ContentLoader::initialized, this, [this] {
        if (QQuickItem *picture = content(); picture && isSmoothed(fileName()))
            picture->setSmooth(true);
    });
    // The loader's box is its content's, for the layouts around it.
    connect(this, &ContentLoader::completed, this, [this] {
        if (QQuickItem *shown = content())
            setSize(shown->size());
    });
    connect(this, &ContentLoader::failed, this, [this](const QString &message) {
        if (failedFetching())
            Q_EMIT fetchFailed(message);
        else
            Q_EMIT contentFailed(message);
    });
}

void SecureLoader::setDesc(const QString &desc)
{
    if (_desc == desc)
        return;
    _desc = desc;
    Q_EMIT descChanged();
}

bool SecureLoader::isSmoothed(const QString &fileName)
{
    return fileName.endsWith(QLatin1String("jpg"), Qt::CaseInsensitive);
}

bool SecureLoader::staysLoadedOnIOS(const QString &fileName)
{
    return fileName.endsWith(QLatin1String("swf"), Qt::CaseInsensitive);
}

void SecureLoader::onRemovedFromStage()
{
    ContentLoader::onRemovedFromStage();
    if (common::SystemInfo::isIOS() && staysLoadedOnIOS(fileName()))
        return;
    unload();
}

} // namespace media
