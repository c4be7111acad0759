#include "RoomDrive.h"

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
    QTemporaryDir fresh;
    QProcess room;
    room.start(roomBinary,
               arguments
                   + QStringList {"--offscreen", "--virtual-time", "--data-dir",
                                  dataDir.isEmpty() ? fresh.path() : dataDir, "--drive", "-"});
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
