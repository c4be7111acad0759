#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A streaming server on loopback for tests: nginx with its RTMP module, its own configuration,
// folders and free port, serving the files of one folder as the application "vod". It stops
// when the object goes.
class RtmpServer
{
public:
    RtmpServer();
    ~RtmpServer();

    // Why the server cannot run here (the tools are missing); empty when it can.
    static QString unavailableReason();

    // Starts serving `folder`; false (see error()) when nginx does not come up.
    bool start(const QString &folder);
    void stop();
    bool isRunning() const { return _process.state() == QProcess::Running; }

    // "127.0.0.1:port"
    QString hostAndPort() const;
    QString error() const { return _error; }

private:
    QTemporaryDir _dir;
    QProcess _process;
    quint16 _port = 0;
    QString _error;
};
