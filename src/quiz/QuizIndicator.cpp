#include "quiz/QuizIndicator.h"

#include "platform/TextField.h"

namespace quiz {

QuizIndicator::QuizIndicator(QQuickItem *parent)
    : MovieClip(parent)
{ }

void QuizIndicator::componentComplete()
{
    MovieClip::componentComplete();
    gotoAndStop(1);
    _counterField = find<platform::TextField>(QStringLiteral("counterField"));
    setIgnoresPointer(true);
    setChildrenIgnorePointer(true);
}

void QuizIndicator::setCount(int count)
{
    if (_counterField)
        _counterField->setText(QString::number(count));
}

QString QuizIndicator::countText() const
{
    return _counterField ? _counterField->text() : QString();
}

} // namespace quiz
