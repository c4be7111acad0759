#include "platform/HttpLoader.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace platform {

namespace {
QPointer<QNetworkAccessManager> g_network;
} // namespace

QNetworkAccessManager *HttpLoader::network()
{
    if (!g_network) {
        g_network = new QNetworkAccessManager(QCoreApplication::instance());
        g_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return g_network;
}

void HttpLoader::setNetwork(QNetworkAccessManager *manager)
{
    g_network = manager;
}

HttpLoader::HttpLoader(QObject *parent)
    : QObject(parent)
{ }

HttpLoader::~HttpLoader()
{
    cancel();
}

void HttpLoader::load(const Request &request)
{
    cancel();
    _data.clear();
    _bytesLoaded = _bytesTotal = 0;
    _opened = false;

    QNetworkRequest networkRequest(request.url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::NoLessSafeRedirectPolicy);
    if (request.method == Method::Post) {
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader,
                                 QStringLiteral("application/x-www-form-urlencoded"));
        _reply
            = network()->post(networkRequest, request.form.toString(QUrl::FullyEncoded).toUtf8());
    } else {
        _reply = network()->get(networkRequest);
    }

    connect(_reply, &QNetworkReply::metaDataChanged, this, &HttpLoader::onMetaData);
    connect(_reply, &QNetworkReply::downloadProgress, this, [this](qint64 loaded, qint64 total) {
        onMetaData();
        _bytesLoaded = loaded;
        _bytesTotal = std::max<qint64>(total, 0);
        Q_EMIT progress(_bytesLoaded, _bytesTotal);
    });
    connect(_reply, &QNetworkReply::readyRead, this, [this] {
        onMetaData();
        _data += _reply->readAll();
    });
    connect(_reply, &QNetworkReply::finished, this, &HttpLoader::onFinished);
}

void HttpLoader::cancel()
{
    if (!_reply)
        return;
    QNetworkReply *reply = _reply;
    _reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void HttpLoader::onMetaData()
{
    if (_opened || !_reply)
        return;
    const QVariant status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    _opened = true;
    Q_EMIT opened();
}

void HttpLoader::onFinished()
{
    QNetworkReply *reply = _reply;
    if (!reply)
        return;
    _reply = nullptr;
    reply->deleteLater();
    _data += reply->readAll();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        Q_EMIT httpStatus(status.toInt(), reply->url());
    // Addresses may carry a session id in their query: it stays out of the log.
    const QString detail = reply->url().toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)
        + QStringLiteral(": ") + QString::number(int(reply->error()));

    switch (reply->error()) {
    case QNetworkReply::NoError:
        Q_EMIT completed(_data);
        break;
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::InsecureRedirectError:
        logDebug(lcPlatform(), QStringLiteral("HttpLoader"), QStringLiteral("securityError"),
                 detail);
        Q_EMIT securityError(reply->errorString());
        break;
    default:
        logDebug(lcPlatform(), QStringLiteral("HttpLoader"), QStringLiteral("ioError"), detail);
        Q_EMIT ioError(reply->errorString());
        break;
    }
}

} // namespace platform
