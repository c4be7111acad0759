#include "platform/RelayTransfer.h"

#include <QFileInfo>

namespace platform {

RelayTransfer::RelayTransfer(const QString &path, qint64 maximumSize, bool keepsData)
    : _path(path)
    , _maximumSize(maximumSize > 0 ? std::min(maximumSize, MAX_SIZE) : MAX_SIZE)
    , _keepsData(keepsData)
{ }

RelayTransfer::~RelayTransfer()
{
    // A copy that did not come whole is no copy.
    if (_copy.isOpen()) {
        _copy.close();
        _copy.remove();
    }
}

std::shared_ptr<RelayTransfer> RelayTransfer::fromCopy(const QString &path, const QString &filePath,
                                                       qint64 maximumSize, bool keepsData)
{
    auto transfer = std::make_shared<RelayTransfer>(path, maximumSize, keepsData);
    const qint64 size = QFileInfo(filePath).size();
    if (size > transfer->_maximumSize) {
        transfer->fail(QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(maximumSize));
        return transfer;
    }
    QFile file(filePath);
    if (keepsData && !file.open(QIODevice::ReadOnly)) {
        transfer->fail(QStringLiteral("the copy of %1: %2").arg(path, file.errorString()));
        return transfer;
    }
    transfer->_state = State::Done;
    transfer->_status = 200;
    transfer->_size = transfer->_received = size;
    transfer->_filePath = filePath;
    if (keepsData)
        transfer->_data = file.readAll();
    return transfer;
}

RelayTransfer::State RelayTransfer::state() const
{
    QMutexLocker lock(&_lock);
    return _state;
}

int RelayTransfer::status() const
{
    QMutexLocker lock(&_lock);
    return _status;
}

qint64 RelayTransfer::size() const
{
    QMutexLocker lock(&_lock);
    return _size;
}

qint64 RelayTransfer::received() const
{
    QMutexLocker lock(&_lock);
    return _received;
}

QString RelayTransfer::error() const
{
    QMutexLocker lock(&_lock);
    return _error;
}

QByteArray RelayTransfer::takeData()
{
    QMutexLocker lock(&_lock);
    return std::exchange(_data, {});
}

QString RelayTransfer::filePath() const
{
    QMutexLocker lock(&_lock);
    return _filePath;
}

bool RelayTransfer::isCancelled() const
{
    QMutexLocker lock(&_lock);
    return _cancelled;
}

void RelayTransfer::cancel()
{
    {
        QMutexLocker lock(&_lock);
        if (_cancelled || _state == State::Done || _state == State::Failed)
            return;
        _cancelled = true;
        failLocked(QStringLiteral("cancelled"), 0);
    }
    Q_EMIT cancelled();
}

void RelayTransfer::begin(int status, qint64 size)
{
    {
        QMutexLocker lock(&_lock);
        if (_state != State::Waiting)
            return;
        _status = status;
        _size = size >= 0 ? size : -1;
        if (_size > _maximumSize) {
            failLocked(QStringLiteral("%1 is larger than %2 bytes").arg(_path).arg(_maximumSize),
                       status);
        } else {
            _state = State::Receiving;
        }
    }
    Q_EMIT changed();
}

void RelayTransfer::setCopyFile(const QString &filePath)
{
    QMutexLocker lock(&_lock);
    _copy.setFileName(filePath);
}

bool RelayTransfer::append(const QByteArray &bytes)
{
    {
        QMutexLocker lock(&_lock);
        if (_state != State::Receiving)
            return false;
        const qint64 limit = _size >= 0 ? _size : _maximumSize;
        if (_received + bytes.size() > limit) {
            failLocked(QStringLiteral("%1 came larger than %2 bytes").arg(_path).arg(limit),
                       _status);
        } else {
            _received += bytes.size();
            if (_keepsData)
                _data += bytes;
            if (!_copy.fileName().isEmpty()) {
                if (!_copy.isOpen() && !_copy.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    _copy.setFileName({}); // no copy this time; the file still comes
                else if (_copy.write(bytes) != bytes.size()) {
                    _copy.close();
                    _copy.remove();
                    _copy.setFileName({});
                }
            }
        }
    }
    Q_EMIT changed();
    return state() == State::Receiving;
}

void RelayTransfer::finish()
{
    {
        QMutexLocker lock(&_lock);
        if (_state != State::Receiving)
            return;
        if (_size >= 0 && _received != _size) {
            failLocked(QStringLiteral("%1 ended after %2 of %3 bytes")
                           .arg(_path)
                           .arg(_received)
                           .arg(_size),
                       _status);
        } else {
            _state = State::Done;
            if (!_copy.fileName().isEmpty()) {
                // An empty file has had no append to open its copy.
                if (!_copy.isOpen())
                    _copy.open(QIODevice::WriteOnly | QIODevice::Truncate);
                if (_copy.isOpen() && _copy.flush()) {
                    _copy.close();
                    _filePath = _copy.fileName();
                }
            }
        }
    }
    Q_EMIT changed();
}

void RelayTransfer::fail(const QString &error, int status)
{
    {
        QMutexLocker lock(&_lock);
        if (_state == State::Done || _state == State::Failed)
            return;
        failLocked(error, status);
    }
    Q_EMIT changed();
}

void RelayTransfer::failLocked(const QString &error, int status)
{
    _state = State::Failed;
    _error = error;
    if (status)
        _status = status;
    _data.clear();
    if (_copy.isOpen()) {
        _copy.close();
        _copy.remove();
    }
}

} // namespace platform
