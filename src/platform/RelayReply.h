#pragma once

#include "platform/RelayTransfer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>

namespace platform {

// The reply to a request for a course file that comes through the file relay (FileRelay), for
// whatever network manager was asked: it reads as an HTTP reply of the relay's status.
class RelayReply : public QNetworkReply
{
    Q_OBJECT
public:
    // The request attribute that limits the size of the file (a qint64 number of bytes).
    static constexpr auto MAXIMUM_SIZE_ATTRIBUTE
        = QNetworkRequest::Attribute(QNetworkRequest::User + 41);

    // A reply through the relay for a GET of an address it serves; null for any other request.
    static QNetworkReply *forRequest(QNetworkAccessManager::Operation operation,
                                     const QNetworkRequest &request, QObject *parent);

    RelayReply(const QNetworkRequest &request, std::shared_ptr<RelayTransfer> transfer,
               QObject *parent);
    ~RelayReply() override;

    void abort() override;
    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    void onChanged();
    void end(NetworkError error, const QString &message);

    std::shared_ptr<RelayTransfer> _transfer;
    QByteArray _buffer;
    bool _begun = false;
    bool _ended = false;
};

} // namespace platform
