#include "platform/Tween.h"

#include <QHash>
#include <QParallelAnimationGroup>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

namespace platform {

namespace {

// A tween is a sequential group: a pause for the delay, then the properties in parallel.
// target -> tweens of that target, so that a property can be taken over from a running tween.
QMultiHash<const QObject *, QSequentialAnimationGroup *> &registry()
{
    static QMultiHash<const QObject *, QSequentialAnimationGroup *> tweens;
    return tweens;
}

void forget(const QObject *target, QSequentialAnimationGroup *group)
{
    registry().remove(target, group);
}

QParallelAnimationGroup *propertiesOf(QSequentialAnimationGroup *group)
{
    return qobject_cast<QParallelAnimationGroup *>(group->animationAt(group->animationCount() - 1));
}

// Takes `property` out of every running tween of target; a tween left with nothing is dropped.
void release(QObject *target, const QByteArray &property)
{
    const auto groups = registry().values(target);
    for (auto *group : groups) {
        auto *parallel = propertiesOf(group);
        for (int i = parallel->animationCount() - 1; i >= 0; --i) {
            auto *animation = static_cast<QPropertyAnimation *>(parallel->animationAt(i));
            if (animation->propertyName() == property)
                delete parallel->takeAnimation(i);
        }
        if (parallel->animationCount() == 0) {
            forget(target, group);
            group->disconnect();
            group->stop();
            group->deleteLater();
        }
    }
}

} // namespace

void Tween::to(QObject *target, double seconds, const QVariantMap &properties,
               const QEasingCurve &easing, double delaySeconds, Callback onComplete)
{
    if (!target)
        return;
    auto *group = new QSequentialAnimationGroup(target);
    if (delaySeconds > 0)
        group->addPause(int(delaySeconds * 1000));
    auto *parallel = new QParallelAnimationGroup;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const QByteArray name = it.key().toUtf8();
        release(target, name);
        auto *animation = new QPropertyAnimation(target, name);
        animation->setDuration(int(seconds * 1000));
        animation->setEasingCurve(easing);
        animation->setEndValue(it.value());
        parallel->addAnimation(animation);
    }
    group->addAnimation(parallel);
    registry().insert(target, group);
    QObject::connect(group, &QAbstractAnimation::finished, group,
                     [target, group, onComplete = std::move(onComplete)] {
                         forget(target, group);
                         group->deleteLater();
                         if (onComplete)
                             onComplete();
                     });
    QObject::connect(target, &QObject::destroyed, group,
                     [target, group] { forget(target, group); });
    group->start();
}

void Tween::kill(QObject *target)
{
    const auto groups = registry().values(target);
    registry().remove(target);
    for (auto *group : groups) {
        group->disconnect();
        group->stop();
        group->deleteLater();
    }
}

bool Tween::isTweening(const QObject *target)
{
    return registry().contains(target);
}

} // namespace platform
