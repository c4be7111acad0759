#include "room/TouchLayout.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/View.h"
#include "room/Room.h"
#include "room/ScreenNavigator.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace room {

using platform::Stage;

namespace {
// The room's round controls as they stand in the dock: three to a row beside the scene, and in
// two rows below it; the previous and next buttons go under them.
constexpr std::initializer_list<const char *> SIDE_ROWS[] = {
    {"HelpBtn", "PrintableDocumentsBtn", "GlossaryBtn"},
    {"RefreshBtn", "captionsBtn", "HomeBtn"},
    {"pauseNarrator", "toggleNarrator", "fastMenuBtn"},
};
constexpr std::initializer_list<const char *> BOTTOM_ROWS[] = {
    {"HelpBtn", "PrintableDocumentsBtn", "GlossaryBtn", "RefreshBtn", "HomeBtn"},
    {"captionsBtn", "pauseNarrator", "toggleNarrator", "fastMenuBtn"},
};
// The room's layers that reach past the scene (the menu's strip and grid wait below it), cut
// to the scene while the room itself does not clip.
constexpr const char *CUT_TO_SCENE[] = {"background", "backgroundImages", "introHolder"};
// The menu's layers, which the menu places on the room itself: masked by the scene's box.
constexpr const char *MASKED_TO_SCENE[] = {"menuStrip", "quickMenu"};
// The round controls' size in the scene.
constexpr qreal SCENE_BUTTON = 40;

// Window units per unit of item's own coordinates.
qreal shownScale(const QQuickItem *item)
{
    return item ? item->mapRectToScene(QRectF(0, 0, 1, 1)).height() : 1;
}
} // namespace

TouchLayout::TouchLayout(Room *room, Stage *stage)
    : QObject(room)
    , _room(room)
    , _stage(stage)
    , _hosted(room && room->hostScales)
{
    if (_stage)
        _stage->setMinimumTarget(MIN_TARGET);
}

QQuickItem *TouchLayout::control(const char *name) const
{
    if (!_room)
        return nullptr;
    if (QQuickItem *item = _room->child<QQuickItem>(QString::fromLatin1(name)))
        return item;
    ScreenNavigator *navigator = _room->screenNavigator();
    return navigator ? navigator->child<QQuickItem>(QString::fromLatin1(name)) : nullptr;
}

QRectF TouchLayout::area() const
{
    if (_hosted)
        return _hostArea;
    return _stage ? QRectF(QPointF(), _stage->windowSize()) : QRectF();
}

void TouchLayout::setHostArea(const QRectF &area, const QList<QQuickItem *> &controls)
{
    _hostArea = area;
    // Host controls no longer given go back where the host had them.
    if (_active) {
        for (const QPointer<QQuickItem> &known : std::as_const(_hostControls)) {
            if (known && !controls.contains(known.data()))
                undock();
        }
    }
    _hostControls.clear();
    for (QQuickItem *item : controls)
        _hostControls.append(item);
    apply();
}

