#include "platform/RefusedReply.h"

#include <QTimer>

namespace platform {

RefusedReply::RefusedReply(const QNetworkRequest &request, NetworkError error, const QString &why,
                           QObject *parent)
    : QNetworkReply(parent)
{
    setRequest(request);
    setUrl(request.url());
    setOpenMode(QIODevice::ReadOnly);
    setError(error, QStringLiteral("%1: %2").arg(loggable(request.url()), why));
    setFinished(true);
    QTimer::singleShot(0, this, [this, error] {
        Q_EMIT errorOccurred(error);
        Q_EMIT finished();
    });
}

QString RefusedReply::loggable(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
}

} // namespace platform
