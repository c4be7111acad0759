#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The room program walked through a drive script, headless, on virtual time: the JSON line of
// each `state`, what it wrote to standard error and how it ended.
struct RoomDrive
{
    QList<QJsonObject> states;
    QByteArray err;
    int exitCode = -1;

    // The debug lines of every state, in order.
    QStringList log() const;

    // Runs roomBinary with the arguments and --offscreen --virtual-time --data-dir DIR --drive -,
    // DIR being dataDir, or a fresh folder when it is empty.
    static RoomDrive run(const QString &roomBinary, const QStringList &arguments,
                         const QString &script, const QString &dataDir = {});
};
