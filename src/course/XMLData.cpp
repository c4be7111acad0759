#include "course/XMLData.h"

#include "course/SourceText.h"
#include "course/TextScan.h"
#include "course/values.h"

#include <QThread>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>

namespace course {

namespace {

bool named(const pugi::xml_node &node, const char *name)
{
    return std::strcmp(node.name(), name) == 0;
}

bool hasElementChild(const pugi::xml_node &node)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            return true;
    }
    return false;
}

// The screens (every `screen` with child elements), the menu (the first `menu` child of a
// `background`) and the first `show_second_menu`, all in document order.
struct Elements
{
    QList<pugi::xml_node> screens;
    pugi::xml_node menu;
    pugi::xml_node secondMenu;
};

Elements findEverywhere(const pugi::xml_document &document)
{
    Elements found;
    values::forEachDescendant(document, [&found](pugi::xml_node node) {
        const char *name = node.name();
        if (name[0] == 's' && std::strcmp(name, "screen") == 0) {
            if (hasElementChild(node))
                found.screens.append(node);
        } else if (!found.menu && name[0] == 'm' && std::strcmp(name, "menu") == 0) {
            if (named(node.parent(), "background"))
                found.menu = node;
        } else if (!found.secondMenu && name[0] == 's'
                   && std::strcmp(name, "show_second_menu") == 0) {
            found.secondMenu = node;
        }
        return false;
    });
    return found;
}

// Texts from this size are scanned beside the parse, on a thread of their own.
constexpr qsizetype PARALLEL_SCAN_SIZE = qsizetype(2) * 1024 * 1024;

// What stands directly under the root, found in one pass over its children: the screens and
// backgrounds there, the flag there or in a section, and the first of each section.
struct TopLevel
{
    Elements elements;
    qsizetype screens = 0;
    qsizetype backgrounds = 0;
    pugi::xml_node introduction, video, settings, scorm, variables;
    ScreensList screensList; // of the screens found here
};

enum class Kind : quint8 {
    Other,
    Screen,
    Background,
    Introduction,
    Video,
    Settings,
    Scorm,
    Variables,
    SecondMenu
};

Kind kindOf(const char *name)
{
    static constexpr std::pair<const char *, Kind> kinds[] = {
        {"screen", Kind::Screen},
        {"background", Kind::Background},
        {"introduction", Kind::Introduction},
        {"video", Kind::Video},
        {"settings", Kind::Settings},
        {"scorm", Kind::Scorm},
        {"variables", Kind::Variables},
        {"show_second_menu", Kind::SecondMenu},
    };
    for (const auto &[kindName, kind] : kinds) {
        if (std::strcmp(name, kindName) == 0)
            return kind;
    }
    return Kind::Other;
}

// A child of the root and what is read of it apart from its siblings.
struct Child
{
    pugi::xml_node node;
    Kind kind = Kind::Other;
    bool screen = false; // a `screen` with child elements
    ScreensList::ScreenRead read;
};

void readChildren(Child *begin, Child *end)
{
    for (Child *child = begin; child != end; ++child) {
        child->kind = kindOf(child->node.name());
        if (child->kind == Kind::Screen && hasElementChild(child->node)) {
            child->screen = true;
            child->read = ScreensList::read(child->node);
        }
    }
}

// From this many children of the root, they are read on several threads: each child's read
// waits on memory, and the walk along them is one chain of pointers.
constexpr size_t PARALLEL_READ_CHILDREN = 8192;
constexpr int MAX_READ_THREADS = 4;

// A child of the root other than a screen.
void addOther(TopLevel &top, pugi::xml_node child, Kind kind)
{
    Elements &found = top.elements;
    const auto section = [](pugi::xml_node &slot, pugi::xml_node child) {
        if (!slot)
            slot = child;
    };
    switch (kind) {
    case Kind::Screen:
        return;
    case Kind::Background:
        ++top.backgrounds;
        if (!found.menu)
            found.menu = child.child("menu");
        return;
    case Kind::Introduction:
        section(top.introduction, child);
        break;
    case Kind::Video:
        section(top.video, child);
        break;
    case Kind::Settings:
        section(top.settings, child);
        break;
    case Kind::Scorm:
        section(top.scorm, child);
        break;
    case Kind::Variables:
        section(top.variables, child);
        break;
    case Kind::SecondMenu:
    case Kind::Other:
        break;
    }
    if (!found.secondMenu)
        found.secondMenu = kind == Kind::SecondMenu ? child : child.child("show_second_menu");
}

// The top level as the text scan tells it: every screen tag of the text stands there, in
// order, with a plain ID, so the walk only has to find each tag's element (by where its name
// stands in the parser's copy, `copy`). False when the document says otherwise.
bool readTopLevelAsScanned(pugi::xml_node root, TextScan &scan, const char *copy, TopLevel &top)
{
    QList<pugi::xml_node> screens;
    screens.reserve(qsizetype(scan.screens.size()));
    std::vector<pugi::xml_node> others;
    size_t tag = 0;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        const char *const name = child.name();
        if (tag < scan.screens.size()) {
            const char *const tagName = copy + scan.screens[tag].nameOffset;
            // A tag that the walk passes by stands deeper, or in a comment.
            if (tagName < name)
                return false;
            if (tagName == name) {
                screens.append(child);
                ++tag;
                continue;
            }
        }
        others.push_back(child);
    }
    if (tag != scan.screens.size())
        return false;
    for (const pugi::xml_node &child : others)
        addOther(top, child, kindOf(child.name()));
    top.screens = screens.size();
    top.screensList = scan.list->finish(std::move(screens), scan.text.data(), copy);
    return true;
}

