#include "quiz/QuizDefinition.h"

#include "course/SourceText.h"
#include "course/XMLData.h"
#include "course/values.h"

namespace quiz {

QuizDefinition::QuizDefinition(pugi::xml_node root, std::shared_ptr<const void> owner)
    : _owner(std::move(owner))
    , _root(root)
{ }

QuizDefinition QuizDefinition::parse(const QByteArray &bytes, QString *error)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return QuizDefinition();
    };
    // The same ceiling as the course definition: a hostile file is refused, not parsed.
    if (bytes.size() > course::XMLData::MAX_DOCUMENT_SIZE)
        return fail(
            QStringLiteral("the quiz file is too large (%1 MB)").arg(bytes.size() / (1024 * 1024)));
    auto source = std::make_shared<const course::SourceText>(course::SourceText::decode(bytes));
    auto document = std::make_shared<pugi::xml_document>();
    const QByteArray &text = source->utf8();
    const pugi::xml_parse_result result = document->load_buffer(
        text.constData(), size_t(text.size()), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        const auto at = source->position(result.offset);
        return fail(QStringLiteral("%1 (line %2, column %3)")
                        .arg(QString::fromUtf8(result.description()))
                        .arg(at.line)
                        .arg(at.column));
    }
    const pugi::xml_node root = document->document_element();
    if (!root)
        return fail(QStringLiteral("the quiz file has no root element"));
    QuizDefinition definition(root, std::move(document));
    definition._source = std::move(source);
    return definition;
}

int QuizDefinition::lineOf(pugi::xml_node node) const
{
    const ptrdiff_t offset = node.offset_debug();
    return _source && offset >= 0 ? _source->position(offset).line : 0;
}

pugi::xml_node QuizDefinition::findIn(pugi::xml_node screen)
{
    return course::values::findDescendant(screen, "Quizes");
}

pugi::xml_node QuizDefinition::quizElement() const
{
    if (_root && std::string_view(_root.name()) == "Quiz")
        return _root;
    return course::values::findDescendant(_root, "Quiz");
}

} // namespace quiz
