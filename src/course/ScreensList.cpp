#include "course/ScreensList.h"

#include "course/values.h"

#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace course {

namespace {

bool isText(const pugi::xml_node &node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

bool isMainId(std::string_view id)
{
    if (!id.empty() && id.front() == 's')
        return id.find('#', 1) == std::string_view::npos;
    // Digits alone, the usual ID, are below 100 with at most two beyond leading zeros.
    size_t digits = 0;
    while (digits < id.size() && id[digits] >= '0' && id[digits] <= '9')
        ++digits;
    if (digits > 0 && digits == id.size()) {
        const size_t zeros = id.find_first_not_of('0');
        return zeros == std::string_view::npos || id.size() - zeros <= 2;
    }
    return values::toInt(id) < 100;
}

bool isAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// The group of an ID under the character rule of getSubScreens: three characters, grouped by
// the first, or four, grouped by the first two (in UTF-16 units, as the IDs are compared).
// None for other lengths.
std::optional<quint64> characterGroup(QStringView id)
{
    if (id.size() == 3)
        return (quint64(3) << 32) | id.at(0).unicode();
    if (id.size() == 4)
        return (quint64(4) << 32) | (quint64(id.at(0).unicode()) << 16) | id.at(1).unicode();
    return std::nullopt;
}

std::optional<quint64> characterGroup(std::string_view id)
{
    if (isAscii(id)) {
        if (id.size() == 3)
            return (quint64(3) << 32) | quint8(id[0]);
        if (id.size() == 4)
            return (quint64(4) << 32) | (quint64(quint8(id[0])) << 16) | quint8(id[1]);
        return std::nullopt;
    }
    return characterGroup(QString::fromUtf8(id.data(), qsizetype(id.size())));
}

quint32 hashOf(std::string_view id)
{
    return quint32(std::hash<std::string_view>()(id));
}

} // namespace

// A list of screens threaded through the index's entries.
struct ScreensList::Chain
{
    int head = -1;
    int tail = -1;
};

struct ScreensList::Index
{
    struct Entry
    {
        std::string_view id;
        quint32 hash = 0;
        int first = -1; // first position with this ID
        int owner = -1; // nearest main screen at or before; -1 when none
        int ordinal = -1; // at a main ID's first position: its ordinal
        int next = -1; // the next screen in the same sub-screen list
        int subHead = -1; // at an "s" main ID's first position: its sub-screen list
        int subTail = -1;
    };
    std::vector<Entry> entries;
    // First positions by ID, open addressing with linear probing; -1 is free.
    std::vector<int> table;
    // Lists of the character rule, by group.
    std::unordered_map<quint64, Chain> groups;
    // IDs that comments or CDATA split into pieces, joined; the others point into the document.
    std::deque<std::string> joined;

    int find(std::string_view id, quint32 hash) const
    {
        if (table.empty())
            return -1;
        const size_t mask = table.size() - 1;
        for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const int position = table[slot];
            if (position < 0)
                return -1;
            const Entry &entry = entries[size_t(position)];
            if (entry.hash == hash && entry.id == id)
                return position;
        }
    }
    // The first position of the ID, which becomes `position` when it is new.
    int insert(std::string_view id, quint32 hash, int position)
    {
        const size_t mask = table.size() - 1;
        for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const int found = table[slot];
            if (found < 0) {
                table[slot] = position;
                return position;
            }
            const Entry &entry = entries[size_t(found)];
            if (entry.hash == hash && entry.id == id)
                return found;
        }
    }
    void grow()
    {
        table.assign(std::max<size_t>(table.size() * 2, 16), -1);
        const size_t mask = table.size() - 1;
        for (size_t position = 0; position < entries.size(); ++position) {
            if (entries[position].first != int(position))
                continue;
            size_t slot = entries[position].hash & mask;
            while (table[slot] >= 0)
                slot = (slot + 1) & mask;
            table[slot] = int(position);
        }
    }
    void append(int &head, int &tail, int position)
    {
        if (tail < 0)
            head = position;
        else
            entries[size_t(tail)].next = position;
        tail = position;
    }
};

std::optional<std::string_view> ScreensList::idInDocument(pugi::xml_node screen)
{
    const pugi::xml_node idElement = screen.child("screen_id");
    pugi::xml_node single;
    for (pugi::xml_node child = idElement.first_child(); child; child = child.next_sibling()) {
        if (!isText(child))
            continue;
        if (single)
            return std::nullopt;
        single = child;
    }
    return single ? std::string_view(single.value()) : std::string_view();
}

