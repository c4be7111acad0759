#include "widgets/BasicClipScroller2.h"
#include "widgets/Dragable2.h"
#include "widgets/PositionChangedEvent.h"

#include "platform/MouseEvent.h"
#include "platform/Stage.h"
#include "platform/View.h"

#include <QQuickItem>

#include <cmath>

namespace widgets {

using platform::Clock;
using platform::Event;
using platform::MouseEvent;
using platform::Stage;

BasicClipScroller2::BasicClipScroller2(platform::View *content, QQuickItem *mask, Dragable2 *handle,
                                       QQuickItem *buttons, QObject *parent)
    : QObject(parent)
    , _content(content)
    , _mask(mask)
    , _handle(handle)
{
    if (buttons) {
        _upButton = qobject_cast<platform::View *>(
            platform::View::findItem(buttons, QStringLiteral("up_btn")));
        _downButton = qobject_cast<platform::View *>(
            platform::View::findItem(buttons, QStringLiteral("down_btn")));
    }
    if (content && mask) {
        _length = content->height() - mask->height();
        _highestY = content->y();
        _lowestY = content->y() - _length;
    }
    _targetY = _highestY;
}

BasicClipScroller2::~BasicClipScroller2()
{
    stopListening();
}

void BasicClipScroller2::stopListening()
{
    endPress();
    _listeners.clear();
    if (_frameTimer)
        Clock::instance().cancel(_frameTimer);
    _frameTimer = 0;
}

void BasicClipScroller2::enable()
{
    if (_enabled)
        return;
    _enabled = true;
    if (_handle) {
        _handle->enable();
        listen(*_handle, PositionChangedEvent::POSITION_CHANGED, [this](Event &event) {
            onHandleMoved(static_cast<PositionChangedEvent &>(event).position);
        });
    }
    if (_content) {
        listen(*_content, MouseEvent::MOUSE_WHEEL, [this](Event &event) {
            const int delta = static_cast<MouseEvent &>(event).delta();
            if (delta != 0)
                step(delta > 0 ? 1 : -1);
        });
    }
    if (_upButton)
        listen(*_upButton, MouseEvent::MOUSE_DOWN, [this](Event &) { pressButton(1); });
    if (_downButton)
        listen(*_downButton, MouseEvent::MOUSE_DOWN, [this](Event &) { pressButton(-1); });
    if (_easing != 0)
        _frameTimer = Clock::instance().onFrame(this, [this] { easingStep(); });
}

void BasicClipScroller2::destroy()
{
    stopListening();
    if (_handle)
        _handle->destroy();
    if (_content)
        _content->setY(_highestY);
    _targetY = _highestY;
    _enabled = false;
}

void BasicClipScroller2::onHandleMoved(qreal position)
{
    qreal next = _highestY - std::round(_length * position);
    if (_snapping && _wheelStep > 0)
        next = std::floor(next / _wheelStep + 0.5) * _wheelStep; // a tie goes to the upper one
    moveTo(next);
}

void BasicClipScroller2::step(int sign)
{
    if (!_content)
        return;
    const qreal next = std::clamp(_content->y() + sign * _wheelStep, _lowestY, _highestY);
    if (_handle && _length != 0)
        _handle->setPosition(std::abs((next - _highestY) / _length));
    moveTo(next);
}

void BasicClipScroller2::moveTo(qreal y)
{
    if (_easing != 0)
        _targetY = y;
    else if (_content)
        _content->setY(y);
}

void BasicClipScroller2::easingStep()
{
    if (!_content)
        return;
    const qreal distance = _targetY - _content->y();
    if (std::abs(distance) < 1)
        _content->setY(_targetY);
    else
        _content->setY(_content->y() + distance * _easing);
}

// A button held down steps at once and then every 50 ms, until the pointer is released
// anywhere in the window.
void BasicClipScroller2::pressButton(int sign)
{
    endPress();
    step(sign);
    Stage *stage = _content ? _content->stage() : nullptr;
    if (!stage)
        return;
    _release.listen(
        *stage, QLatin1String(Stage::POINTER_UP), [this](Event &) { endPress(); }, this);
    _repeatTimer
        = Clock::instance().repeating(BUTTON_REPEAT_INTERVAL, this, [this, sign] { step(sign); });
}

void BasicClipScroller2::endPress()
{
    if (_repeatTimer)
        Clock::instance().cancel(_repeatTimer);
    _repeatTimer = 0;
    _release.clear();
}

} // namespace widgets
