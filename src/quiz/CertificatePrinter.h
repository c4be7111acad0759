#pragma once

#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class QPainter;

namespace quiz {

// Where a certificate goes: a print job that the learner confirms, or a PDF file. The host
// chooses by setting the factory; without one, certificates are written as PDF files.
class CertificatePrinter
{
public:
    using Factory = std::function<std::unique_ptr<CertificatePrinter>(const QString &courseName)>;

    virtual ~CertificatePrinter() = default;

    // Starts the job; false when the learner declines or it cannot start (errorString() says
    // why, and is empty when the learner declined).
    virtual bool start() = 0;
    // Draws in the page's units, the points of the certificate: its texts stay text.
    using Drawing = std::function<void(QPainter &painter)>;
    // Adds one page with the drawing at that size in points, centred (and shrunk to fit a
    // smaller page).
    virtual bool addPage(const Drawing &draw, const QSizeF &points) = 0;
    // Sends the job (or writes the file).
    virtual bool send() = 0;
    virtual QString errorString() const = 0;
    // The file the certificate went to; empty for a printer.
    virtual QString outputPath() const { return {}; }

    static void setFactory(Factory factory);
    static std::unique_ptr<CertificatePrinter> create(const QString &courseName);
};

} // namespace quiz
