#include "platform/RelayReply.h"
#include "platform/FileRelay.h"
#include "platform/RefusedReply.h"

#include <cstring>

namespace platform {

namespace {

QNetworkReply::NetworkError errorOf(int status)
{
    switch (status) {
    case 401:
    case 403:
        return QNetworkReply::ContentAccessDenied;
    case 404:
    case 410:
        return QNetworkReply::ContentNotFoundError;
    case 0:
        return QNetworkReply::UnknownNetworkError;
    default:
        return status >= 500 ? QNetworkReply::InternalServerError
                             : QNetworkReply::UnknownContentError;
    }
}

} // namespace

QNetworkReply *RelayReply::forRequest(QNetworkAccessManager::Operation operation,
                                      const QNetworkRequest &request, QObject *parent)
{
    if (operation != QNetworkAccessManager::GetOperation)
        return nullptr;
    const auto path = FileRelay::pathOf(request.url());
    if (!path)
        return nullptr;
    const qint64 maximum = request.attribute(MAXIMUM_SIZE_ATTRIBUTE).toLongLong();
    return new RelayReply(request, FileRelay::fetch(*path, maximum), parent);
}

RelayReply::RelayReply(const QNetworkRequest &request, std::shared_ptr<RelayTransfer> transfer,
                       QObject *parent)
    : QNetworkReply(parent)
    , _transfer(std::move(transfer))
{
    setRequest(request);
    setUrl(request.url());
    setOperation(QNetworkAccessManager::GetOperation);
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    // Always queued: the relay fills the transfer in its own thread, or in this one from
    // wherever it stands.
    connect(_transfer.get(), &RelayTransfer::changed, this, &RelayReply::onChanged,
            Qt::QueuedConnection);
    // What is there already (a copy of this run) is announced once control is back in the loop.
    QMetaObject::invokeMethod(this, &RelayReply::onChanged, Qt::QueuedConnection);
}

RelayReply::~RelayReply()
{
    if (!_ended)
        _transfer->cancel();
}

void RelayReply::abort()
{
    if (_ended)
        return;
    _transfer->cancel();
    end(OperationCanceledError, QStringLiteral("cancelled"));
}

qint64 RelayReply::bytesAvailable() const
{
    return _buffer.size() + QNetworkReply::bytesAvailable();
}

qint64 RelayReply::readData(char *data, qint64 maxSize)
{
    if (_buffer.isEmpty())
        return _ended ? -1 : 0;
    const qint64 count = std::min<qint64>(maxSize, _buffer.size());
    std::memcpy(data, _buffer.constData(), size_t(count));
    _buffer.remove(0, count);
    return count;
}

void RelayReply::onChanged()
{
    if (_ended)
        return;
    const RelayTransfer::State state = _transfer->state();
    if (!_begun && state != RelayTransfer::State::Waiting
        && state != RelayTransfer::State::Failed) {
        _begun = true;
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, _transfer->status());
        if (_transfer->size() >= 0)
            setHeader(QNetworkRequest::ContentLengthHeader, _transfer->size());
        Q_EMIT metaDataChanged();
    }
    const QByteArray bytes = _transfer->takeData();
    if (!bytes.isEmpty()) {
        _buffer += bytes;
        Q_EMIT downloadProgress(_transfer->received(), _transfer->size());
        Q_EMIT readyRead();
    }
    if (_ended)
        return; // a reader that aborted on what came
    if (state == RelayTransfer::State::Done) {
        end(NoError, {});
    } else if (state == RelayTransfer::State::Failed) {
        const int status = _transfer->status();
        if (status)
            setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
        end(errorOf(status),
            QStringLiteral("%1: %2").arg(RefusedReply::loggable(url()), _transfer->error()));
    }
}

void RelayReply::end(NetworkError error, const QString &message)
{
    _ended = true;
    if (error != NoError) {
        setError(error, message);
        Q_EMIT errorOccurred(error);
    }
    setFinished(true);
    Q_EMIT finished();
}

} // namespace platform
