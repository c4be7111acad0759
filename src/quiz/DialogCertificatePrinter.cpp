#include "quiz/DialogCertificatePrinter.h"

#include <QApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace quiz {

DialogCertificatePrinter::DialogCertificatePrinter()
    : _printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    _printer->setPageOrientation(QPageLayout::Landscape);
    _printer->setDocName(QStringLiteral("Certificate"));
}

DialogCertificatePrinter::~DialogCertificatePrinter() = default;

bool DialogCertificatePrinter::isAvailable()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

bool DialogCertificatePrinter::start()
{
    if (!isAvailable()) {
        _error = QStringLiteral("printing needs the print dialog, which this program cannot show");
        return false;
    }
    QPrintDialog dialog(_printer.get());
    dialog.setWindowTitle(QStringLiteral("Print certificate"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    _painter = std::make_unique<QPainter>();
    if (!_painter->begin(_printer.get())) {
        _error = QStringLiteral("the printer cannot start the job");
        _painter.reset();
        return false;
    }
    return true;
}

bool DialogCertificatePrinter::addPage(const Drawing &draw, const QSizeF &points)
{
    if (!_painter || !draw)
        return false;
    const qreal perPoint = _printer->resolution() / 72.0;
    const QRectF page = _printer->pageLayout().paintRectPixels(_printer->resolution());
    QRectF target(QPointF(0, 0), points * perPoint);
    // A page smaller than the certificate (a narrow roll) gets it shrunk to fit.
    if (target.width() > page.width() || target.height() > page.height())
        target.setSize(target.size().scaled(page.size(), Qt::KeepAspectRatio));
    target.moveCenter(QRectF(QPointF(0, 0), page.size()).center());
    _painter->save();
    _painter->translate(target.topLeft());
    _painter->scale(target.width() / points.width(), target.height() / points.height());
    draw(*_painter);
    _painter->restore();
    return true;
}

bool DialogCertificatePrinter::send()
{
    if (!_painter)
        return false;
    const bool ok = _painter->end();
    _painter.reset();
    if (!ok)
        _error = QStringLiteral("the printer did not take the job");
    return ok;
}

} // namespace quiz