ScreensList::ScreensList(const QList<pugi::xml_node> &screens)
{
    Builder builder(screens.size());
    for (const pugi::xml_node &screen : screens)
        builder.add(screen);
    *this = builder.finish();
}

ScreensList::Builder::Builder(qsizetype expectedScreens)
    : _index(std::make_shared<Index>())
{
    const size_t count = size_t(std::max<qsizetype>(expectedScreens, 0));
    _screens.reserve(qsizetype(count));
    _index->entries.reserve(count);
    size_t capacity = 16;
    while (capacity < count * 2)
        capacity *= 2;
    _index->table.assign(capacity, -1);
}

ScreensList::Builder::~Builder() = default;

ScreensList::ScreenRead ScreensList::readId(std::string_view id)
{
    return {id, false, isMainId(id), hashOf(id)};
}

ScreensList::ScreenRead ScreensList::read(pugi::xml_node screen)
{
    const std::optional<std::string_view> id = idInDocument(screen);
    if (!id)
        return {{}, true, false, 0};
    return readId(*id);
}

void ScreensList::Builder::add(pugi::xml_node screen, const ScreenRead &read)
{
    _screens.append(screen);
    addEntry(screen, read);
}

void ScreensList::Builder::addRead(const ScreenRead &read)
{
    Q_ASSERT(!read.split);
    addEntry({}, read);
}

ScreensList ScreensList::Builder::finish(QList<pugi::xml_node> screens, const char *from,
                                         const char *to)
{
    Q_ASSERT(_screens.isEmpty() && size_t(screens.size()) == _index->entries.size());
    for (Index::Entry &entry : _index->entries)
        entry.id = std::string_view(to + (entry.id.data() - from), entry.id.size());
    _screens = std::move(screens);
    return finish();
}

void ScreensList::Builder::addEntry(pugi::xml_node screen, const ScreenRead &read)
{
    Index &index = *_index;
    const int position = int(index.entries.size());
    if (index.entries.size() * 2 >= index.table.size())
        index.grow();
    Index::Entry &entry = index.entries.emplace_back();
    // The text of `screen_id`, as values::text reads it.
    bool main = read.main;
    entry.id = read.id;
    entry.hash = read.hash;
    if (read.split) {
        entry.id = index.joined.emplace_back(values::textUtf8(screen.child("screen_id")));
        entry.hash = hashOf(entry.id);
        main = isMainId(entry.id);
    }
    entry.first = index.insert(entry.id, entry.hash, position);
    if (main) {
        _lastMain = position;
        // A later main screen with the same ID takes the ordinal.
        index.entries[size_t(entry.first)].ordinal = int(_mainScreenIndexes.size());
        _mainScreenIndexes.append(position);
    }
    entry.owner = _lastMain;
    if (!entry.id.empty() && entry.id.front() == 's') {
        // Listed under the main screen that getMainScreenId names, when its ID begins with
        // that main screen's.
        const int owner = main ? -1 : index.entries[size_t(entry.first)].owner;
        if (owner >= 0) {
            Index::Entry &head = index.entries[size_t(index.entries[size_t(owner)].first)];
            if (entry.id.starts_with(head.id))
                index.append(head.subHead, head.subTail, position);
        }
    } else if (const std::optional<quint64> group = characterGroup(entry.id)) {
        // Screens of one group mostly follow each other.
        if (!_lastChain || *group != _lastGroup) {
            _lastGroup = *group;
            _lastChain = &index.groups[*group]; // stays where it is as the map grows
        }
        index.append(_lastChain->head, _lastChain->tail, position);
    }
}

ScreensList ScreensList::Builder::finish()
{
    ScreensList list;
    list._screens = std::move(_screens);
    list._mainScreenIndexes = std::move(_mainScreenIndexes);
    list._index = std::move(_index);
    _index = std::make_shared<Index>();
    _lastMain = -1;
    _lastChain = nullptr;
    return list;
}

std::string_view ScreensList::idAt(int position) const
{
    return _index->entries[size_t(position)].id;
}

int ScreensList::firstPosition(std::string_view id) const
{
    return _index ? _index->find(id, hashOf(id)) : -1;
}

