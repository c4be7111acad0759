#include "quiz/QuizShuffle.h"

#include <QRandomGenerator>

namespace quiz {

namespace {
QuizShuffle::Random &source()
{
    static QuizShuffle::Random random;
    return random;
}
} // namespace

QuizShuffle::Random QuizShuffle::randomSource()
{
    if (source())
        return source();
    return [] {
        return QRandomGenerator::global()->generateDouble();
    };
}

void QuizShuffle::setRandomSource(Random random)
{
    source() = std::move(random);
}

} // namespace quiz
