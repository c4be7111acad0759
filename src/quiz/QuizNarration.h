#pragma once

#include <pugixml.hpp>

namespace quiz {

// The quiz's calls on the room's narrator: a question's or a feedback's narration, and the stop
// on every change of question.
class QuizNarration
{
public:
    QuizNarration() = delete;

    static void play(pugi::xml_node element);
    static void stop();
};

} // namespace quiz
