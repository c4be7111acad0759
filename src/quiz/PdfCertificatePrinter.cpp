#include "quiz/PdfCertificatePrinter.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>

namespace quiz {

namespace {
QString &folder()
{
    static QString path;
    return path;
}
std::function<void(const QString &)> &onWritten()
{
    static std::function<void(const QString &)> handler;
    return handler;
}
constexpr int POINTS_PER_INCH = 72;
} // namespace

PdfCertificatePrinter::PdfCertificatePrinter(QString path)
    : _path(std::move(path))
{ }

PdfCertificatePrinter::~PdfCertificatePrinter() = default;

QString PdfCertificatePrinter::outputFolder()
{
    if (!folder().isEmpty())
        return folder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::tempPath() : documents;
}

void PdfCertificatePrinter::setOutputFolder(const QString &path)
{
    folder() = path;
}

void PdfCertificatePrinter::setOnWritten(std::function<void(const QString &)> handler)
{
    onWritten() = std::move(handler);
}

QString PdfCertificatePrinter::pathFor(const QString &courseName)
{
    // The course's name comes from the course: nothing in it may lead out of the folder.
    QString name;
    for (const QChar c : courseName.simplified()) {
        if (name.size() >= 80)
            break;
        name += c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_' ? c : QChar(u'_');
    }
    name = name.trimmed();
    const QString file = name.isEmpty() ? QStringLiteral("Certificate.pdf")
                                        : name + QStringLiteral(" certificate.pdf");
    return QDir(outputFolder()).filePath(file);
}

bool PdfCertificatePrinter::start()
{
    QDir().mkpath(QFileInfo(_path).absolutePath());
    _writer = std::make_unique<QPdfWriter>(_path);
    _writer->setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    _writer->setResolution(POINTS_PER_INCH);
    _writer->setTitle(QStringLiteral("Certificate"));
    _writer->setCreator(QStringLiteral("Lectern"));
    _painter = std::make_unique<QPainter>();
    if (!_painter->begin(_writer.get())) {
        _error = QStringLiteral("cannot write %1").arg(_path);
        _painter.reset();
        _writer.reset();
        return false;
    }
    return true;
}

bool PdfCertificatePrinter::addPage(const Drawing &draw, const QSizeF &points)
{
    if (!_painter || !draw)
        return false;
    const QRectF page(QPointF(0, 0), _writer->pageLayout().fullRect(QPageLayout::Point).size());
    QRectF target(QPointF(0, 0), points);
    target.moveCenter(page.center());
    _painter->save();
    _painter->translate(target.topLeft());
    draw(*_painter);
    _painter->restore();
    return true;
}

bool PdfCertificatePrinter::send()
{
    if (!_painter)
        return false;
    const bool ok = _painter->end();
    _painter.reset();
    _writer.reset();
    if (!ok || !QFileInfo(_path).isFile() || QFileInfo(_path).size() == 0) {
        _error = QStringLiteral("cannot write %1").arg(_path);
        return false;
    }
    _sent = true;
    if (onWritten())
        onWritten()(_path);
    return true;
}

} // namespace quiz
