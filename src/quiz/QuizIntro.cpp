#include "quiz/QuizIntro.h"

#include "platform/Event.h"
#include "platform/Tween.h"

#include <QPointer>

namespace quiz {

using platform::Tween;

QuizIntro::QuizIntro(QQuickItem *parent)
    : View(parent)
{ }

QuizIntro::~QuizIntro()
{
    Tween::kill(this);
}

void QuizIntro::start(bool restart)
{
    if (restart) {
        setRotation(-90);
        setOpacity(0);
        setScale(0);
    }
    setVisible(true);
    const QPointer<QuizIntro> self(this);
    Tween::to(this, SECONDS,
              {{QStringLiteral("rotation"), 0.0},
               {QStringLiteral("opacity"), 1.0},
               {QStringLiteral("scale"), 1.0}},
              QEasingCurve::OutBack, 0, [self] {
                  if (self)
                      self->dispatchEvent(platform::Event(QLatin1String(COMPLETE)));
              });
}

} // namespace quiz
