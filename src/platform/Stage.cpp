#include "platform/Stage.h"
#include "platform/Clock.h"
#include "platform/CourseReach.h"
#include "platform/Fonts.h"
#include "platform/KeyboardEvent.h"
#include "platform/MouseEvent.h"
#include "platform/PaintedView.h"
#include "platform/ShapeView.h"
#include "platform/View.h"

#include <QInputDevice>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QTouchEvent>
#include <QWheelEvent>

#include <functional>

namespace platform {

namespace {
// Painted views draw at the scale they are shown at, so a new scale means drawing again (each
// compares the scale it drew at).
void repaintAll(QQuickItem *item)
{
    if (auto *painted = qobject_cast<PaintedView *>(item))
        painted->update();
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        repaintAll(child);
}

QList<QPointer<Stage>> &stages()
{
    static QList<QPointer<Stage>> list;
    return list;
}
} // namespace

Stage::Stage(QQuickWindow *window)
    : QQuickItem(window ? window->contentItem() : nullptr)
    , _window(window)
{
    Fonts::install();
    setObjectName(QStringLiteral("stage"));
    setTransformOrigin(TopLeft);
    setSize(QSizeF(DEFAULT_WIDTH, DEFAULT_HEIGHT));
    setAcceptedMouseButtons(Qt::LeftButton);
    stages().append(this);
    if (window) {
        window->installEventFilter(this);
        QQuickItem *content = window->contentItem();
        connect(content, &QQuickItem::widthChanged, this, &Stage::layout);
        connect(content, &QQuickItem::heightChanged, this, &Stage::layout);
    }
    layout();
    _constructed = true;
}

Stage::~Stage()
{
    stages().removeAll(this);
    stages().removeAll(nullptr);
    if (_window)
        _window->removeEventFilter(this);
    // Views leaving the stage unregister from it: let them while the stage still is one.
    const auto children = childItems();
    for (QQuickItem *child : children)
        child->setParentItem(nullptr);
}

Stage *Stage::current()
{
    auto &list = stages();
    list.removeAll(nullptr);
    return list.isEmpty() ? nullptr : list.last().data();
}

Stage *Stage::of(const QQuickItem *item)
{
    for (auto *current = const_cast<QQuickItem *>(item); current; current = current->parentItem()) {
        if (auto *stage = qobject_cast<Stage *>(current))
            return stage;
    }
    return nullptr;
}

void Stage::setScaleMode(ScaleMode mode)
{
    if (_scaleMode == mode)
        return;
    _scaleMode = mode;
    layout();
}

void Stage::setAlign(Align align)
{
    if (_align == align)
        return;
    _align = align;
    layout();
}

void Stage::setInsets(const QMarginsF &insets)
{
    if (_insets == insets)
        return;
    _insets = insets;
    layout();
}

QRectF Stage::sceneRect() const
{
    return QRectF(position(), QSizeF(width() * scale(), height() * scale()));
}

QSizeF Stage::windowSize() const
{
    if (!_window)
        return QSizeF(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    return _window->contentItem()->size();
}

double Stage::frameRate() const
{
    return Clock::instance().frameRate();
}

void Stage::setFrameRate(double framesPerSecond)
{
    Clock::instance().setFrameRate(framesPerSecond);
}

namespace {
std::optional<bool> &pointerOverride()
{
    static std::optional<bool> value;
    return value;
}
} // namespace

bool Stage::hasPointer()
{
    if (pointerOverride())
        return *pointerOverride();
    // Platforms that list no devices at all (offscreen, some desktops) are taken to have a mouse.
    bool touch = false;
    const auto devices = QInputDevice::devices();
    for (const QInputDevice *device : devices) {
        if (device->type() == QInputDevice::DeviceType::Mouse
            || device->type() == QInputDevice::DeviceType::TouchPad)
            return true;
        touch = touch || device->type() == QInputDevice::DeviceType::TouchScreen;
    }
    return !touch;
}

void Stage::overrideHasPointer(std::optional<bool> hasPointer)
{
    pointerOverride() = hasPointer;
}

void Stage::addChild(QQuickItem *item)
{
    View::addOnTop(this, item);
}

QImage Stage::grab() const
{
    return _window ? _window->grabWindow() : QImage();
}

void Stage::layout()
{
    const QSizeF available = windowSize();
    if (available.isEmpty())
        return;
    const qreal oldScale = scale();
    if (_scaleMode == ScaleMode::NoScale) {
        setScale(1);
        setPosition(QPointF(0, 0));
        setSize(available);
    } else {
        setSize(QSizeF(DEFAULT_WIDTH, DEFAULT_HEIGHT));
        const QSizeF free(std::max(1.0, available.width() - _insets.left() - _insets.right()),
                          std::max(1.0, available.height() - _insets.top() - _insets.bottom()));
        const qreal factor = std::min(free.width() / DEFAULT_WIDTH, free.height() / DEFAULT_HEIGHT);
        setScale(factor);
        const qreal x = _align == Align::TopLeft ? 0 : (free.width() - DEFAULT_WIDTH * factor) / 2;
        const qreal y = _align == Align::Center ? (free.height() - DEFAULT_HEIGHT * factor) / 2 : 0;
        setPosition(QPointF(_insets.left() + x, _insets.top() + y));
    }
    if (scale() != oldScale)
        repaintAll(this);
    if (available != _lastWindowSize) {
        _lastWindowSize = available;
        if (_constructed)
            dispatchEvent(Event(QLatin1String(RESIZE)));
    }
}

void Stage::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    MouseEvent press(QLatin1String(MouseEvent::MOUSE_DOWN), event->position(), event->position(),
                     event->modifiers());
    dispatchEvent(press);
    event->accept();
}

void Stage::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    MouseEvent release(QLatin1String(MouseEvent::MOUSE_UP), at, at, event->modifiers());
    dispatchEvent(release);
    if (contains(at)) {
        MouseEvent click(QLatin1String(MouseEvent::CLICK), at, at, event->modifiers());
        dispatchEvent(click);
    }
    event->accept();
}

