#pragma once

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QObject>
#include <QString>

namespace platform {

// One course file on its way through a file relay (see FileRelay): the relay fills it in its
// own thread, and whoever asked for it reads it in theirs (a loader, a QML engine's picture
// thread, a media player). What arrives is written to the run's copy of the file as well, so
// the next fetch of the same file does not go through the relay again.
class RelayTransfer : public QObject
{
    Q_OBJECT
public:
    enum class State { Waiting, Receiving, Done, Failed };

    // No course file is larger than this many bytes.
    static constexpr qint64 MAX_SIZE = qint64(512) * 1024 * 1024;

    // keepsData: the bytes are kept for takeData() (a player needs only the copy on disk).
    RelayTransfer(const QString &path, qint64 maximumSize, bool keepsData);
    ~RelayTransfer() override;

    // A transfer that is done already: the run's copy of the file at filePath.
    static std::shared_ptr<RelayTransfer> fromCopy(const QString &path, const QString &filePath,
                                                   qint64 maximumSize, bool keepsData);

    const QString &path() const { return _path; }
    qint64 maximumSize() const { return _maximumSize; }

    // Read from any thread.
    State state() const;
    // The status of the relay's own fetch (an HTTP status); 0 while none came.
    int status() const;
    // The size the relay announced; -1 while unknown.
    qint64 size() const;
    qint64 received() const;
    QString error() const;
    // The bytes that arrived since the last call.
    QByteArray takeData();
    // The run's copy of the file, once it is done.
    QString filePath() const;
    // Nothing more is wanted: the relay stops, and the transfer fails.
    void cancel();
    bool isCancelled() const;

    // Where the run's copy of the file goes (before the relay takes the transfer on).
    void setCopyFile(const QString &filePath);

    // Called by the relay, in its thread. append() answers false, and the transfer fails, when
    // the bytes go past the announced size or the maximum.
    void begin(int status, qint64 size);
    bool append(const QByteArray &bytes);
    void finish();
    void fail(const QString &error, int status = 0);

Q_SIGNALS:
    // Bytes arrived, or the transfer began or ended.
    void changed();
    // cancel() was called.
    void cancelled();

private:
    void failLocked(const QString &error, int status);

    const QString _path;
    const qint64 _maximumSize;
    const bool _keepsData;
    mutable QMutex _lock;
    State _state = State::Waiting;
    int _status = 0;
    qint64 _size = -1;
    qint64 _received = 0;
    QString _error;
    QByteArray _data;
    QFile _copy;
    QString _filePath;
    bool _cancelled = false;
};

} // namespace platform
