#include "quiz/QuizCertificate.h"

#include "platform/Log.h"
#include "platform/Stage.h"
#include "platform/ViewPainter.h"
#include "quiz/CertificatePrinter.h"
#include "quiz/Log.h"
#include "quiz/QuizCompletionCertificate.h"

#include <QPainter>
#include <QQuickWindow>

#include <memory>

namespace quiz {

namespace {

void reportError(const QuizCertificate::Failed &failed, const QString &message)
{
    platform::logDebug(lcQuiz(), QStringLiteral("QuizCertificate"), QStringLiteral("print"),
                       message);
    if (failed)
        failed(message);
}

} // namespace

void QuizCertificate::print(platform::View *host, const Result &result,
                            std::function<void(const QString &)> done, Failed failed)
{
    std::shared_ptr<CertificatePrinter> printer = CertificatePrinter::create(result.courseName);
    if (!printer->start()) {
        if (!printer->errorString().isEmpty())
            reportError(failed, printer->errorString());
        return;
    }
    platform::Stage *stage = host ? platform::Stage::of(host) : nullptr;
    QuizCompletionCertificate *certificate = QuizCompletionCertificate::create();
    if (!stage || !certificate) {
        delete certificate;
        reportError(failed, QStringLiteral("the certificate cannot be made"));
        return;
    }
    certificate->setResult(result.courseName, result.ratio);
    certificate->setLearnerName(result.learnerName);
    certificate->setDate(result.date);
    // Under everything on the stage, so that its texts are laid out as shown; never seen.
    certificate->setParent(stage);
    certificate->setParentItem(stage);
    certificate->setZ(-1000000);
    if (QQuickWindow *window = stage->window())
        window->grabWindow();
    const QSizeF points = certificate->size() * QuizCompletionCertificate::SCALE;
    // Drawn as it stands, its texts as text, so that the PDF's text can be selected.
    const bool drawn = printer->addPage(
        [certificate](QPainter &painter) {
            painter.scale(QuizCompletionCertificate::SCALE, QuizCompletionCertificate::SCALE);
            platform::ViewPainter::paint(certificate, painter);
        },
        points);
    delete certificate;
    if (!drawn || !printer->send()) {
        reportError(failed, printer->errorString());
        return;
    }
    if (done)
        done(printer->outputPath());
}

} // namespace quiz
