#include "menu/CategoriesMenu.h"
#include "menu/Log.h"
#include "menu/Navigator.h"

#include "platform/Layouts.h"
#include "platform/Log.h"
#include "platform/MouseEvent.h"
#include "platform/TextField.h"

namespace menu {

CategoriesMenu::CategoriesMenu(const QList<Category> &categories, Navigator *strip,
                               ScreenIndexLookup screenIndexOf, QQuickItem *parent)
    : View(parent)
    , _categories(categories)
    , _strip(strip)
    , _screenIndexOf(std::move(screenIndexOf))
{
    setObjectName(QStringLiteral("categories"));
    for (int i = 0; i < _categories.size(); ++i) {
        Entry entry;
        entry.item = platform::Layouts::create<platform::View>(QLatin1String(ITEM_LAYOUT), this);
        if (!entry.item) {
            platform::logDebug(lcMenu(), QStringLiteral("CategoriesMenu"), QStringLiteral("create"),
                               QStringLiteral("no category item layout"));
            entry.item = new platform::View(this);
        }
        entry.item->setObjectName(QStringLiteral("category%1").arg(i));
        entry.txt = entry.item->child<platform::TextField>(QStringLiteral("txt"));
        entry.line = entry.item->child(QStringLiteral("line"));
        entry.item->addEventListener(QLatin1String(platform::MouseEvent::CLICK),
                                     [this, i](platform::Event &) { itemClicked(i); });
        _entries << entry;
        if (i + 1 < _categories.size()) {
            QQuickItem *arrow
                = platform::Layouts::create<platform::View>(QLatin1String(ARROW_LAYOUT), this);
            if (arrow)
                arrow->setObjectName(QStringLiteral("arrow%1").arg(i));
            _arrows << arrow;
        }
    }
}

CategoriesMenu::~CategoriesMenu() = default;

void CategoriesMenu::onAddedToStage()
{
    if (_laidOut)
        return;
    _laidOut = true;
    layOut();
    setState(0);
}

void CategoriesMenu::layOut()
{
    qreal x = 0;
    for (int i = 0; i < _entries.size(); ++i) {
        Entry &entry = _entries[i];
        entry.item->setX(x);
        qreal textWidth = 0;
        if (entry.txt) {
            entry.txt->setText(_categories.at(i).name);
            textWidth = entry.txt->textWidth() + 6;
            entry.txt->setWidth(textWidth);
        }
        if (entry.line) {
            entry.line->setVisible(false);
            entry.line->setWidth(textWidth);
        }
        entry.item->setWidth(textWidth);
        entry.item->setOpacity(DIM_ALPHA);
        entry.item->setHandCursor(true);
        x += textWidth + 1;
        if (i < _arrows.size() && _arrows.at(i)) {
            QQuickItem *arrow = _arrows.at(i);
            arrow->setPosition(QPointF(x, 6));
            x += arrow->width() + 2;
        }
    }
    setWidth(x);
}

void CategoriesMenu::setState(int screenIndex)
{
    for (Entry &entry : _entries)
        underline(entry, false);
    for (int i = 0; i < _entries.size(); ++i) {
        const int first = _screenIndexOf ? _screenIndexOf(_categories.at(i).screenId) : -1;
        if (first > screenIndex)
            continue;
        if (i > 0)
            underline(_entries[i - 1], false);
        Entry &entry = _entries[i];
        entry.lit = true;
        entry.item->setOpacity(1);
        underline(entry, true);
    }
}

void CategoriesMenu::underline(Entry &entry, bool on)
{
    entry.underlined = on;
    if (entry.line)
        entry.line->setVisible(on);
}

bool CategoriesMenu::isLit(int category) const
{
    return category >= 0 && category < _entries.size() && _entries.at(category).lit;
}

bool CategoriesMenu::isUnderlined(int category) const
{
    return category >= 0 && category < _entries.size() && _entries.at(category).underlined;
}

QList<QQuickItem *> CategoriesMenu::items() const
{
    QList<QQuickItem *> list;
    for (const Entry &entry : _entries)
        list << entry.item.data();
    return list;
}

void CategoriesMenu::itemClicked(int category)
{
    if (!isLit(category) || !_strip)
        return;
    _strip->gotoCategory(_categories.at(category).menuIndex);
}

} // namespace menu