QList<View *> Stage::tabOrder() const
{
    QList<View *> views;
    std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
        if (!item->isVisible() || !item->isEnabled())
            return;
        if (auto *view = qobject_cast<View *>(item); view && view->tabIndex() >= 0)
            views.append(view);
        const auto children = item->childItems();
        for (QQuickItem *child : children)
            collect(child);
    };
    collect(const_cast<Stage *>(this));
    std::stable_sort(views.begin(), views.end(),
                     [](const View *a, const View *b) { return a->tabIndex() < b->tabIndex(); });
    return views;
}

View *Stage::tabFocus() const
{
    return _tabFocus && _tabFocus->hasActiveFocus() ? _tabFocus.data() : nullptr;
}

bool Stage::moveTabFocus(bool backwards)
{
    const QList<View *> views = tabOrder();
    if (views.isEmpty())
        return false;
    const qsizetype at = views.indexOf(tabFocus());
    qsizetype next = 0;
    if (at >= 0)
        next = (at + (backwards ? views.size() - 1 : 1)) % views.size();
    else if (backwards)
        next = views.size() - 1;
    _tabFocus = views.at(next);
    _tabFocus->forceActiveFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    placeFocusRing();
    if (!_focusFrames)
        _focusFrames = Clock::instance().onFrame(this, [this] { placeFocusRing(); });
    return true;
}

QQuickItem *Stage::focusRing() const
{
    return _focusRing && _focusRing->isVisible() ? _focusRing.data() : nullptr;
}

// A dark ring under a yellow one, so that the focus shows on the dark top bar and on white
// cards alike.
void Stage::placeFocusRing()
{
    View *focused = tabFocus();
    if (!focused || !focused->isVisible()) {
        if (_focusRing)
            _focusRing->setVisible(false);
        if (_focusFrames) {
            Clock::instance().cancel(_focusFrames);
            _focusFrames = 0;
        }
        return;
    }
    if (!_focusRing) {
        _focusRing = new QQuickItem(this);
        _focusRing->setObjectName(QStringLiteral("focusRing"));
        _focusRing->setZ(1e6);
        _focusRing->setEnabled(false);
        for (const auto &[colour, width] : {std::pair {"#0b1220", 5.0}, {"#ffcc00", 2.5}}) {
            auto *ring = new RectangleShape(_focusRing);
            ring->setLineColor(QColor(QLatin1String(colour)));
            ring->setLineWidth(width);
            ring->setRadius(8);
        }
    }
    const QRectF box
        = focused->mapRectToItem(this, QRectF(0, 0, focused->width(), focused->height()))
              .adjusted(-4, -4, 4, 4);
    _focusRing->setPosition(box.topLeft());
    _focusRing->setSize(box.size());
    const auto rings = _focusRing->childItems();
    for (QQuickItem *ring : rings)
        ring->setSize(box.size());
    _focusRing->setVisible(true);
}

