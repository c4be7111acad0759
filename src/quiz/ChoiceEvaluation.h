#pragma once

#include <QList>

namespace quiz {

// The rule a choice question is answered by. Each answer can be chosen once and stays chosen.
// The question is complete when as many answers are chosen as are marked correct, and correct
// when every one of them is. A question with no answer marked correct completes on its first
// choice, as incorrect, so that the learner can always go on.
class ChoiceEvaluation
{
public:
    // How an answer's box shows: untouched, chosen while the question is open, and after
    // completion the correct answers and the wrong ones chosen.
    enum class Mark { Plain, Chosen, Correct, Wrong };

    explicit ChoiceEvaluation(QList<bool> correct = {});

    // Chooses an answer; false (nothing changes) when it is chosen already, the question is
    // complete or there is no such answer.
    bool choose(int index);

    int answerCount() const { return int(_correct.size()); }
    int totalCorrect() const { return _totalCorrect; }
    // Chosen answers that are correct and that are not.
    int correctCount() const { return _correctCount; }
    int incorrectCount() const { return _incorrectCount; }
    int chosenCount() const { return _correctCount + _incorrectCount; }
    // The answer chosen last; -1 before the first choice.
    int lastChosen() const { return _lastChosen; }

    bool isChosen(int index) const
    {
        return index >= 0 && index < _chosen.size() && _chosen[index];
    }
    bool isComplete() const { return _complete; }
    bool isCorrect() const { return _totalCorrect > 0 && _correctCount == _totalCorrect; }
    // A box takes no choice when it is chosen already or the question is complete.
    bool isLocked(int index) const { return _complete || isChosen(index); }
    // With showAnswers off, a completed question keeps its chosen marks.
    Mark mark(int index, bool showAnswers) const;

private:
    QList<bool> _correct;
    QList<bool> _chosen;
    int _totalCorrect = 0;
    int _correctCount = 0;
    int _incorrectCount = 0;
    int _lastChosen = -1;
    bool _complete = false;
};

} // namespace quiz
