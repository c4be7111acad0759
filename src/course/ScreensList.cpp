#include "course/ScreensList.h"

#include "course/values.h"

namespace course {

ScreensList::ScreensList(QList<pugi::xml_node> screens)
    : _screens(std::move(screens))
{
    _ids.reserve(_screens.size());
    _idHashes.reserve(_screens.size());
    _isMain.reserve(_screens.size());
    for (const pugi::xml_node &screen : std::as_const(_screens)) {
        QString id = values::text(screen.child("screen_id"));
        const bool main = isMainScreen(id);
        if (main) {
            // A later main screen with the same ID takes the ordinal.
            _mainScreenIdxDic.insert(id, int(_mainScreenIndexes.size()));
            _mainScreenIndexes.append(int(_ids.size()));
        }
        _isMain.append(main);
        _idHashes.append(qHash(id));
        _ids.append(std::move(id));
    }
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
    return _ids.at(position);
}

bool ScreensList::isMainScreen(const QString &id)
{
    if (id.startsWith(QLatin1Char('s')))
        return id.indexOf(QLatin1Char('#'), 1) < 0;
    const QByteArray utf8 = id.toUtf8();
    return values::toInt(std::string_view(utf8.constData(), size_t(utf8.size()))) < 100;
}

int ScreensList::indexOfId(const QString &id, int from) const
{
    const size_t hash = qHash(id);
    for (int i = std::max(from, 0); i < length(); ++i) {
        if (_idHashes.at(i) == hash && _ids.at(i) == id)
            return i;
    }
    return -1;
}

int ScreensList::getScreenIndexByID(const QString &id) const
{
    if (isMainScreen(id))
        return indexOfId(id);
    // A sub-screen: its main screen is the nearest main screen at or before it. The screen's
    // list position is used here; under the required layout (screens directly after
    // `background`) it equals its index among the root's children less one.
    int position = indexOfId(id);
    while (position >= 0 && !isMainAt(position))
        --position;
    if (position < 0)
        return -1;
    return indexOfId(_ids.at(position));
}

std::optional<QString> ScreensList::getMainScreenId(const QString &id) const
{
    if (isMainScreen(id))
        return id;
    for (int position = getScreenIndexByID(id); position >= 0; --position) {
        if (isMainAt(position))
            return _ids.at(position);
    }
    return std::nullopt;
}

int ScreensList::getMainScreenIndex(int position) const
{
    if (position < 0 || position >= length())
        return -1;
    if (isMainAt(position))
        return ordinalOf(_ids.at(position));
    for (int i = position - 1; i >= 0; --i) {
        if (isMainAt(i))
            return ordinalOf(_ids.at(i));
    }
    return -1;
}

QList<pugi::xml_node> ScreensList::getSubScreens(const QString &mainScreenId) const
{
    QList<pugi::xml_node> subScreens;
    const QString &m = mainScreenId;
    for (int i = 0; i < length(); ++i) {
        const QString &id = _ids.at(i);
        bool belongs = false;
        if (m.startsWith(QLatin1Char('s')))
            belongs = id != m && id.startsWith(m) && getMainScreenId(id) == m;
        else if (m.size() <= 1)
            belongs = id.size() == 3 && !m.isEmpty() && id.at(0) == m.at(0);
        else
            belongs = id.size() == 4 && QStringView(id).left(2) == QStringView(m).left(2);
        if (belongs)
            subScreens.append(_screens.at(i));
    }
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
    for (const int main : _mainScreenIndexes) {
        if (visited.contains(main))
            continue;
        if (main > position)
            break;
        visited.append(main);
    }
}

} // namespace course
