#pragma once

#include "quiz/CertificatePrinter.h"

#include <functional>
#include <memory>

class QPainter;
class QPdfWriter;

namespace quiz {

// Writes the certificate as a one-page A4 landscape PDF file that the learner can open or share.
class PdfCertificatePrinter : public CertificatePrinter
{
public:
    explicit PdfCertificatePrinter(QString path);
    ~PdfCertificatePrinter() override;

    // The folder certificates are written to: the documents folder unless the host sets one.
    static QString outputFolder();
    static void setOutputFolder(const QString &folder);
    // "<course name> certificate.pdf" in the output folder, the name cut to characters that are
    // safe in a file name.
    static QString pathFor(const QString &courseName);
    // Runs with the path of every certificate written (the host opens or shares it).
    static void setOnWritten(std::function<void(const QString &)> handler);

    bool start() override;
    bool addPage(const Drawing &draw, const QSizeF &points) override;
    bool send() override;
    QString errorString() const override { return _error; }
    QString outputPath() const override { return _sent ? _path : QString(); }

private:
    QString _path;
    QString _error;
    std::unique_ptr<QPdfWriter> _writer;
    std::unique_ptr<QPainter> _painter;
    bool _sent = false;
};

} // namespace quiz
