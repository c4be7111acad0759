#pragma once

#include "platform/RelayTransfer.h"

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QObject;

namespace platform {

// A way to a course folder that the player cannot reach itself: the launcher page of a course on
// a learning-management system fetches its files with the learner's sign-in, which only the
// browser holds, and sends them over its connection. Every address inside the folder the relay
// is installed for goes through it: HttpLoader, the QML engines' pictures and files, and the
// media players all ask here, so their callers never know. Each file comes once a run; later
// fetches read the run's copy.
class FileRelay
{
public:
    virtual ~FileRelay() = default;

    // Takes a transfer on, in the thread of relayContext(): fills it, or fails it.
    virtual void relay(const std::shared_ptr<RelayTransfer> &transfer) = 0;
    // The object in whose thread relay() runs.
    virtual QObject *relayContext() = 0;
    // Whether files are on their way (asked of someone who is there to send them).
    virtual bool isRelaying() const { return false; }

    // The process's relay and the folder it serves (an http(s) address ending in "/"); a null
    // relay removes it. The run's copies are dropped.
    static void install(const std::shared_ptr<FileRelay> &relay, const QUrl &folder);
    static bool isInstalled();
    // Whether the installed relay is sending files, in its thread (a drive script lets them
    // come before time moves on, as it does for the room's own fetches).
    static bool isBusy();
    // The path inside the folder of an address the relay serves (decoded, never empty, without
    // "." or ".."); nullopt for any other address or when no relay is installed.
    static std::optional<QString> pathOf(const QUrl &url);
    // From any thread: the transfer of the file at path, from the run's copy when it came
    // before, otherwise through the relay. A failed transfer when no relay is installed.
    static std::shared_ptr<RelayTransfer>
    fetch(const QString &path, qint64 maximumSize = RelayTransfer::MAX_SIZE, bool keepsData = true);
};

} // namespace platform
