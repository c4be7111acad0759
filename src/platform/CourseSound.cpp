#include "platform/CourseSound.h"
#include "platform/MediaFacility.h"
#include "platform/Sound.h"

namespace platform {

CourseSound::CourseSound(QObject *parent)
    : QObject(parent)
{ }

CourseSound::~CourseSound()
{
    if (_sound)
        _sound->close();
}

void CourseSound::setSource(const QString &source)
{
    if (source == _source)
        return;
    _source = source;
    if (_sound) {
        _sound->close();
        _sound->deleteLater();
    }
    _sound = nullptr;
    Q_EMIT sourceChanged();
}

void CourseSound::setEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    if (!enabled)
        stop();
    Q_EMIT enabledChanged();
}

void CourseSound::play()
{
    if (!_enabled || _source.trimmed().isEmpty())
        return;
    if (!_sound) {
        // The sound's own loading logs a file that is missing, refused or broken.
        _sound = MediaFacility::instance().createSound(this);
        _sound->load(_source);
    }
    _sound->play(0);
    ++_plays;
    Q_EMIT played();
}

void CourseSound::stop()
{
    if (_sound)
        _sound->close();
    // A closed sound loads again on the next play.
    if (_sound)
        _sound->deleteLater();
    _sound = nullptr;
}

} // namespace platform
