#pragma once

#include "platform/MediaConnection.h"
#include "platform/MediaFacility.h"
#include "platform/MediaStream.h"
#include "platform/Sound.h"

#include <QList>
#include <QPointer>
#include <QStringList>

// A media facility whose media the test scripts: metadata and status reports come when the test
// sends them, and positions move with the virtual clock while something plays. Every call made
// on a stream or sound is written down ("play a.mp4", "pause", "seek 12", "volume 0").

class FakeStream : public platform::MediaStream
{
    Q_OBJECT
public:
    using MediaStream::MediaStream;

    void play(const QString &nameOrPath) override;
    void pause() override;
    void resume() override;
    void togglePause() override;
    void seek(double seconds) override;
    void close() override;

    double time() const override;
    double bufferLength() const override { return bufferLengthValue; }
    qint64 bytesLoaded() const override { return loaded; }
    qint64 bytesTotal() const override { return total; }
    void setVolume(double volume) override;
    double volume() const override { return _volume; }
    void attachSurface(platform::VideoSurface *surface) override { _surface = surface; }

    // Scripting.
    void sendMetaData(const QVariantMap &record) { Q_EMIT metaData(record); }
    void sendStatus(const char *code) { Q_EMIT status(QString::fromLatin1(code)); }
    // Moves the position without an entry in calls, unlike seek(); a playing stream runs on from
    // the new value.
    void setTime(double seconds);
    bool isPlaying() const { return _playing; }
    platform::VideoSurface *surface() const { return _surface; }

    QStringList calls;
    // The test sets this and the two byte counts; playing does not change them.
    double bufferLengthValue = 0;
    qint64 loaded = 0;
    qint64 total = 0;

private:
    bool _playing = false;
    // Position in seconds at the moment _since; while not playing it is the whole position.
    double _time = 0;
    // Clock reading in milliseconds, used only while _playing is true.
    qint64 _since = 0;
    double _volume = 1;
    platform::VideoSurface *_surface = nullptr;
};

class FakeConnection : public platform::MediaConnection
{
    Q_OBJECT
public:
    using MediaConnection::MediaConnection;

    void connectTo(const QString &address) override;
    void close() override { _connected = false; }
    bool isConnected() const override { return _connected; }
    platform::MediaStream *createStream() override;

    // Scripting: the server answers.
    void succeed();

    QString address;
    // In order of creation; entries of deleted streams stay as null pointers.
    QList<QPointer<FakeStream>> streams;

private:
    bool _connected = false;
};

class FakeChannel : public platform::SoundChannel
{
    Q_OBJECT
public:
    FakeChannel(double startMs, double lengthMs, QObject *parent);
    double position() const override;
    void stop() override;
    bool isStopped() const { return _stopped; }

private:
    // Start offset, length and clock reading are fixed at construction, so a position needs no
    // timer.
    double _start;
    double _length;
    qint64 _since;
    bool _stopped = false;
    // Meaningful only once _stopped is true.
    double _stoppedAt = 0;
};

class FakeSound : public platform::Sound
{
    Q_OBJECT
public:
    using Sound::Sound;

    void load(const QString &path) override { calls << "load " + path; }
    platform::SoundChannel *play(double startMs) override;
    double length() const override { return lengthMs; }
    void close() override { calls << "close"; }

    QStringList calls;
    // Passed to a channel when play() makes it; a later change affects only later channels.
    double lengthMs = 60000;
    // The channel of the latest play(); an earlier one is not stopped by a new play().
    QPointer<FakeChannel> channel;
};

class FakeMediaFacility : public platform::MediaFacility
{
public:
    platform::MediaConnection *createConnection(QObject *parent) override;
    platform::Sound *createSound(QObject *parent) override;

    FakeConnection *lastConnection() const;
    FakeStream *lastStream() const;
    FakeSound *lastSound() const;

    QList<QPointer<FakeConnection>> connections;
    QList<QPointer<FakeSound>> sounds;
};
