#pragma once

#include "platform/MovieClip.h"
#include "platform/TextField.h"

#include <QPointer>

namespace quiz {

// A counter of the quiz: a badge with a number.
class QuizIndicator : public platform::MovieClip
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit QuizIndicator(QQuickItem *parent = nullptr);

    void setCount(int count);
    // The number as shown.
    QString countText() const;
    platform::TextField *counterField() const { return _counterField; }

protected:
    void componentComplete() override;

private:
    QPointer<platform::TextField> _counterField;
};

} // namespace quiz
