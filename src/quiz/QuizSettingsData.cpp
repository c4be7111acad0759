#include "quiz/QuizSettingsData.h"

#include "common/utils/SystemInfo.h"
#include "course/values.h"

#include <algorithm>
#include <cstring>

namespace quiz {

using namespace course::values;

namespace {

bool isOn(pugi::xml_node settings, const char *name)
{
    return textEquals(settings.child(name), "1");
}

int integer(pugi::xml_node settings, const char *name)
{
    return toInt(textUtf8(settings.child(name)));
}

} // namespace

QuizSettingsData::QuizSettingsData(pugi::xml_node settings)
    : fontSize(common::SystemInfo::isMobile() ? MOBILE_FONT_SIZE : DEFAULT_FONT_SIZE)
{
    if (settings)
        parse(settings);
}

void QuizSettingsData::parse(pugi::xml_node settings)
{
    rawData = settings;
    title = text(settings.child("quiz_title"));
    ok = text(settings.child("OK"));
    issueDetected = text(settings.child("Issue_Detected"));
    retakeTest = text(settings.child("Retake_Test"));
    ratio = text(settings.child("Ratio"));
    issuesLevel1 = text(settings.child("No_Issues"));
    issuesLevel2 = text(settings.child("Few_Issues"));
    issuesLevel3 = text(settings.child("Some_Issues"));
    issuesLevel4 = text(settings.child("Many_Issues"));
    issuesLevel5 = text(settings.child("Most_Issues"));
    introText = text(settings.child("Intro_Text"));
    introArt = text(settings.child("Intro_Art"));
    columns = std::max(1, integer(settings, "Columns"));
    random = isOn(settings, "Random");
    showIntro = isOn(settings, "Show_Intro");
    showResults = isOn(settings, "Show_Results");
    showCertificate = isOn(settings, "Show_Sertificate");
    type = integer(settings, "QuizType");
    typeString = QLatin1String(type == 0 ? EXAM : TASK);
    loadsQuizAtScreenLevel = isOn(settings, "LoadsQuizatScreenLevel");
    showFeedback = isOn(settings, "ShowFeedback");
    passMark = integer(settings, "PassMark");
    if (settings.child("FontSize"))
        fontSize = integer(settings, "FontSize");
    if (settings.child("Show_Answers"))
        showAnswers = isOn(settings, "Show_Answers");
    if (settings.child("number_questions_used"))
        numberQuestionsUsed = integer(settings, "number_questions_used");
    correctRanges(settings);
}

void QuizSettingsData::correctRanges(pugi::xml_node settings)
{
    corrections.clear();
    const auto correct = [&](const char *key, const QString &outcome) {
        corrections.append(
            {key,
             QStringLiteral("%1 \"%2\" is %3")
                 .arg(QLatin1String(key), text(settings.child(key)).trimmed(), outcome)});
    };
    if (passMark < 0 || passMark > MAX_PASS_MARK) {
        correct("PassMark", QStringLiteral("outside 0-%1: %1 is used").arg(MAX_PASS_MARK));
        passMark = MAX_PASS_MARK;
    }
    if (fontSize == 0 || (fontSize >= MIN_FONT_SIZE && fontSize <= MAX_FONT_SIZE))
        return;
    const QString range = QStringLiteral("outside %1-%2: ").arg(MIN_FONT_SIZE).arg(MAX_FONT_SIZE);
    if (fontSize < 0) {
        correct("FontSize", range + QStringLiteral("the views' own sizes are used"));
        fontSize = 0;
        return;
    }
    fontSize = std::clamp(fontSize, MIN_FONT_SIZE, MAX_FONT_SIZE);
    correct("FontSize", range + QStringLiteral("%1 is used").arg(fontSize));
}

pugi::xml_node QuizSettingsData::findIn(pugi::xml_node screen)
{
    // Document order over the screen's elements; a `settings` counts when a `Quizes` inside the
    // screen holds it.
    pugi::xml_node found;
    course::values::forEachDescendant(screen, [&](pugi::xml_node element) {
        if (std::strcmp(element.name(), "settings") != 0)
            return false;
        for (pugi::xml_node up = element.parent(); up && up != screen; up = up.parent()) {
            if (std::strcmp(up.name(), "Quizes") == 0) {
                found = element;
                return true;
            }
        }
        return false;
    });
    return found;
}

} // namespace quiz