void TouchLayout::apply()
{
    if (!_room || !_stage || _applying)
        return;
    _applying = true;
    const QRectF window = area();
    const qreal width = Room::DEFAULT_SCENE_WIDTH;
    const qreal height = Room::DEFAULT_SCENE_HEIGHT;
    const qreal whole = std::min(window.width() / width, window.height() / height);
    if (SCENE_BUTTON * whole >= MIN_TARGET || window.isEmpty()) {
        undock();
        if (!_hosted)
            _stage->setInsets({});
        _applying = false;
        return;
    }
    // The dock goes where it leaves the scene the larger.
    const qreal beside = std::min((window.width() - SIDE_DOCK) / width, window.height() / height);
    const qreal below = std::min(window.width() / width, (window.height() - BOTTOM_DOCK) / height);
    _portrait = below > beside;
    const qreal scale = std::max(0.01, _portrait ? below : beside);
    if (_portrait) {
        if (!_hosted)
            _stage->setInsets(QMarginsF(0, 0, 0, window.height() - height * scale));
        _dock = QRectF(window.left(), window.bottom() - BOTTOM_DOCK, window.width(), BOTTOM_DOCK);
    } else {
        if (!_hosted)
            _stage->setInsets(QMarginsF(0, 0, window.width() - width * scale, 0));
        _dock = QRectF(window.left() + width * scale, window.top(), window.width() - width * scale,
                       window.height());
    }
    // Hosted, the room's scene goes to the box's top left as the stage puts it alone.
    if (_hosted && _room->parentItem()) {
        QQuickItem *parent = _room->parentItem();
        _room->setTransformOrigin(QQuickItem::TopLeft);
        _room->setScale(scale / shownScale(parent));
        _room->setPosition(parent->mapFromScene(window.topLeft()));
    }
    _active = true;
    _room->setClip(false);
    for (const char *name : CUT_TO_SCENE) {
        if (auto *layer = _room->child<QQuickItem>(QString::fromLatin1(name)))
            layer->setClip(true);
    }
    for (const char *name : MASKED_TO_SCENE) {
        auto *layer = _room->child<platform::View>(QString::fromLatin1(name));
        if (!layer || layer->mask())
            continue;
        auto *mask = new QQuickItem(_room);
        mask->setSize(QSizeF(width, height));
        mask->setEnabled(false);
        layer->setMask(mask);
        _masks.append(mask);
    }
    placeDock();

    const qreal rowWidth3 = 3 * BUTTON + 2 * GAP;
    qreal bottom = 0;
    // The host's controls: at the end of the second row below the scene; beside it, in a row
    // of their own at the dock's top right, where the host keeps them when nothing is docked.
    QList<QQuickItem *> hostControls;
    for (const QPointer<QQuickItem> &item : std::as_const(_hostControls)) {
        if (item)
            hostControls.append(item);
    }
    // Beside the scene, the rows close up a little where the window is too low for them all.
    const qreal sideRows = qreal(std::size(SIDE_ROWS)) + (hostControls.isEmpty() ? 0 : 1);
    const qreal gap = _portrait
        ? GAP
        : std::clamp((_dock.height() - (sideRows + 2) * BUTTON) / (sideRows + 3), 0.0, GAP);
    if (_portrait) {
        qreal y = _dock.top() + GAP;
        for (std::size_t index = 0; index < std::size(BOTTOM_ROWS); ++index) {
            QList<QQuickItem *> items;
            for (const char *name : BOTTOM_ROWS[index])
                items.append(control(name));
            if (index == 1)
                items += hostControls;
            const qreal rowWidth = qreal(items.size()) * (BUTTON + GAP) - GAP;
            qreal x = _dock.left() + (_dock.width() - rowWidth) / 2;
            for (QQuickItem *item : std::as_const(items)) {
                dock(item, QPointF(x, y), BUTTON);
                x += BUTTON + GAP;
            }
            y += BUTTON + GAP;
        }
        bottom = y;
    } else {
        const qreal left = _dock.left() + (_dock.width() - rowWidth3) / 2;
        qreal y = _dock.top() + gap;
        if (!hostControls.isEmpty()) {
            qreal x = left + rowWidth3 - BUTTON;
            for (auto item = hostControls.crbegin(); item != hostControls.crend(); ++item) {
                dock(*item, QPointF(x, y), BUTTON);
                x -= BUTTON + GAP;
            }
            y += BUTTON + gap;
        }
        for (const auto &row : SIDE_ROWS) {
            qreal x = left;
            for (const char *name : row) {
                dock(control(name), QPointF(x, y), BUTTON);
                x += BUTTON + GAP;
            }
            y += BUTTON + gap;
        }
    }
    // Where the learner is, at a size that reads: over the rows below the scene, over previous
    // beside it.
    auto *bar = _room->child<platform::View>(QStringLiteral("progress"));
    auto *count = bar ? bar->find<platform::TextField>(QStringLiteral("count")) : nullptr;
    if (count && count->height() > 0 && count->fontSize() > 0) {
        const qreal countHeight = count->height() * COUNT_FONT / count->fontSize();
        const QPointF at = _portrait
            ? QPointF(_dock.left() + 2 * GAP, _dock.top() - GAP - countHeight)
            : QPointF(_dock.left() + 2 * GAP, _dock.bottom() - 3 * gap - 2 * BUTTON - countHeight);
        if (!_countColor.isValid()) {
            _countColor = count->color();
            _countWidth = count->width();
        }
        count->setColor(QColor(0xe6ecf5));
        // As wide as the dock leaves it.
        count->setWidth((_dock.width() - 4 * GAP) * count->fontSize() / COUNT_FONT);
        dock(count, at, countHeight);
    }
    // Previous and next: side by side below the scene, one over the other at the foot of the
    // dock beside it (next lowest, where the thumb is).
    QQuickItem *previous = control("prevScreenButton");
    QQuickItem *next = control("nextScreenButton");
    const auto pillWidth = [](const QQuickItem *item) {
        return item && item->height() > 0 ? item->width() * BUTTON / item->height() : 0;
    };
    if (_portrait) {
        const qreal both = pillWidth(previous) + GAP + pillWidth(next);
        const qreal x = _dock.left() + (_dock.width() - both) / 2;
        dock(previous, QPointF(x, bottom), BUTTON);
        dock(next, QPointF(x + pillWidth(previous) + GAP, bottom), BUTTON);
        dock(control("finishButton"), QPointF(x + pillWidth(previous) + GAP, bottom), BUTTON);
    } else {
        const qreal y = _dock.bottom() - gap - BUTTON;
        dock(next, QPointF(_dock.left() + (_dock.width() - pillWidth(next)) / 2, y), BUTTON);
        dock(control("finishButton"),
             QPointF(_dock.left() + (_dock.width() - pillWidth(next)) / 2, y), BUTTON);
        dock(previous,
             QPointF(_dock.left() + (_dock.width() - pillWidth(previous)) / 2, y - BUTTON - gap),
             BUTTON);
    }
    _applying = false;
}