int ScreensList::firstPosition(const QString &id) const
{
    const QByteArray utf8 = id.toUtf8();
    return firstPosition(std::string_view(utf8.constData(), size_t(utf8.size())));
}

pugi::xml_node ScreensList::getScreenNode(int position) const
{
    if (position < 0 || position >= length())
        return {};
    return _screens.at(position);
}

QString ScreensList::getScreenID(int position) const
{
    if (position < 0 || position >= length())
        return {};
    const std::string_view id = idAt(position);
    return QString::fromUtf8(id.data(), qsizetype(id.size()));
}

bool ScreensList::isMainScreen(const QString &id)
{
    if (id.startsWith(QLatin1Char('s')))
        return id.indexOf(QLatin1Char('#'), 1) < 0;
    const QByteArray utf8 = id.toUtf8();
    return isMainId(std::string_view(utf8.constData(), size_t(utf8.size())));
}

int ScreensList::getScreenIndexByID(const QString &id) const
{
    if (isMainScreen(id))
        return firstPosition(id);
    // A sub-screen: its main screen is the nearest main screen at or before it. The screen's
    // list position is used here; under the required layout (screens directly after
    // `background`) it equals its index among the root's children less one.
    const int position = firstPosition(id);
    if (position < 0)
        return -1;
    const int owner = _index->entries[size_t(position)].owner;
    return owner < 0 ? -1 : _index->entries[size_t(owner)].first;
}

std::optional<QString> ScreensList::getMainScreenId(const QString &id) const
{
    if (isMainScreen(id))
        return id;
    const int position = getScreenIndexByID(id);
    if (position < 0)
        return std::nullopt;
    return getScreenID(position);
}

int ScreensList::getMainScreenIndex(int position) const
{
    if (position < 0 || position >= length())
        return -1;
    const int owner = _index->entries[size_t(position)].owner;
    if (owner < 0)
        return -1;
    return _index->entries[size_t(_index->entries[size_t(owner)].first)].ordinal;
}

QList<pugi::xml_node> ScreensList::getSubScreens(const QString &mainScreenId) const
{
    QList<pugi::xml_node> subScreens;
    if (!_index || mainScreenId.isEmpty())
        return subScreens;
    int position = -1;
    if (mainScreenId.startsWith(QLatin1Char('s'))) {
        const int first = firstPosition(mainScreenId);
        if (first >= 0)
            position = _index->entries[size_t(first)].subHead;
    } else {
        const QStringView id(mainScreenId);
        // One character looks at the three-character IDs, more at the four-character ones.
        const quint64 group = id.size() == 1
            ? (quint64(3) << 32) | id.at(0).unicode()
            : (quint64(4) << 32) | (quint64(id.at(0).unicode()) << 16) | id.at(1).unicode();
        const auto found = _index->groups.find(group);
        if (found != _index->groups.end())
            position = found->second.head;
    }
    for (; position >= 0; position = _index->entries[size_t(position)].next)
        subScreens.append(_screens.at(position));
    return subScreens;
}

QStringList ScreensList::getNarratorVideos() const
{
    QStringList videos;
    for (const pugi::xml_node &screen : _screens) {
        const pugi::xml_node narrator = screen.child("Narrator");
        if (!narrator)
            continue;
        const std::string path = values::textUtf8(narrator);
        const std::string_view view(path);
        if (view.ends_with(".flv") || view.ends_with(".mp4"))
            videos.append(QString::fromStdString(path));
    }
    return videos;
}

void ScreensList::restoreVisitedScreens(QList<int> &visited, int position) const
{
    // Which main screens the list holds already, by ordinal: the walk stays linear.
    std::vector<bool> present(_mainScreenIndexes.size(), false);
    for (const int entry : std::as_const(visited)) {
        const auto at
            = std::lower_bound(_mainScreenIndexes.cbegin(), _mainScreenIndexes.cend(), entry);
        if (at != _mainScreenIndexes.cend() && *at == entry)
            present[size_t(at - _mainScreenIndexes.cbegin())] = true;
    }
    for (qsizetype ordinal = 0; ordinal < _mainScreenIndexes.size(); ++ordinal) {
        if (present[size_t(ordinal)])
            continue;
        const int main = _mainScreenIndexes.at(ordinal);
        if (main > position)
            break;
        visited.append(main);
    }
}

} // namespace course