void Stage::wheelEvent(QWheelEvent *event)
{
    if (_wheelNotches != 0) {
        MouseEvent wheel(QLatin1String(MouseEvent::MOUSE_WHEEL), event->position(),
                         event->position(), event->modifiers());
        wheel.setDelta(_wheelNotches);
        dispatchEvent(wheel);
    }
    event->accept();
}

void Stage::dispatchPointer(const char *type, const QPointF &windowPosition,
                            Qt::KeyboardModifiers modifiers)
{
    _pointer = mapFromScene(windowPosition);
    MouseEvent pointer(QLatin1String(type), _pointer, _pointer, modifiers);
    dispatchEvent(pointer);
}

void Stage::windowPointer(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Touch comes as touch events below; mouse events made from it would count twice.
        if (mouse->device() && mouse->device()->type() == QInputDevice::DeviceType::TouchScreen)
            return;
        if (event->type() == QEvent::MouseMove)
            dispatchPointer(POINTER_MOVE, mouse->scenePosition(), mouse->modifiers());
        else if (mouse->button() == Qt::LeftButton)
            dispatchPointer(event->type() == QEvent::MouseButtonPress ? POINTER_DOWN : POINTER_UP,
                            mouse->scenePosition(), mouse->modifiers());
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto *touch = static_cast<QTouchEvent *>(event);
        if (touch->points().isEmpty())
            return;
        const QPointF at = touch->points().first().scenePosition();
        const char *type = event->type() == QEvent::TouchBegin ? POINTER_DOWN
            : event->type() == QEvent::TouchUpdate             ? POINTER_MOVE
                                                               : POINTER_UP;
        dispatchPointer(type, at, touch->modifiers());
        break;
    }
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        _wheelRemainder += wheel->angleDelta().y();
        _wheelNotches = _wheelRemainder / WHEEL_NOTCH;
        _wheelRemainder -= _wheelNotches * WHEEL_NOTCH;
        _pointer = mapFromScene(wheel->position());
        break;
    }
    default:
        break;
    }
}

bool Stage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _window)
        windowPointer(event);
    if (watched == _window
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto *key = static_cast<QKeyEvent *>(event);
        const auto type
            = event->type() == QEvent::KeyPress ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP;
        KeyboardEvent keyboardEvent(QLatin1String(type), key->key(), key->modifiers(), key->text(),
                                    key->isAutoRepeat());
        dispatchEvent(keyboardEvent);
        if (event->type() == QEvent::KeyPress && handleTabKeys(key))
            return true;
    }
    return QQuickItem::eventFilter(watched, event);
}

bool Stage::handleTabKeys(const QKeyEvent *key)
{
    const int code = key->key();
    if ((code == Qt::Key_Tab || code == Qt::Key_Backtab)
        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        return moveTabFocus(code == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
    }
    View *focused = tabFocus();
    if (!focused || key->isAutoRepeat()
        || (code != Qt::Key_Space && code != Qt::Key_Return && code != Qt::Key_Enter))
        return false;
    // A focused control acts on Space and Enter as on a click.
    const QPointer<View> guard(focused);
    const QPointF middle(focused->width() / 2, focused->height() / 2);
    const QPointF at = focused->mapToItem(this, middle);
    for (const char *type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK}) {
        if (!guard)
            break;
        MouseEvent mouse(QLatin1String(type), middle, at, key->modifiers());
        guard->dispatchEvent(mouse);
    }
    return true;
}

quint64 Stage::_q_createJSWrapper(QV4::ExecutionEngine *engine)
{
    return CourseReach::wrapper(this, engine);
}

} // namespace platform
