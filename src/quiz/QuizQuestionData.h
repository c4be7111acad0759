#pragma once

#include "quiz/QuizAnswerData.h"

#include <QList>
#include <QString>

#include <pugixml.hpp>

namespace quiz {

// One question of the quiz definition, read from its `Question` element, with its answers in
// asking order, and the learner's progress through it.
class QuizQuestionData
{
public:
    static constexpr auto FREE_TEXT = "TEXT";
    // Answers beyond this many (in document order) are not read: no screen shows more, and
    // each costs a check box to lay out.
    static constexpr int MAX_ANSWERS = 20;

    QuizQuestionData() = default;
    explicit QuizQuestionData(pugi::xml_node question);

    void parse(pugi::xml_node question);

    // The `Question` elements that count, in document order: every one below root that has
    // child elements, whatever `Quiz` it stands in.
    static QList<pugi::xml_node> countedQuestions(pugi::xml_node root);
    // The `Answer` elements of a question that count: every one below it with child elements.
    static QList<pugi::xml_node> countedAnswers(pugi::xml_node question);
    // Inserts an answer where its `Order` puts it: at Order - 1, appending past the end and
    // counting back from the end for negative positions.
    static void insertByOrder(QList<QuizAnswerData> &answers, const QuizAnswerData &answer);

    // A free-text question shows no answers; typing completes it.
    bool isFreeText() const { return qType == QLatin1String(FREE_TEXT); }
    // "question Q1 has 10000 answers: the first 20 are asked" when some were left out; empty
    // otherwise.
    QString answersLeftOut() const;

    QString id;
    QString type;
    QString qType;
    QString title;
    QString image;
    bool hasCommentBox = false;
    QString text;
    pugi::xml_node narrator;
    QList<QuizAnswerData> answers;
    // How many answers the definition has, those left out included.
    qsizetype answersWritten = 0;

    // Run-time state.
    QString comment;
    bool completed = false;
    bool correct = false;
};

} // namespace quiz
