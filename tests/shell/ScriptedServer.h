#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A loopback HTTP server for the app's requests: it keeps every request and answers each with
// `answer` as it stands when the request is complete (nothing while it is empty, so the test can
// write by hand, late, or never).
class ScriptedServer : public QObject
{
public:
    struct Exchange
    {
        QPointer<QTcpSocket> socket;
        QByteArray request;
        bool complete = false;
    };

    ScriptedServer();
    QUrl url(const QString &path = QStringLiteral("/acme/api/index.php/auth")) const;
    quint16 port() const { return _server.serverPort(); }

    // A whole HTTP answer with a JSON (or any) body.
    static QByteArray http(const QByteArray &body, int status = 200,
                           const QByteArray &extraHeaders = {});

    QByteArray answer;
    QList<Exchange> exchanges;

    int completeRequests() const;
    // The form body of request n (from 0).
    QByteArray body(int n) const;
    void write(int n, const QByteArray &bytes);

private:
    void onReadyRead(int n);

    QTcpServer _server;
};
