#pragma once

#include <QString>

#include <pugixml.hpp>

namespace quiz {

// One answer of a quiz question, read from its `Answer` element (its box on screen belongs to
// the question's view). The elements belong to the
// quiz definition, which the quiz keeps alive while its records live.
class QuizAnswerData
{
public:
    QuizAnswerData() = default;
    explicit QuizAnswerData(pugi::xml_node answer);

    void parse(pugi::xml_node answer);

    QString id;
    bool correct = false;
    double score = 0;
    int order = 0;
    int taskSeverity = 0;
    int actionByID = 0;
    QString text;
    QString taskName;
    QString taskDescription;
    QString feedback;
    pugi::xml_node narrator;
};

} // namespace quiz
