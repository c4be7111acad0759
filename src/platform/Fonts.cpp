#include "platform/Fonts.h"
#include "platform/Log.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QResource>

namespace platform {

void Fonts::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QDirIterator files(QStringLiteral(":/lectern/fonts"), {QStringLiteral("*.ttf")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        // An uncompressed resource is handed over where it lies, which the database keeps
        // without a copy; any other is read into memory.
        const QResource resource(file);
        const int added
            = resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression
            ? QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size())))
            : QFontDatabase::addApplicationFont(file);
        if (added < 0)
            qCWarning(lcPlatform) << "Fonts: cannot register" << file;
    }
    QFont::insertSubstitution(QStringLiteral("Arial"), QLatin1String(SANS));
    QFont::insertSubstitution(QStringLiteral("Arial Bold"), QLatin1String(SANS));
    QFont::insertSubstitution(QStringLiteral("Arial Italic"), QLatin1String(SANS));
    QFont::insertSubstitution(QStringLiteral("Arial Bold Italic"), QLatin1String(SANS));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QLatin1String(VERDANA));
    QFont::insertSubstitution(QStringLiteral("_sans"), QLatin1String(SANS));
}

Fonts::Face Fonts::resolve(const QString &family)
{
    QString name = family.trimmed();
    if (name.size() >= 2
        && (name.startsWith(QLatin1Char('"')) || name.startsWith(QLatin1Char('\''))))
        name = name.mid(1, name.size() - 2).trimmed();
    const QString key = name.toLower();
    if (key == QLatin1String("arial") || key == QLatin1String("_sans"))
        return {QLatin1String(SANS), false, false};
    if (key == QLatin1String("arial bold"))
        return {QLatin1String(SANS), true, false};
    if (key == QLatin1String("arial italic"))
        return {QLatin1String(SANS), false, true};
    if (key == QLatin1String("arial bold italic"))
        return {QLatin1String(SANS), true, true};
    if (key == QLatin1String("verdana"))
        return {QLatin1String(VERDANA), false, false};
    return {name, false, false};
}

QFont Fonts::font(const QString &family, qreal points, bool bold, bool italic)
{
    install();
    const Face face = resolve(family);
    QFont font(face.family);
    // Scene points are the units the views are laid out in, so a point is one item unit here.
    font.setPixelSize(std::max(1, int(std::lround(points))));
    font.setBold(bold || face.bold);
    font.setItalic(italic || face.italic);
    return font;
}

} // namespace platform
