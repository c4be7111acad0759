#include "quiz/QuizCertificate.h"

#include "platform/Log.h"
#include "platform/Stage.h"
#include "quiz/CertificatePrinter.h"
#include "quiz/Log.h"
#include "quiz/QuizCompletionCertificate.h"

#include <QPointer>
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

void QuizCertificate::print(platform::View *host, const QString &courseName, int ratio,
                            std::function<void(const QString &)> done, Failed failed)
{
    std::shared_ptr<CertificatePrinter> printer = CertificatePrinter::create(courseName);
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
    certificate->setResult(courseName, ratio);
    // Under everything on the stage: it is drawn for the picture but never seen.
    certificate->setParent(stage);
    certificate->setParentItem(stage);
    certificate->setZ(-1000000);
    const QSizeF points = certificate->size() * QuizCompletionCertificate::SCALE;
    const QPointer<QuizCompletionCertificate> view(certificate);
    certificate->snapshot(
        [printer, points, view, done = std::move(done), failed](const QImage &picture) {
            if (view)
                view->deleteLater();
            if (picture.isNull()) {
                reportError(failed, QStringLiteral("the certificate cannot be pictured"));
                return;
            }
            if (!printer->addPage(picture, points) || !printer->send()) {
                reportError(failed, printer->errorString());
                return;
            }
            if (done)
                done(printer->outputPath());
        },
        (certificate->size() * PIXELS_PER_POINT).toSize());
    // Render the frame now: the picture comes with it, rather than whenever the window next
    // updates (which a window that is not shown, or a script, may never ask for).
    if (QQuickWindow *window = stage->window())
        window->grabWindow();
}

} // namespace quiz
