#include "quiz/QuizNarration.h"

#include "media/Narrator.h"

namespace quiz {

void QuizNarration::play(pugi::xml_node element)
{
    Q_UNUSED(element)
}

void QuizNarration::stop()
{
    if (media::Narrator *narrator = media::Narrator::self())
        narrator->stop();
}

} // namespace quiz
