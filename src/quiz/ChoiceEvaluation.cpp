#include "quiz/ChoiceEvaluation.h"

#include <algorithm>

namespace quiz {

ChoiceEvaluation::ChoiceEvaluation(QList<bool> correct)
    : _correct(std::move(correct))
    , _chosen(_correct.size(), false)
    , _totalCorrect(int(std::count(_correct.cbegin(), _correct.cend(), true)))
{ }

bool ChoiceEvaluation::choose(int index)
{
    if (index < 0 || index >= _correct.size() || isLocked(index))
        return false;
    _chosen[index] = true;
    _lastChosen = index;
    if (_correct[index])
        ++_correctCount;
    else
        ++_incorrectCount;
    _complete = chosenCount() >= std::max(_totalCorrect, 1);
    return true;
}

ChoiceEvaluation::Mark ChoiceEvaluation::mark(int index, bool showAnswers) const
{
    if (index < 0 || index >= _correct.size())
        return Mark::Plain;
    if (_complete && showAnswers) {
        if (_correct[index])
            return Mark::Correct;
        return _chosen[index] ? Mark::Wrong : Mark::Plain;
    }
    return _chosen[index] ? Mark::Chosen : Mark::Plain;
}

} // namespace quiz
