#pragma once

#include "course/IntroXMLData.h"
#include "course/MenuXMLData.h"
#include "course/ScormXMLData.h"
#include "course/ScreensList.h"
#include "course/SettingsXMLData.h"
#include "course/VariableDeclaration.h"
#include "course/VideoXMLData.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <optional>
#include <string_view>
#include <variant>

namespace course {

class ParseResult;

struct TextScan;

// Why a course definition could not be read: the parser's message and where it stopped
// (line and column from 1).
struct ParseError
{
    QString message;
    int line = 1;
    int column = 1;
};

// The course definition `xml/information.xml`: the screen list and the section readers over
// one parsed document. Copies share the document; the readers and the elements they hand out
// stay valid while any copy lives. Nothing here changes the document.
class XMLData
{
public:
    // Documents beyond this size are refused rather than parsed.
    static constexpr qsizetype MAX_DOCUMENT_SIZE = qsizetype(256) * 1024 * 1024;

    // An empty course: no screens, and every key at its default.
    XMLData();

    // Reads the bytes of the course definition. A missing section or menu reads as empty; a
    // document that is not well-formed, or whose root is not `screens`, gives an error.
    static ParseResult parse(const QByteArray &bytes);

    const ScreensList &screensList() const { return _screensList; }
    const IntroXMLData &intro() const { return _intro; }
    const MenuXMLData &menu() const { return _menu; }
    const VideoXMLData &video() const { return _video; }
    const SettingsXMLData &settings() const { return _settings; }
    const ScormXMLData &scorm() const { return _scorm; }

    // The children of `variables`, in document order: name and authored default text.
    QList<VariableDeclaration> getVariables() const;
    // The flag `show_second_menu`, wherever in the document it stands.
    bool showSecondMenu() const { return _showSecondMenu; }

    const pugi::xml_document &document() const { return *_document; }

private:
    // `scan`: what a quick pass over the text the document was parsed from found, when
    // known; it spares a walk over every node. Its screen list is taken over.
    explicit XMLData(std::shared_ptr<const pugi::xml_document> document, TextScan *scan = nullptr);

    std::shared_ptr<const pugi::xml_document> _document;
    ScreensList _screensList;
    IntroXMLData _intro;
    MenuXMLData _menu;
    VideoXMLData _video;
    SettingsXMLData _settings;
    ScormXMLData _scorm;
    pugi::xml_node _variables;
    bool _showSecondMenu = false;
};

// Either the course read from the document or the error that stopped it.
class ParseResult
{
public:
    ParseResult(XMLData data)
        : _value(std::move(data))
    { }
    ParseResult(ParseError error)
        : _value(std::move(error))
    { }

    bool isOk() const { return std::holds_alternative<XMLData>(_value); }
    // Only when isOk().
    const XMLData &xmlData() const { return std::get<XMLData>(_value); }
    // Only when !isOk().
    const ParseError &error() const { return std::get<ParseError>(_value); }

private:
    std::variant<XMLData, ParseError> _value;
};

} // namespace course
