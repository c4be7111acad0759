#include "quiz/QuizQuestionData.h"

#include "course/values.h"

#include <cstring>

namespace quiz {

using namespace course::values;

namespace {

bool hasChildElements(pugi::xml_node node)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            return true;
    }
    return false;
}

// Every element of that name below scope with child elements, in document order.
QList<pugi::xml_node> descendantsWithChildren(pugi::xml_node scope, const char *name)
{
    QList<pugi::xml_node> found;
    course::values::forEachDescendant(scope, [&](pugi::xml_node element) {
        if (std::strcmp(element.name(), name) == 0 && hasChildElements(element))
            found.append(element);
        return false;
    });
    return found;
}

} // namespace

QuizQuestionData::QuizQuestionData(pugi::xml_node question)
{
    if (question)
        parse(question);
}

QList<pugi::xml_node> QuizQuestionData::countedQuestions(pugi::xml_node root)
{
    return descendantsWithChildren(root, "Question");
}

QList<pugi::xml_node> QuizQuestionData::countedAnswers(pugi::xml_node question)
{
    return descendantsWithChildren(question, "Answer");
}

void QuizQuestionData::insertByOrder(QList<QuizAnswerData> &answers, const QuizAnswerData &answer)
{
    const qsizetype size = answers.size();
    qsizetype index = qsizetype(answer.order) - 1;
    if (index < 0)
        index = std::max<qsizetype>(size + index, 0);
    answers.insert(std::min(index, size), answer);
}

void QuizQuestionData::parse(pugi::xml_node question)
{
    id = toQString(view(question.attribute("QuestionID")));
    type = toQString(view(question.attribute("QuestionType")));
    qType = toQString(view(question.attribute("qType")));
    title = toQString(view(question.attribute("Title")));
    image = toQString(view(question.attribute("image")));
    hasCommentBox = view(question.attribute("CommentBox")) == "1";
    text = course::values::text(question.child("Text"));
    narrator = question.child("Narrator");
    answers.clear();
    const QList<pugi::xml_node> elements = countedAnswers(question);
    answersWritten = elements.size();
    for (const pugi::xml_node &element :
         elements.first(std::min<qsizetype>(answersWritten, MAX_ANSWERS)))
        insertByOrder(answers, QuizAnswerData(element));
}

QString QuizQuestionData::answersLeftOut() const
{
    if (answersWritten <= MAX_ANSWERS)
        return {};
    return QStringLiteral("question %1 has %2 answers: the first %3 are asked")
        .arg(id)
        .arg(answersWritten)
        .arg(MAX_ANSWERS);
}

} // namespace quiz
