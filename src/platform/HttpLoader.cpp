#include "platform/HttpLoader.h"
#include "platform/Log.h"

#include "platform/RefusedReply.h"
#include "platform/RelayReply.h"

#include <QCoreApplication>
#include <QFileInfo>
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

    // Qt opens local files at once and in the caller's thread: a FIFO or device there would
    // wait for ever. Such a file fails like a missing one.
    if (request.url.isLocalFile()) {
        const QFileInfo file(request.url.toLocalFile());
        if (file.exists() && !file.isFile())
            _reply = new RefusedReply(QNetworkRequest(request.url),
                                      QNetworkReply::ContentNotFoundError,
                                      QStringLiteral("not a regular file"), this);
    }

    QNetworkRequest networkRequest(request.url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                request.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                        : QNetworkRequest::ManualRedirectPolicy);
    if (_maximumSize > 0)
        networkRequest.setAttribute(RelayReply::MAXIMUM_SIZE_ATTRIBUTE, _maximumSize);
    if (!request.cookies) {
        networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute,
                                    QNetworkRequest::Manual);
        networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute,
                                    QNetworkRequest::Manual);
    }
    if (_reply) {
        // refused above
    } else if (QNetworkReply *relayed = request.method == Method::Get
                   ? RelayReply::forRequest(QNetworkAccessManager::GetOperation, networkRequest,
                                            this)
                   : nullptr) {
        // A course file that comes through the file relay (the launcher page of an LMS).
        _reply = relayed;
    } else if (request.method == Method::Post) {
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader,
                                 QStringLiteral("application/x-www-form-urlencoded"));
        _reply = network()->post(networkRequest, encodeForm(request.form));
    } else if (request.method == Method::Head) {
        _reply = network()->head(networkRequest);
    } else {
        _reply = network()->get(networkRequest);
    }

    connect(_reply, &QNetworkReply::metaDataChanged, this, [this] {
        onMetaData();
        stopWhenTooLarge(0);
    });
    connect(_reply, &QNetworkReply::downloadProgress, this, [this](qint64 loaded, qint64 total) {
        onMetaData();
        if (!_reply)
            return;
        _bytesLoaded = loaded;
        _bytesTotal = std::max<qint64>(total, 0);
        if (stopWhenTooLarge(0))
            return;
        Q_EMIT progress(_bytesLoaded, _bytesTotal);
    });
    connect(_reply, &QNetworkReply::readyRead, this, [this] {
        onMetaData();
        if (_reply && !stopWhenTooLarge(_reply->bytesAvailable()))
            _data += _reply->readAll();
    });
    connect(_reply, &QNetworkReply::finished, this, &HttpLoader::onFinished);
}

QByteArray HttpLoader::encodeForm(const Form &form)
{
    QByteArray body;
    for (const auto &[name, value] : form) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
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

bool HttpLoader::stopWhenTooLarge(qint64 more)
{
    if (_maximumSize <= 0 || !_reply)
        return false;
    const qint64 announced = _reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (_data.size() + more <= _maximumSize && _bytesTotal <= _maximumSize
        && announced <= _maximumSize)
        return false;
    const QString address = RefusedReply::loggable(_reply->url());
    cancel();
    _data.clear();
    logDebug(lcPlatform(), QStringLiteral("HttpLoader"), QStringLiteral("ioError"),
             QStringLiteral("%1: larger than %2 bytes").arg(address).arg(_maximumSize));
    Q_EMIT ioError(QStringLiteral("%1 is larger than %2 MB")
                       .arg(address)
                       .arg(double(_maximumSize) / (1024 * 1024)));
    return true;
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
    if (!reply || stopWhenTooLarge(reply->bytesAvailable()))
        return;
    _reply = nullptr;
    reply->deleteLater();
    _data += reply->readAll();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        Q_EMIT httpStatus(status.toInt(), reply->url());
    // Addresses may carry a session id in their query: it stays out of the log.
    const QString detail = RefusedReply::loggable(reply->url()) + QStringLiteral(": ")
        + QString::number(int(reply->error()));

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
