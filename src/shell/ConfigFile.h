#pragma once

#include <QByteArray>
#include <QString>

namespace shell {

// The app configuration file (xml/ios.xml) as bytes, from the app's own files or a file given
// for trials. Only a regular file of at most MAX_SIZE bytes is read.
class ConfigFile
{
public:
    static constexpr qint64 MAX_SIZE = 1 << 20;
    // The configuration inside the app's files.
    static constexpr auto BUILT_IN = ":/lectern/app/xml/ios.xml";

    // The file's bytes; on failure false and error says why (the file is named by the caller).
    static bool read(const QString &path, QByteArray *bytes, QString *error);

    // The folder of the app's files that the configuration belongs to: the folder above "xml/"
    // when the file sits in one, else the file's own folder.
    static QString appFolder(const QString &configPath);
};

} // namespace shell
