#include "platform/QtSound.h"
#include "platform/CourseFiles.h"
#include "platform/Log.h"

namespace platform {

namespace {
void note(const QString &operation, const QString &detail)
{
    logDebug(lcPlatform(), QStringLiteral("Sound"), operation, detail);
}
} // namespace

QtSoundChannel::QtSoundChannel(QtSound *sound)
    : SoundChannel(sound)
    , _sound(sound)
{ }

double QtSoundChannel::position() const
{
    return _ended ? _endedAt : double(_sound->playback().position());
}

void QtSoundChannel::stop()
{
    if (_ended)
        return;
    _sound->playback().pause();
    end();
}

void QtSoundChannel::end()
{
    if (_ended)
        return;
    _endedAt = double(_sound->playback().position());
    _ended = true;
    // Nothing plays through it any more; holders keep a guarded pointer.
    deleteLater();
}

QtSound::QtSound(MediaPlayback::Timing timing, QObject *parent)
    : Sound(parent)
    , _playback(timing)
{
    connect(&_playback, &MediaPlayback::failed, this, [this](const QString &message) {
        note(QStringLiteral("load"), _path + QStringLiteral(": ") + message);
    });
}

QtSound::~QtSound() = default;

void QtSound::load(const QString &path)
{
    close();
    _path = path;
    const auto url = CourseFiles::current().resolve(path);
    if (!url) {
        note(QStringLiteral("load"), path + QStringLiteral(": refused"));
        return;
    }
    _playback.setSource(*url);
}

SoundChannel *QtSound::play(double startMs)
{
    if (_channel)
        _channel->end();
    _playback.pause();
    _playback.setPosition(qint64(startMs));
    _playback.play();
    _channel = new QtSoundChannel(this);
    return _channel;
}

double QtSound::length() const
{
    return double(_playback.duration());
}

void QtSound::close()
{
    if (_channel)
        _channel->end();
    _channel = nullptr;
    _playback.unload();
}

} // namespace platform
