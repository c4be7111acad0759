#pragma once

#include "quiz/CertificatePrinter.h"

#include <memory>

class QPainter;
class QPrinter;

namespace quiz {

// Prints the certificate on a printer the learner picks and confirms in the system's print
// dialog. Needs a QApplication (the dialog is a widget).
class DialogCertificatePrinter : public CertificatePrinter
{
public:
    DialogCertificatePrinter();
    ~DialogCertificatePrinter() override;

    // Whether the program can show the print dialog.
    static bool isAvailable();

    bool start() override;
    bool addPage(const Drawing &draw, const QSizeF &points) override;
    bool send() override;
    QString errorString() const override { return _error; }

private:
    std::unique_ptr<QPrinter> _printer;
    std::unique_ptr<QPainter> _painter;
    QString _error;
};

} // namespace quiz
