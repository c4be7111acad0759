#include "quiz/CertificatePrinter.h"

#include "quiz/PdfCertificatePrinter.h"

namespace quiz {

namespace {
CertificatePrinter::Factory &factory()
{
    static CertificatePrinter::Factory make;
    return make;
}
} // namespace

void CertificatePrinter::setFactory(Factory make)
{
    factory() = std::move(make);
}

std::unique_ptr<CertificatePrinter> CertificatePrinter::create(const QString &courseName)
{
    if (factory()) {
        if (auto printer = factory()(courseName))
            return printer;
    }
    return std::make_unique<PdfCertificatePrinter>(PdfCertificatePrinter::pathFor(courseName));
}

} // namespace quiz