// What stands directly under the root. `scan`: what the text scan found, when the text is at
// hand; `copy`: where the parser's copy of that text starts, when known.
TopLevel readTopLevel(pugi::xml_node root, TextScan *scan, const char *copy)
{
    TopLevel top;
    if (scan && copy && scan->list && readTopLevelAsScanned(root, *scan, copy, top))
        return top;
    top = {};
    std::vector<Child> children;
    children.reserve(scan ? size_t(scan->tags.screens + scan->tags.backgrounds) + 16 : 16);
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            children.push_back(Child {child, Kind::Other, false, {}});
    }
    const size_t count = children.size();
    const int threads = count >= PARALLEL_READ_CHILDREN
        ? std::clamp(QThread::idealThreadCount(), 1, MAX_READ_THREADS)
        : 1;
    std::vector<std::thread> helpers;
    Child *const first = children.data();
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(readChildren, first + count * size_t(t) / size_t(threads),
                             first + count * size_t(t + 1) / size_t(threads));
    readChildren(first, first + count / size_t(threads));
    for (std::thread &helper : helpers)
        helper.join();

    ScreensList::Builder screens {qsizetype(count)};
    for (const Child &entry : children) {
        if (entry.kind == Kind::Screen) {
            ++top.screens;
            if (entry.screen)
                screens.add(entry.node, entry.read);
        } else {
            addOther(top, entry.node, entry.kind);
        }
    }
    top.screensList = screens.finish();
    return top;
}

// Whether the top level holds every screen, background and flag of the document, judged by
// one quick pass over the text (`tags`); that spares a walk over every node.
bool holdsEverything(const TopLevel &top, const StartTags &tags)
{
    if (tags.screens != top.screens || tags.backgrounds != top.backgrounds)
        return false;
    // With one flag in the text, the one found is the first; with none, none was found.
    return tags.secondMenus == 0 || (tags.secondMenus == 1 && top.elements.secondMenu);
}

// The caller tells the fault, with the file it read.
ParseError errorAt(const SourceText &source, qint64 offset, const QString &message)
{
    const SourceText::Position at = source.position(offset);
    return {message, at.line, at.column};
}

} // namespace

XMLData::XMLData()
    : XMLData(std::make_shared<const pugi::xml_document>())
{ }

XMLData::XMLData(std::shared_ptr<const pugi::xml_document> document, TextScan *scan)
    : _document(std::move(document))
{
    const pugi::xml_node root = _document->document_element();
    const ptrdiff_t rootOffset = root.offset_debug();
    const char *copy = scan && rootOffset >= 0 ? root.name() - rootOffset : nullptr;
    TopLevel top = readTopLevel(root, scan, copy);
    if (scan && holdsEverything(top, scan->tags)) {
        _screensList = std::move(top.screensList);
    } else {
        top.elements = findEverywhere(*_document);
        _screensList = ScreensList(top.elements.screens);
    }
    const Elements &found = top.elements;
    _menu = MenuXMLData(found.menu);
    _showSecondMenu = values::toFlag(values::textUtf8(found.secondMenu));
    _intro = IntroXMLData(top.introduction);
    _video = VideoXMLData(top.video);
    _settings = SettingsXMLData(top.settings);
    _scorm = ScormXMLData(top.scorm);
    _variables = top.variables;
}

ParseResult XMLData::parse(const QByteArray &bytes)
{
    if (bytes.size() > MAX_DOCUMENT_SIZE) {
        return ParseError {
            QStringLiteral("The document is too large (%1 MB; at most %2 MB are read)")
                .arg(bytes.size() / (1024 * 1024))
                .arg(MAX_DOCUMENT_SIZE / (1024 * 1024)),
            1, 1};
    }
    const SourceText source = SourceText::decode(bytes);
    auto document = std::make_shared<pugi::xml_document>();
    const QByteArray &text = source.utf8();
    const std::string_view view(text.constData(), size_t(text.size()));
    // The scan reads the text while the parser builds the document; a large course gets them
    // side by side.
    TextScan scan;
    std::thread scanning;
    if (text.size() >= PARALLEL_SCAN_SIZE)
        scanning = std::thread([&scan, view] { scan = TextScan::scan(view); });
    else
        scan = TextScan::scan(view);
    const pugi::xml_parse_result result = document->load_buffer(
        text.constData(), size_t(text.size()), pugi::parse_default, pugi::encoding_utf8);
    if (scanning.joinable())
        scanning.join();
    if (!result)
        return errorAt(source, result.offset, QString::fromUtf8(result.description()));
    const pugi::xml_node root = document->document_element();
    // pugixml reads any number of top-level elements; a well-formed document has one.
    for (pugi::xml_node extra = root.next_sibling(); extra; extra = extra.next_sibling()) {
        if (extra.type() == pugi::node_element) {
            return errorAt(source, extra.offset_debug(),
                           QStringLiteral("A second root element <%1> follows the first; a "
                                          "document has one")
                               .arg(QString::fromUtf8(extra.name())));
        }
    }
    if (!named(root, "screens")) {
        return errorAt(source, root.offset_debug(),
                       QStringLiteral("The root element is <%1>; a course definition has <screens>")
                           .arg(QString::fromUtf8(root.name())));
    }
    return XMLData(std::move(document), &scan);
}

QList<VariableDeclaration> XMLData::getVariables() const
{
    QList<VariableDeclaration> variables;
    for (pugi::xml_node child = _variables.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            variables.append({QString::fromUtf8(child.name()), values::text(child)});
    }
    return variables;
}

} // namespace course
