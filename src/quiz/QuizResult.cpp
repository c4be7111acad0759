#include "quiz/QuizResult.h"

#include "quiz/QuizSettingsData.h"

#include <cmath>

namespace quiz {

int QuizResult::ratio(int correct, int asked)
{
    if (asked <= 0)
        return 0;
    return int(std::floor(double(correct) / asked * 100 + 0.5));
}

QuizResult::Text QuizResult::resultText(int ratio, const QuizSettingsData &settings)
{
    if (ratio == 100)
        return {settings.issuesLevel1, QColor(QLatin1String(BEST_COLOR))};
    if (ratio > 60)
        return {settings.issuesLevel2, std::nullopt};
    if (ratio > 30)
        return {settings.issuesLevel3, std::nullopt};
    return {settings.issuesLevel4, QColor(QLatin1String(WORST_COLOR))};
}

} // namespace quiz
