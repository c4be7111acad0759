#pragma once

// What the fuzz targets of a server's answers stand on: a stand-in for the network of
// platform::HttpLoader (HttpLoader::setNetwork) that gives every request a whole answer of status
// 200, and a folder for the local stores the code under test writes on every input.
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>

// A whole answer of status 200, delivered once control is back in the event loop.
class AnswerReply : public QNetworkReply
{
public:
    AnswerReply(QNetworkAccessManager::Operation operation, const QNetworkRequest &request,
                const QByteArray &body, QObject *parent)
        : QNetworkReply(parent)
        , _body(body)
    {
        setOperation(operation);
        setRequest(request);
        setUrl(request.url());
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
        setHeader(QNetworkRequest::ContentLengthHeader, _body.size());
        QMetaObject::invokeMethod(
            this,
            [this] {
                Q_EMIT metaDataChanged();
                Q_EMIT readyRead();
                setFinished(true);
                Q_EMIT finished();
            },
            Qt::QueuedConnection);
    }

    void abort() override { }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return _body.size() - _offset + QNetworkReply::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = std::min<qint64>(maxSize, _body.size() - _offset);
        if (count <= 0)
            return _offset < _body.size() ? 0 : -1;
        std::memcpy(data, _body.constData() + _offset, size_t(count));
        _offset += count;
        return count;
    }

private:
    QByteArray _body;
    qint64 _offset = 0;
};

class AnswerNetwork : public QNetworkAccessManager
{
public:
    QByteArray getAnswer;
    QByteArray postAnswer = "{}";

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *) override
    {
        return new AnswerReply(operation, request,
                               operation == GetOperation ? getAnswer : postAnswer, this);
    }
};

// In memory where the system has a folder for that: the stores' atomic writes would otherwise be
// most of what a run does.
inline QTemporaryDir *newStoreFolder()
{
    const QString memory = QStringLiteral("/dev/shm");
    return QFileInfo(memory).isWritable()
        ? new QTemporaryDir(memory + QStringLiteral("/lectern-fuzz-XXXXXX"))
        : new QTemporaryDir;
}
