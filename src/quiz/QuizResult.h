#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace quiz {

class QuizSettingsData;

// The outcome of a quiz: the ratio of correct questions and the result text that goes with it.
class QuizResult
{
public:
    // The text is shown in bold, in the colour when there is one.
    struct Text
    {
        QString html;
        std::optional<QColor> color;
    };

    static constexpr auto BEST_COLOR = "#0099FF";
    static constexpr auto WORST_COLOR = "#333333";

    QuizResult() = delete;

    // round(correct / asked * 100) with halves up; 0 when nothing was asked.
    static int ratio(int correct, int asked);
    // 100: `No_Issues` in BEST_COLOR; above 60: `Few_Issues`; above 30: `Some_Issues`; else
    // `Many_Issues` in WORST_COLOR.
    static Text resultText(int ratio, const QuizSettingsData &settings);
    static bool passes(int ratio, int passMark) { return ratio >= passMark; }
};

} // namespace quiz
