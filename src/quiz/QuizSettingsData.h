#pragma once

#include <QList>
#include <QString>

#include <pugixml.hpp>

namespace quiz {

// The quiz settings: the children of the `settings` element of the quiz screen. Flags are on
// only for the text "1". Without an element nothing is read, so the quiz type is empty and no
// question matches it.
class QuizSettingsData
{
public:
    static constexpr int DEFAULT_FONT_SIZE = 14;
    static constexpr int MOBILE_FONT_SIZE = 18;
    static constexpr auto EXAM = "exam";
    static constexpr auto TASK = "task";
    // Text sizes outside this range are brought into it (a negative one keeps the views' own
    // sizes, as 0 does); a pass mark outside 0-100 is taken as 100.
    static constexpr int MIN_FONT_SIZE = 8;
    static constexpr int MAX_FONT_SIZE = 72;
    static constexpr int MAX_PASS_MARK = 100;

    // A setting read as another value than written: the child's name and what was done.
    struct Correction
    {
        const char *key;
        QString message;
    };

    explicit QuizSettingsData(pugi::xml_node settings = {});

    void parse(pugi::xml_node settings);

    // The settings of a quiz screen: the first `settings` inside a `Quizes` inside the screen
    // element, both at any depth; null when there is none.
    static pugi::xml_node findIn(pugi::xml_node screen);

    QString title;
    QString ok;
    QString issueDetected;
    QString retakeTest;
    QString ratio;
    QString issuesLevel1;
    QString issuesLevel2;
    QString issuesLevel3;
    QString issuesLevel4;
    QString issuesLevel5;
    QString introText;
    QString introArt;
    int columns = 1;
    bool random = false;
    bool showIntro = false;
    bool showResults = false;
    bool showCertificate = false;
    int type = 0;
    QString typeString;
    bool loadsQuizAtScreenLevel = false;
    bool showFeedback = false;
    int passMark = 0;
    // Text size of the quiz's texts; 0 keeps the sizes of the view assets.
    int fontSize = DEFAULT_FONT_SIZE;
    bool showAnswers = true;
    // Ask only this many questions; 0 asks all.
    int numberQuestionsUsed = 0;

    // The element read, so that a retake can read it again.
    pugi::xml_node rawData;
    // The settings taken otherwise than written, for the log and the course check.
    QList<Correction> corrections;

private:
    void correctRanges(pugi::xml_node settings);
};

} // namespace quiz
