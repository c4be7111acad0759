#pragma once

#include "platform/Clock.h"
#include "platform/EventTarget.h"
#include "platform/Stage.h"
#include "platform/Subscriptions.h"
#include "platform/View.h"

#include <QObject>
#include <QPointer>

class QQuickItem;

namespace widgets {

class Dragable2;

// Scrolls a content view (the quick menu's grid) inside its mask by wheel steps, by the buttons
// of an optional buttons view (`up_btn`, `down_btn`, repeating every 50 ms while held) and by a
// drag handle (Dragable2), optionally easing towards the wanted place and snapping to whole
// wheel steps. The content's range is taken at construction: from where it stands (the highest
// place) up by its height less the mask's (the lowest place).
class BasicClipScroller2 : public QObject
{
    Q_OBJECT
public:
    static constexpr int DEFAULT_WHEEL_STEP = 5;
    static constexpr int BUTTON_REPEAT_INTERVAL = 50;

    BasicClipScroller2(platform::View *content, QQuickItem *mask, Dragable2 *handle = nullptr,
                       QQuickItem *buttons = nullptr, QObject *parent = nullptr);
    ~BasicClipScroller2() override;

    void setWheelStep(int units) { _wheelStep = units; }
    // With a factor above 0 the content moves that part of the way to its wanted place on
    // every frame.
    void setEasing(qreal factor) { _easing = factor; }
    void setSnapping(bool on) { _snapping = on; }
    void enable();
    // Stops listening, puts the handle back and the content at its highest place.
    void destroy();

    int wheelStep() const { return _wheelStep; }
    qreal lowestY() const { return _lowestY; }
    qreal highestY() const { return _highestY; }
    qreal targetY() const { return _targetY; }

    // One wheel step: +1 towards the start (up), -1 towards the end.
    void step(int sign);

private:
    void onHandleMoved(qreal position);
    void moveTo(qreal y);
    void easingStep();
    void pressButton(int sign);
    void endPress();
    void stopListening();

    QPointer<platform::View> _content;
    QPointer<QQuickItem> _mask;
    QPointer<Dragable2> _handle;
    QPointer<platform::View> _upButton;
    QPointer<platform::View> _downButton;
    qreal _length = 0;
    qreal _lowestY = 0;
    qreal _highestY = 0;
    qreal _targetY = 0;
    int _wheelStep = DEFAULT_WHEEL_STEP;
    qreal _easing = 0;
    bool _snapping = false;
    bool _enabled = false;

    // A listener on the handle, the content or a button, removed with destroy().
    void listen(platform::EventTarget &on, const char *type,
                platform::EventTarget::Listener listener)
    {
        _listeners.listen(on, QLatin1String(type), std::move(listener), this);
    }

    platform::Subscriptions _listeners;
    platform::Clock::TimerId _frameTimer = 0;
    platform::Clock::TimerId _repeatTimer = 0;
    // The release of a held button, anywhere in the window.
    platform::Subscriptions _release;
};

} // namespace widgets
