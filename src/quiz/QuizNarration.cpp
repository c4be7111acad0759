#include "quiz/QuizNarration.h"

#include "media/Narrator.h"

namespace quiz {

void QuizNarration::play(pugi::xml_node element)
{
    if (media::Narrator *narrator = media::Narrator::self())
        narrator->setup(element);
}

void QuizNarration::stop()
{
    if (media::Narrator *narrator = media::Narrator::self())
        narrator->stopAndHide();
}

} // namespace quiz