void TouchLayout::dock(QQuickItem *item, const QPointF &at, qreal height)
{
    if (!item || item->height() <= 0 || !item->parentItem())
        return;
    const auto known = std::find_if(_docked.cbegin(), _docked.cend(),
                                    [item](const Docked &docked) { return docked.item == item; });
    if (known == _docked.cend())
        _docked.append({item, item->position(), item->scale(), item->transformOrigin()});
    QQuickItem *parent = item->parentItem();
    item->setTransformOrigin(QQuickItem::TopLeft);
    item->setScale(height / (item->height() * shownScale(parent)));
    item->setPosition(parent->mapFromScene(at));
}

void TouchLayout::undock()
{
    if (!_active)
        return;
    _active = false;
    _dock = QRectF();
    for (const Docked &docked : std::as_const(_docked)) {
        if (!docked.item)
            continue;
        docked.item->setScale(docked.scale);
        docked.item->setTransformOrigin(docked.origin);
        docked.item->setPosition(docked.position);
    }
    _docked.clear();
    auto *bar = _room ? _room->child<platform::View>(QStringLiteral("progress")) : nullptr;
    if (auto *count = bar ? bar->find<platform::TextField>(QStringLiteral("count")) : nullptr;
        count && _countColor.isValid()) {
        count->setColor(_countColor);
        count->setWidth(_countWidth);
    }
    _countColor = QColor();
    for (const QPointer<QQuickItem> &mask : std::as_const(_masks))
        delete mask.data();
    _masks.clear();
    if (_room) {
        _room->setClip(true);
        for (const char *name : CUT_TO_SCENE) {
            if (auto *layer = _room->child<QQuickItem>(QString::fromLatin1(name)))
                layer->setClip(false);
        }
        for (const char *name : MASKED_TO_SCENE) {
            auto *layer = _room->child<platform::View>(QString::fromLatin1(name));
            if (layer && _masks.contains(layer->mask()))
                layer->setMask(nullptr);
        }
        if (QQuickItem *plate = _room->child<QQuickItem>(QStringLiteral("dock")))
            plate->setVisible(false);
    }
}

// The dock's backdrop covers the window beside (or below) the scene; below a portrait scene,
// the room between the scene and the controls asks to turn the device.
void TouchLayout::placeDock()
{
    auto *plate = _room->child<platform::View>(QStringLiteral("dock"));
    if (!plate || !plate->parentItem())
        return;
    const QRectF scene = _room->sceneRect();
    const QRectF window = this->area();
    const QRectF area = _portrait
        ? QRectF(window.left(), scene.bottom(), window.width(), window.bottom() - scene.bottom())
        : QRectF(scene.right(), window.top(), window.right() - scene.right(), window.height());
    QQuickItem *parent = plate->parentItem();
    plate->setTransformOrigin(QQuickItem::TopLeft);
    plate->setScale(1 / shownScale(parent));
    plate->setPosition(parent->mapFromScene(area.topLeft()));
    plate->setSize(area.size());
    if (auto *backdrop = plate->child<QQuickItem>(QStringLiteral("plate")))
        backdrop->setSize(area.size());
    if (auto *hint = plate->child<platform::TextField>(QStringLiteral("turnHint"))) {
        const qreal room = _dock.top() - scene.bottom();
        hint->setVisible(_portrait && room >= 3 * GAP + hint->height());
        hint->setWidth(area.width() - 4 * GAP);
        hint->setPosition(QPointF(2 * GAP, (room - hint->height()) / 2));
    }
    plate->setVisible(true);
}

} // namespace room
