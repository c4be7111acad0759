#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <utility>

class QNetworkAccessManager;
#include <QNetworkReply>

namespace platform {

// One HTTP request at a time over QNetworkAccessManager, announcing what happens to it.
class HttpLoader : public QObject
{
    Q_OBJECT
public:
    enum class Method { Get, Post, Head };

    // The fields of a POST body in order, as typed; the loader encodes them.
    using Form = QList<std::pair<QString, QString>>;

    struct Request
    {
        QUrl url;
        Method method = Method::Get;
        Form form;
        // A redirect is followed (to an address no less safe), or else it is the answer.
        bool followRedirects = true;
        // Cookies of the shared network are sent, and those the server sets are kept.
        bool cookies = true;
    };

    // application/x-www-form-urlencoded: every byte but the unreserved ones percent-encoded, so
    // that "+", "%", "&" and "=" reach a form decoder as typed.
    static QByteArray encodeForm(const Form &form);

    explicit HttpLoader(QObject *parent = nullptr);
    ~HttpLoader() override;

    // Starts the request; a request still running is cancelled first.
    virtual void load(const Request &request);
    void load(const QUrl &url) { load(Request {url, Method::Get, {}}); }
    // Cancels the running request; nothing more is announced for it.
    void cancel();
    bool isLoading() const { return _reply != nullptr; }

    // A response longer than this many bytes (0: no limit) is not read on: the request ends
    // with an ioError as soon as its announced or received size passes the limit.
    void setMaximumSize(qint64 bytes) { _maximumSize = bytes; }
    qint64 maximumSize() const { return _maximumSize; }

    const QByteArray &data() const { return _data; }
    qint64 bytesLoaded() const { return _bytesLoaded; }
    qint64 bytesTotal() const { return _bytesTotal; }

    // Shared by every loader of the process unless set.
    static QNetworkAccessManager *network();
    static void setNetwork(QNetworkAccessManager *manager);

Q_SIGNALS:
    // The server started to answer (the response head arrived).
    void opened();
    void progress(qint64 bytesLoaded, qint64 bytesTotal);
    void completed(const QByteArray &body);
    void ioError(const QString &message);
    // TLS failure or a redirect to a scheme that is not allowed.
    void securityError(const QString &message);
    void httpStatus(int status, const QUrl &finalUrl);

private:
    void onMetaData();
    void onFinished();
    // Ends the request with an ioError when `more` bytes on top of what is read would pass the
    // limit (or the announced size does); true when it did.
    bool stopWhenTooLarge(qint64 more);

    QPointer<QNetworkReply> _reply;
    QByteArray _data;
    qint64 _bytesLoaded = 0;
    qint64 _bytesTotal = 0;
    qint64 _maximumSize = 0;
    bool _opened = false;
};

} // namespace platform
