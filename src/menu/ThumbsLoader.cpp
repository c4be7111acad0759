#include "menu/ThumbsLoader.h"
#include "menu/Log.h"
#include "menu/ThumbButton.h"

#include "platform/ContentLoader.h"
#include "platform/Log.h"

namespace menu {

ThumbsLoader::ThumbsLoader(const QString &owner, const QString &imagesFolder,
                           const QString &thumbsFolder, QObject *parent)
    : QObject(parent)
    , _owner(owner)
    , _imagesFolder(imagesFolder)
    , _thumbsFolder(thumbsFolder)
{ }

void ThumbsLoader::start(const QList<ThumbButton *> &buttons, const QList<QString> &thumbs)
{
    stop();
    _buttons.clear();
    for (ThumbButton *button : buttons)
        _buttons << button;
    _thumbs = thumbs;
    _index = -1;
    _done = 0;
    _running = true;
    ++_generation;
    // Even an empty list finishes through the event loop, so that listeners are in place.
    scheduleNext();
}

void ThumbsLoader::scheduleNext()
{
    // Through the event loop, so that a long run of failing pictures does not nest calls.
    const quint64 generation = _generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation == _generation)
                next();
        },
        Qt::QueuedConnection);
}

void ThumbsLoader::stop()
{
    ++_generation;
    if (_running && _index >= 0 && _index < _buttons.size()) {
        if (ThumbButton *button = _buttons.at(_index); button && button->image()) {
            button->image()->disconnect(this);
            button->image()->unload();
        }
    }
    _running = false;
}

void ThumbsLoader::next()
{
    ++_index;
    if (_index >= _buttons.size()) {
        _running = false;
        Q_EMIT finished();
        return;
    }
    ThumbButton *button = _buttons.at(_index);
    const QString thumb = _thumbs.value(_index);
    if (!button || thumb.isEmpty()) {
        note(QStringLiteral("picture %1 names no thumbnail").arg(_index));
        onFailed({}, true);
        return;
    }
    loadCurrent(false);
}

void ThumbsLoader::loadCurrent(bool fromImagesFolder)
{
    ThumbButton *button = _buttons.at(_index);
    platform::ContentLoader *image = button->image();
    image->disconnect(this);
    const quint64 generation = _generation;
    connect(image, &platform::ContentLoader::completed, this, [this, button, generation] {
        if (generation != _generation)
            return;
        button->image()->disconnect(this);
        ++_done;
        Q_EMIT loaded(button);
        if (generation == _generation)
            scheduleNext();
    });
    connect(image, &platform::ContentLoader::failed, this,
            [this, fromImagesFolder, generation](const QString &message) {
                if (generation == _generation)
                    onFailed(message, fromImagesFolder);
            });
    const QString folder = fromImagesFolder ? _imagesFolder : _thumbsFolder;
    image->load(folder + QLatin1Char('/') + _thumbs.value(_index));
}

void ThumbsLoader::onFailed(const QString &message, bool fromImagesFolder)
{
    ThumbButton *button = _buttons.at(_index);
    if (!message.isEmpty())
        note(message);
    if (!fromImagesFolder) {
        loadCurrent(true);
        return;
    }
    if (button) {
        button->image()->disconnect(this);
        button->errorLoading = true;
    }
    ++_done;
    const quint64 generation = _generation;
    Q_EMIT failed(button);
    if (generation == _generation)
        scheduleNext();
}

void ThumbsLoader::note(const QString &detail) const
{
    platform::logDebug(lcMenu(), _owner, QStringLiteral("loadThumb"), detail);
}

} // namespace menu
