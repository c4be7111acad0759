/*
 * Keeps the playing time of fake streams and sound channels without media: a position is a stored
 * base plus the clock time since it was set. Whatever changes the playing state first folds the
 * elapsed time into the base. The facility lists what it hands out, so a test can reach the newest
 * object.
 */
#include "FakeMedia.h"

#include "platform/Clock.h"

#include <algorithm>

using platform::Clock;

namespace {
qint64 now()
{
    return Clock::instance().now();
}
} // namespace

void FakeStream::play(const QString &nameOrPath)
{
    calls << "play " + nameOrPath;
    _time = 0;
    _since = now();
    _playing = true;
}

void FakeStream::pause()
{
    calls << "pause";
    // Read the position before clearing _playing: time() adds the elapsed part only while playing.
    _time = time();
    _playing = false;
}

void FakeStream::resume()
{
    calls << "resume";
    // Resuming a playing stream must keep _since, or the time run since then would be lost.
    if (!_playing)
        _since = now();
    _playing = true;
}

void FakeStream::togglePause()
{
    calls << "togglePause";
    if (_playing)
        pause();
    else
        resume();
    // pause() or resume() has added its own entry; dropping it leaves just "togglePause".
    calls.removeLast();
}

void FakeStream::seek(double seconds)
{
    calls << "seek " + QString::number(seconds);
    setTime(seconds);
}

void FakeStream::close()
{
    calls << "close";
    _time = time();
    _playing = false;
}

double FakeStream::time() const
{
    return _playing ? _time + double(now() - _since) / 1000 : _time;
}

void FakeStream::setTime(double seconds)
{
    _time = seconds;
    _since = now();
}

void FakeStream::setVolume(double volume)
{
    calls << "volume " + QString::number(volume);
    _volume = volume;
}

// An empty address connects at once, with no status signal; any other stays unconnected until
// succeed().
void FakeConnection::connectTo(const QString &connectTo)
{
    address = connectTo;
    // Progressive mode needs no server.
    _connected = connectTo.isEmpty();
}

platform::MediaStream *FakeConnection::createStream()
{
    auto *stream = new FakeStream(this);
    streams << stream;
    return stream;
}

void FakeConnection::succeed()
{
    _connected = true;
    Q_EMIT status(QStringLiteral("NetConnection.Connect.Success"));
}

FakeChannel::FakeChannel(double startMs, double lengthMs, QObject *parent)
    : SoundChannel(parent)
    , _start(startMs)
    , _length(lengthMs)
    , _since(now())
{ }

double FakeChannel::position() const
{
    if (_stopped)
        return _stoppedAt;
    // In milliseconds, held at the end: start 59000, length 60000, after 2500 ms gives 60000, not
    // 61500.
    return std::min(_length, _start + double(now() - _since));
}

void FakeChannel::stop()
{
    if (_stopped)
        return;
    // Must precede _stopped, after which position() returns _stoppedAt.
    _stoppedAt = position();
    _stopped = true;
}

platform::SoundChannel *FakeSound::play(double startMs)
{
    calls << "play " + QString::number(startMs);
    channel = new FakeChannel(startMs, lengthMs, this);
    return channel;
}

platform::MediaConnection *FakeMediaFacility::createConnection(QObject *parent)
{
    auto *connection = new FakeConnection(parent);
    connections << connection;
    return connection;
}

platform::Sound *FakeMediaFacility::createSound(QObject *parent)
{
    auto *sound = new FakeSound(parent);
    sounds << sound;
    return sound;
}

// Null when none was created and also when the newest was deleted; older ones are not tried.
FakeConnection *FakeMediaFacility::lastConnection() const
{
    return connections.isEmpty() ? nullptr : connections.last().data();
}

FakeStream *FakeMediaFacility::lastStream() const
{
    FakeConnection *connection = lastConnection();
    return connection && !connection->streams.isEmpty() ? connection->streams.last().data()
                                                        : nullptr;
}

FakeSound *FakeMediaFacility::lastSound() const
{
    return sounds.isEmpty() ? nullptr : sounds.last().data();
}
