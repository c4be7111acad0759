#include "quiz/QuizNarration.h"

#include "media/Narrator.h"

namespace quiz {

void QuizNarration::play(pugi::xml_node element) const
{
    if (media::Narrator *voice = narrator())
        voice->setup(element);
}

void QuizNarration::stop() const
{
    if (media::Narrator *voice = narrator())
        voice->stopAndHide();
}

} // namespace quiz
