#include "RtmpServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {
const char MODULE[] = "/usr/lib/nginx/modules/ngx_rtmp_module.so";

QString nginx()
{
    return QStandardPaths::findExecutable(
        QStringLiteral("nginx"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
} // namespace

RtmpServer::RtmpServer() = default;

RtmpServer::~RtmpServer()
{
    stop();
}

QString RtmpServer::unavailableReason()
{
    if (nginx().isEmpty())
        return QStringLiteral("nginx is not installed (./dev setup installs it)");
    if (!QFileInfo::exists(QString::fromLatin1(MODULE)))
        return QStringLiteral("libnginx-mod-rtmp is not installed (./dev setup installs it)");
    return {};
}

bool RtmpServer::start(const QString &folder)
{
    _port = freePort();
    const QString dir = _dir.path();
    QFile config(dir + QStringLiteral("/nginx.conf"));
    if (!config.open(QIODevice::WriteOnly)) {
        _error = QStringLiteral("cannot write the configuration");
        return false;
    }
    config.write(QStringLiteral("load_module %1;\n"
                                "daemon off;\nmaster_process off;\nworker_processes 1;\n"
                                "pid %2/nginx.pid;\nerror_log %2/error.log info;\n"
                                "events { worker_connections 32; }\n"
                                "rtmp { access_log off; server { listen 127.0.0.1:%3;\n"
                                "  application vod { play %4; } } }\n")
                     .arg(QString::fromLatin1(MODULE), dir)
                     .arg(_port)
                     .arg(folder)
                     .toUtf8());
    config.close();
    // -e: nginx opens its default error log before reading the configuration.
    _process.start(nginx(),
                   {QStringLiteral("-p"), dir, QStringLiteral("-e"),
                    dir + QStringLiteral("/startup.log"), QStringLiteral("-c"), config.fileName()});
    if (!_process.waitForStarted(5000)) {
        _error = _process.errorString();
        return false;
    }
    // Up when the port answers.
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired() && _process.state() == QProcess::Running) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, _port);
        if (socket.waitForConnected(200))
            return true;
        QThread::msleep(20);
    }
    QFile log(dir + QStringLiteral("/error.log"));
    log.open(QIODevice::ReadOnly);
    _error = QStringLiteral("nginx did not come up: ") + QString::fromUtf8(log.readAll()).trimmed();
    stop();
    return false;
}

void RtmpServer::stop()
{
    if (_process.state() == QProcess::NotRunning)
        return;
    _process.kill();
    _process.waitForFinished(5000);
}

QString RtmpServer::hostAndPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(_port);
}
