#include "RoomDrive.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

QStringList RoomDrive::log() const
{
    QStringList lines;
    for (const QJsonObject &state : states) {
        for (const QJsonValue &line : state.value(QStringLiteral("log")).toArray())
            lines << line.toString();
    }
    return lines;
}

RoomDrive RoomDrive::run(const QString &roomBinary, const QStringList &arguments,
                         const QString &script, const QString &dataDir)
{
    return run(
        roomBinary, arguments, script,
        Setup {.virtualTime = true, .dataDir = dataDir, .systemDataDir = false, .environment = {}});
}

RoomDrive RoomDrive::run(const QString &roomBinary, const QStringList &arguments,
                         const QString &script, const Setup &setup)
{
    QTemporaryDir fresh;
    QProcess room;
    if (!setup.environment.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &entry : setup.environment)
            environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        room.setProcessEnvironment(environment);
    }
    QStringList options {"--offscreen"};
    if (setup.virtualTime)
        options << "--virtual-time";
    if (!setup.systemDataDir)
        options << "--data-dir" << (setup.dataDir.isEmpty() ? fresh.path() : setup.dataDir);
    room.start(roomBinary, arguments + options + QStringList {"--drive", "-"});
    RoomDrive drive;
    if (!room.waitForStarted())
        return drive;
    room.write(script.toUtf8());
    room.closeWriteChannel();
    room.waitForFinished(60000);
    drive.exitCode = room.exitCode();
    drive.err = room.readAllStandardError();
    const QList<QByteArray> lines = room.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        if (!line.trimmed().isEmpty())
            drive.states << QJsonDocument::fromJson(line).object();
    }
    return drive;
}

LiveRoom::~LiveRoom()
{
    if (_process && _process->state() != QProcess::NotRunning) {
        _process->kill();
        _process->waitForFinished();
    }
}

bool LiveRoom::start(const QString &roomBinary, const QStringList &arguments,
                     const QString &dataDir, const std::function<void()> &inChild)
{
    _process = std::make_unique<QProcess>();
    if (inChild) {
        _process->setChildProcessModifier(inChild);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QML_DISABLE_DISK_CACHE"), QStringLiteral("1"));
        _process->setProcessEnvironment(environment);
    }
    _process->start(
        roomBinary,
        arguments
            + QStringList {"--offscreen", "--virtual-time", "--data-dir", dataDir, "--drive", "-"});
    return _process->waitForStarted();
}

void LiveRoom::send(const QString &lines)
{
    if (_process)
        _process->write(lines.toUtf8());
}

QJsonObject LiveRoom::state()
{
    if (!_process)
        return {};
    _process->write("state\n");
    QElapsedTimer waited;
    waited.start();
    while (!_process->canReadLine() && waited.elapsed() < 60000
           && _process->state() == QProcess::Running)
        _process->waitForReadyRead(100);
    if (!_process->canReadLine())
        return {};
    return QJsonDocument::fromJson(_process->readLine()).object();
}

int LiveRoom::quit()
{
    if (!_process)
        return -1;
    _process->write("quit\n");
    _process->closeWriteChannel();
    if (!_process->waitForFinished(60000))
        return -1;
    return _process->exitCode();
}

QByteArray LiveRoom::errors()
{
    if (_process)
        _err += _process->readAllStandardError();
    return _err;
}
