#include "Certificates.h"

#include "quiz/DialogCertificatePrinter.h"
#include "quiz/PdfCertificatePrinter.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace roomhost {

void setUpCertificates(bool scripted, const QString &dataFolder)
{
    using quiz::PdfCertificatePrinter;
    if (scripted) {
        PdfCertificatePrinter::setOutputFolder(
            dataFolder.isEmpty() ? QDir(QDir::tempPath()).filePath(QStringLiteral("lectern"))
                                 : dataFolder);
        return;
    }
    if (quiz::DialogCertificatePrinter::isAvailable()) {
        quiz::CertificatePrinter::setFactory(
            [](const QString &) { return std::make_unique<quiz::DialogCertificatePrinter>(); });
        return;
    }
    // Without the print dialog the learner gets the file, opened in the desktop's viewer.
    PdfCertificatePrinter::setOnWritten(
        [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
}

} // namespace roomhost
