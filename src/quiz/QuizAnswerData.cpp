#include "quiz/QuizAnswerData.h"

#include "course/values.h"

namespace quiz {

using namespace course::values;

QuizAnswerData::QuizAnswerData(pugi::xml_node answer)
{
    if (answer)
        parse(answer);
}

void QuizAnswerData::parse(pugi::xml_node answer)
{
    id = toQString(view(answer.attribute("AnswerID")));
    correct = view(answer.attribute("Correct")) == "1";
    score = toReal(view(answer.attribute("Score")));
    order = toInt(view(answer.attribute("Order")));
    taskSeverity = toInt(view(answer.attribute("TaskSeverity")));
    actionByID = toInt(view(answer.attribute("ActionByID")));
    text = course::values::text(answer.child("Text"));
    taskName = course::values::text(answer.child("TaskName"));
    taskDescription = course::values::text(answer.child("TaskDescription"));
    feedback = course::values::text(answer.child("Feedback"));
    narrator = answer.child("Narrator");
}

} // namespace quiz
