#pragma once

#include "platform/TextField.h"
#include "platform/View.h"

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
    // "You have participated in the <course> <br>e-learning programme and achieved a score of
    // <ratio>%", the course name escaped.
    static QString conclusionHtml(const QString &courseName, int ratio);

    platform::TextField *courseField() const { return _courseField; }
    platform::TextField *conclusionField() const { return _conclusionField; }

protected:
    void componentComplete() override;

private:
    QPointer<platform::TextField> _courseField;
    QPointer<platform::TextField> _conclusionField;
};

} // namespace quiz
