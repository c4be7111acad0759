#include "quiz/QuizCompletionCertificate.h"

#include "platform/Layouts.h"
#include "platform/RichText.h"
#include "platform/TextField.h"

namespace quiz {

QuizCompletionCertificate::QuizCompletionCertificate(QQuickItem *parent)
    : View(parent)
{ }

QuizCompletionCertificate *QuizCompletionCertificate::create(QQuickItem *parent)
{
    return platform::Layouts::create<QuizCompletionCertificate>(QLatin1String(LAYOUT), parent);
}

void QuizCompletionCertificate::componentComplete()
{
    View::componentComplete();
    _courseField = find<platform::TextField>(QStringLiteral("course_txt"));
    _conclusionField = find<platform::TextField>(QStringLiteral("conclusion_txt"));
}

QString QuizCompletionCertificate::conclusionHtml(const QString &courseName, int ratio)
{
    return QStringLiteral("You have participated in the %1 <br>e-learning programme and achieved "
                          "a score of %2%")
        .arg(platform::RichText::escape(courseName))
        .arg(ratio);
}

void QuizCompletionCertificate::setResult(const QString &courseName, int ratio)
{
    if (_courseField)
        _courseField->setText(courseName);
    if (_conclusionField)
        _conclusionField->setHtmlText(conclusionHtml(courseName, ratio));
}

} // namespace quiz
