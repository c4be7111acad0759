#include "CourseFolder.h"

#include "course/values.h"
#include "platform/CourseFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace coursefolder {

FileKind fileKind(const QString &folder, const QString &relative)
{
    // The file the player opens for this name (a file name as it stands, trimmed, "\\" read as
    // "/"), so that the check and the player agree on every name.
    const auto url = platform::CourseFiles(folder).resolve(relative);
    const QFileInfo info(url ? url->toLocalFile() : QDir(folder).filePath(relative));
    if (!info.exists())
        return FileKind::Missing;
    if (!info.isFile() && !info.isDir())
        return FileKind::NotRegular;
    if (!url)
        return FileKind::LinksOutside;
    return info.isFile() ? FileKind::Regular : FileKind::NotRegular;
}

ReadStatus readDefinition(const QString &folder, QByteArray &bytes, QString &reason)
{
    const QFileInfo dir(folder);
    if (!dir.isDir()) {
        reason = QStringLiteral("%1 is not a folder").arg(folder);
        return ReadStatus::Unreadable;
    }
    switch (fileKind(folder, DEFINITION)) {
    case FileKind::NotRegular:
        reason = QStringLiteral("%1 is not a regular file").arg(DEFINITION);
        return ReadStatus::Unreadable;
    case FileKind::LinksOutside:
        reason = QStringLiteral("%1 links outside the course folder").arg(DEFINITION);
        return ReadStatus::Unreadable;
    case FileKind::Missing:
    case FileKind::Regular:
        break;
    }
    QFile file(QDir(folder).filePath(DEFINITION));
    if (!file.open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString());
        return ReadStatus::Unreadable;
    }
    if (file.size() > course::XMLData::MAX_DOCUMENT_SIZE) {
        reason = QStringLiteral("the document is too large (%1 MB; at most %2 MB are read)")
                     .arg(file.size() / (1024 * 1024))
                     .arg(course::XMLData::MAX_DOCUMENT_SIZE / (1024 * 1024));
        return ReadStatus::TooLarge;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        reason = QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString());
        return ReadStatus::Unreadable;
    }
    return ReadStatus::Read;
}

int templateNumber(pugi::xml_node screen)
{
    const qint32 number = course::values::toInt(course::values::textUtf8(screen.child("Template")));
    return number >= 1 && number <= 14 ? number : 0;
}

QString componentFile(int templateNumber)
{
    switch (templateNumber) {
    case 2:
        return QStringLiteral("Blocks3D.qml");
    case 7:
        return QStringLiteral("Book.qml");
    case 8:
        return QStringLiteral("Block3Dv2.qml");
    case 14:
        return QStringLiteral("SortableList.qml");
    default:
        return {};
    }
}

QString menuPicture(pugi::xml_node item)
{
    const QString pic = QString::fromUtf8(item.attribute("pic").value());
    return pic.isEmpty() ? QStringLiteral("2.jpg") : pic;
}

} // namespace coursefolder
