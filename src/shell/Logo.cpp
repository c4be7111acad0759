#include "shell/Logo.h"
#include "shell/App.h"
#include "shell/Log.h"

#include "platform/Bitmap.h"
#include "platform/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace shell {

namespace {

// A logo file larger than this, or a picture of more pixels on a side, is no logo.
constexpr qint64 MAX_FILE = 8 << 20;
constexpr int MAX_SIDE = 8192;

} // namespace

Logo::Logo(QQuickItem *parent)
    : ShellControl(parent)
{ }

bool Logo::showsAppLogo() const
{
    return _image && _image->isVisible();
}

void Logo::onShown()
{
    if (_image)
        return;
    // No larger than the design's logo.
    QSizeF box(120, 120);
    if (QQuickItem *design = find(QStringLiteral("default_logo")))
        box = design->size();
    QString why;
    const QImage picture = read(box, &why);
    if (picture.isNull()) {
        platform::logDebug(lcShell(), QStringLiteral("Logo"), QStringLiteral("load"),
                           fileName() + QStringLiteral(" cannot be loaded (") + why
                               + QStringLiteral("); the design's logo shows"));
        setPartVisible("default_logo", true);
        return;
    }
    setPartVisible("default_logo", false);
    auto *image = new platform::Bitmap(picture, this);
    image->setSmooth(true);
    QSizeF size = picture.size();
    if (size.width() > box.width() || size.height() > box.height())
        size = size.scaled(box, Qt::KeepAspectRatio);
    image->setSize(size);
    image->setPosition(centred() ? QPointF(-size.width() / 2, -size.height() / 2) : QPointF());
    _image = image;
}

QImage Logo::read(const QSizeF &box, QString *why) const
{
    // The app's own files: its resources, or the folder of a configuration given for a trial.
    // Read here rather than by a QML Image, whose engine lets only the course's files through.
    const QString path = QDir(App::appFolder()).filePath(fileName());
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (QFileInfo(path).size() > MAX_FILE) {
        *why = QStringLiteral("larger than %1 MB").arg(MAX_FILE >> 20);
        return {};
    }
    const QSize natural = reader.size();
    if (!natural.isValid()) {
        *why = reader.errorString();
        return {};
    }
    if (natural.width() > MAX_SIDE || natural.height() > MAX_SIDE) {
        *why = QStringLiteral("%1 x %2 pixels").arg(natural.width()).arg(natural.height());
        return {};
    }
    // Read at twice the box at most, so that it stays sharp on a dense screen.
    const QSize most = (box * 2).toSize();
    if (natural.width() > most.width() || natural.height() > most.height())
        reader.setScaledSize(natural.scaled(most, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        *why = reader.errorString();
    return image;
}

} // namespace shell
