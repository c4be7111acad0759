#include "quiz/QuizCompletionCertificate.h"

#include "platform/Layouts.h"
#include "platform/RichText.h"
#include "platform/TextField.h"

#include <QLocale>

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
    _learnerField = find<platform::TextField>(QStringLiteral("learner_txt"));
    _dateField = find<platform::TextField>(QStringLiteral("date_txt"));
    if (_learnerField)
        _learnerField->setVisible(false);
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

void QuizCompletionCertificate::setLearnerName(const QString &name)
{
    if (!_learnerField)
        return;
    _learnerField->setText(name);
    _learnerField->setVisible(!name.isEmpty());
}

QString QuizCompletionCertificate::dateText(const QDate &date)
{
    return QLocale(QLocale::English).toString(date, QStringLiteral("d MMMM yyyy"));
}

void QuizCompletionCertificate::setDate(const QDate &date)
{
    if (_dateField)
        _dateField->setText(dateText(date));
}

} // namespace quiz
