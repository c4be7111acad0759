#include "quiz/Quizometer.h"

#include "platform/Tween.h"

#include <algorithm>

namespace quiz {

namespace {
const char *const SCALE = "scaleX";
}

Quizometer::Quizometer(QQuickItem *parent)
    : View(parent)
{ }

void Quizometer::componentComplete()
{
    View::componentComplete();
    _bar = find(QStringLiteral("bar"));
    if (_bar)
        _bar->setProperty(SCALE, 0.0);
}

void Quizometer::setProgress(int value, int max)
{
    if (!_bar)
        return;
    const double scale = max > 0 ? std::clamp(double(value) / max, 0.0, 1.0) : 0.0;
    platform::Tween::to(_bar, SECONDS, {{QLatin1String(SCALE), scale}}, QEasingCurve::OutQuad,
                        DELAY_SECONDS);
}

void Quizometer::reset()
{
    if (!_bar)
        return;
    platform::Tween::kill(_bar);
    _bar->setProperty(SCALE, 0.0);
}

double Quizometer::barScale() const
{
    return _bar ? _bar->property(SCALE).toDouble() : 0;
}

} // namespace quiz
