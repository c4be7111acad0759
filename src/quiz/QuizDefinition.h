#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <pugixml.hpp>

#include <memory>

namespace course {
class SourceText;
}

namespace quiz {

// The questions of a quiz: the root of the file "quizXML.xml", or the `Quizes` element of a quiz
// screen. It keeps alive the document its elements belong to, so the records made from them
// stay valid as long as a copy lives.
class QuizDefinition
{
public:
    static constexpr auto FILE_NAME = "quizXML.xml";

    QuizDefinition() = default;
    // An element of a document that owner keeps alive (the course definition, for a quiz that
    // stands in its screen).
    QuizDefinition(pugi::xml_node root, std::shared_ptr<const void> owner);

    // Reads the bytes of a quiz file; a null definition and the reason when they are not XML.
    static QuizDefinition parse(const QByteArray &bytes, QString *error = nullptr);
    // The first `Quizes` element inside a quiz screen's element (any depth); null when none.
    static pugi::xml_node findIn(pugi::xml_node screen);

    bool isNull() const { return !_root; }
    pugi::xml_node root() const { return _root; }
    // The first `Quiz` element, whose identifier and type the quiz keeps.
    pugi::xml_node quizElement() const;

    bool operator==(const QuizDefinition &other) const { return _root == other._root; }

    // The line (from 1) of an element of a definition read from a file; 0 when not known.
    int lineOf(pugi::xml_node node) const;

private:
    std::shared_ptr<const void> _owner;
    std::shared_ptr<const course::SourceText> _source;
    pugi::xml_node _root;
};

} // namespace quiz

Q_DECLARE_METATYPE(quiz::QuizDefinition)
