#pragma once

#include <QEasingCurve>
#include <QVariantMap>

#include <functional>

class QObject;

namespace platform {

// Tweens of numeric properties over Qt animations, on the clock's animation driver.
// A new tween of a property of a target replaces the running tween of that property.
class Tween
{
public:
    Tween() = delete;

    using Callback = std::function<void()>;

    // Animates each property of `properties` from its current value to the given one.
    static void to(QObject *target, double seconds, const QVariantMap &properties,
                   const QEasingCurve &easing = QEasingCurve::Linear, double delaySeconds = 0,
                   Callback onComplete = {});
    // Stops every tween of target where it stands; their completion callbacks do not run.
    static void kill(QObject *target);
    static bool isTweening(const QObject *target);
};

} // namespace platform
