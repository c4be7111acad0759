#pragma once

#include <QList>

#include <algorithm>
#include <cmath>
#include <functional>

namespace quiz {

// The order questions are asked in when the settings ask for random order: repeatedly take the
// question at round(r * (remaining - 1)), r uniform in [0, 1) and halves rounded up, out of the
// remaining ones. Among n remaining, the first and the last are picked half as often as each
// inner one. The random source can be replaced, so that tests know every pick.
class QuizShuffle
{
public:
    QuizShuffle() = delete;

    // Gives a number in [0, 1).
    using Random = std::function<double()>;

    // The process's random source; a uniform generator unless one was set.
    static Random randomSource();
    // Replaces it (an empty function restores the default).
    static void setRandomSource(Random random);

    // The index picked among `remaining` items for the random number r.
    static int pick(double r, int remaining)
    {
        if (remaining <= 1 || !(r > 0))
            return 0;
        const auto index = qint64(std::floor(std::min(r, 1.0) * (remaining - 1) + 0.5));
        return int(std::clamp<qint64>(index, 0, remaining - 1));
    }

    template<typename T>
    static QList<T> shuffle(QList<T> list, const Random &random)
    {
        QList<T> result;
        result.reserve(list.size());
        while (!list.isEmpty()) {
            const int index = pick(random(), int(list.size()));
            result.append(list.takeAt(index));
        }
        return result;
    }
};

} // namespace quiz
