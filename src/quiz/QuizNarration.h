#pragma once

#include <pugixml.hpp>

#include <functional>

namespace media {
class Narrator;
}

namespace quiz {

// The quiz's calls on its room's narrator: a question's or a feedback's narration, and the stop
// on every change of question. The narrator is asked for at each call (none: nothing happens).
class QuizNarration
{
public:
    using Source = std::function<media::Narrator *()>;

    QuizNarration() = default;
    explicit QuizNarration(Source narrator)
        : _narrator(std::move(narrator))
    { }

    void play(pugi::xml_node element) const;
    void stop() const;

private:
    media::Narrator *narrator() const { return _narrator ? _narrator() : nullptr; }

    Source _narrator;
};

} // namespace quiz
