#include "menu/ThumbsLoader.h"
#include "menu/Log.h"
#include "menu/ThumbButton.h"

#include "platform/Clock.h"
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
    _silent = false;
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
    if (_timeLimit)
        platform::Clock::instance().cancel(_timeLimit);
    _timeLimit = 0;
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
    _timeOuts = 0;
    if (_silent) {
        giveUp(button);
        return;
    }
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
    const quint64 generation = ++_generation;
    connect(image, &platform::ContentLoader::completed, this, [this, button, generation] {
        if (generation != _generation)
            return;
        endAttempt(button);
        ++_done;
        Q_EMIT loaded(button);
        if (generation == _generation)
            scheduleNext();
    });
    connect(image, &platform::ContentLoader::failed, this,
            [this, button, fromImagesFolder, generation](const QString &message) {
                if (generation != _generation)
                    return;
                endAttempt(button);
                onFailed(message, fromImagesFolder);
            });
    const QString path = (fromImagesFolder ? _imagesFolder : _thumbsFolder) + QLatin1Char('/')
        + _thumbs.value(_index);
    // A server that never answers must not hold the menu, and with it the course, for good.
    _timeLimit = platform::Clock::instance().singleShot(
        TIME_LIMIT_MS, this, [this, button, path, fromImagesFolder, generation] {
            _timeLimit = 0;
            if (generation != _generation)
                return;
            endAttempt(button);
            button->image()->unload();
            ++_timeOuts;
            onFailed(QStringLiteral("%1: no answer in %2 s").arg(path).arg(TIME_LIMIT_MS / 1000),
                     fromImagesFolder);
        });
    image->load(path);
}

void ThumbsLoader::endAttempt(ThumbButton *button)
{
    if (button && button->image())
        button->image()->disconnect(this);
    if (_timeLimit)
        platform::Clock::instance().cancel(_timeLimit);
    _timeLimit = 0;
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
    if (_timeOuts >= 2 && _index + 1 < _buttons.size()) {
        _silent = true;
        note(QStringLiteral("no answer from either folder: the %1 thumbnails after it are given up")
                 .arg(_buttons.size() - _index - 1));
    }
    giveUp(button);
}

void ThumbsLoader::giveUp(ThumbButton *button)
{
    if (button)
        button->errorLoading = true;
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
