#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the file at path with bytes: written to a new file beside it (mode 0600), synced, and
// renamed over it. Every step is checked (a full disk may fail the write, the sync or the
// close); on any failure the new file goes, the old one stays as it was, and error says why.
// The folder's entry is not synced: syncFolder() does that.
bool writeFileWhole(const QString &path, const QByteArray &bytes, QString *error);

// Puts a folder's entries (a file made, renamed or removed in it) on the disk.
void syncFolder(const QString &folder);

} // namespace platform
