#pragma once

#include "platform/TextField.h"
#include "platform/View.h"

#include <QDate>
#include <QPointer>

namespace quiz {

// The certificate a learner who passed the quiz may print: the course's name and a line with the
// score. It is printed at SCALE, one view unit to a point, as one page.
class QuizCompletionCertificate : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr auto LAYOUT = "quiz/QuizCompletionCertificate";
    static constexpr double SCALE = 0.95;

    explicit QuizCompletionCertificate(QQuickItem *parent = nullptr);

    static QuizCompletionCertificate *create(QQuickItem *parent = nullptr);

    void setResult(const QString &courseName, int ratio);
    // The learner's name (the line stays hidden without one) and the day of the result, as
    // "17 March 2025".
    void setLearnerName(const QString &name);
    void setDate(const QDate &date);
    static QString dateText(const QDate &date);
    // "You have participated in the <course> <br>e-learning programme and achieved a score of
    // <ratio>%", the course name escaped.
    static QString conclusionHtml(const QString &courseName, int ratio);

    platform::TextField *courseField() const { return _courseField; }
    platform::TextField *conclusionField() const { return _conclusionField; }
    platform::TextField *learnerField() const { return _learnerField; }
    platform::TextField *dateField() const { return _dateField; }

protected:
    void componentComplete() override;

private:
    QPointer<platform::TextField> _courseField;
    QPointer<platform::TextField> _conclusionField;
    QPointer<platform::TextField> _learnerField;
    QPointer<platform::TextField> _dateField;
};

} // namespace quiz
