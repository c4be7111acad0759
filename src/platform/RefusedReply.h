#pragma once

#include <QNetworkReply>

namespace platform {

// A reply that fails as soon as control is back in the event loop, for requests that must not
// reach the network or the file system. Its error text names the address without its query.
class RefusedReply : public QNetworkReply
{
    Q_OBJECT
public:
    RefusedReply(const QNetworkRequest &request, NetworkError error, const QString &why,
                 QObject *parent = nullptr);

    void abort() override { }
    qint64 bytesAvailable() const override { return 0; }

    // An address as it may be logged: no query (it may carry a session id), no user info.
    static QString loggable(const QUrl &url);

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

} // namespace platform
