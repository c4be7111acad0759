#include "shell/ConfigFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace shell {

bool ConfigFile::read(const QString &path, QByteArray *bytes, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = QStringLiteral("the file does not exist");
        return false;
    }
    // A FIFO or a device would make the read wait for ever.
    if (!info.isFile()) {
        *error = QStringLiteral("not a regular file");
        return false;
    }
    if (info.size() > MAX_SIZE) {
        *error = QStringLiteral("larger than 1 MB (%1 bytes)").arg(info.size());
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    // Read one byte more than allowed: a file that grew since it was looked at is still refused.
    *bytes = file.read(MAX_SIZE + 1);
    if (bytes->size() > MAX_SIZE) {
        bytes->clear();
        *error = QStringLiteral("larger than 1 MB");
        return false;
    }
    return true;
}

QString ConfigFile::appFolder(const QString &configPath)
{
    const QFileInfo info(configPath);
    QDir folder = info.dir();
    if (folder.dirName() == u"xml")
        folder.cdUp();
    return folder.path();
}

} // namespace shell
