#pragma once

#include "platform/FileRelay.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QStringList>

// A file relay over a folder of this machine, as the launcher page of an LMS is one over its
// package folder: it sends each file it is asked for in pieces, and keeps what it was asked.
class FolderRelay : public QObject, public platform::FileRelay
{
public:
    explicit FolderRelay(const QString &folder, qsizetype piece = 1000)
        : _folder(folder)
        , _piece(piece)
    { }

    QStringList asked;

    void relay(const std::shared_ptr<platform::RelayTransfer> &transfer) override
    {
        asked << transfer->path();
        QFile file(QDir(_folder).filePath(transfer->path()));
        if (!file.open(QIODevice::ReadOnly)) {
            transfer->fail(QStringLiteral("HTTP 404"), 404);
            return;
        }
        const QByteArray bytes = file.readAll();
        transfer->begin(200, bytes.size());
        for (qsizetype at = 0; at < bytes.size(); at += _piece) {
            if (!transfer->append(bytes.mid(at, _piece)))
                return;
        }
        transfer->finish();
    }
    QObject *relayContext() override { return this; }

private:
    QString _folder;
    qsizetype _piece;
};
