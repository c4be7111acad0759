#pragma once

#include "platform/View.h"

#include <QEasingCurve>

namespace widgets {

class DropDownPanel;

// The end-of-module panel: hidden until the learner reaches the course's finish screen, then
// made visible and shown, rising into its place through its visible window. It holds one
// drop-down panel, `endPanel`, which closes to its strip once the panel is made and unrolls
// while the pointer rests on it.
class ModuleEndPanel : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QRectF scrollRectangle READ scrollRectangle WRITE setScrollRectangle NOTIFY
                   scrollRectangleChanged)
    Q_PROPERTY(double animationSpeed MEMBER animationSpeed)
public:
    static constexpr double DEFAULT_ANIMATION_SPEED = 1;
    static inline const QEasingCurve DEFAULT_EASE {QEasingCurve::OutQuart};

    explicit ModuleEndPanel(QQuickItem *parent = nullptr);

    double animationSpeed = DEFAULT_ANIMATION_SPEED;
    QEasingCurve ease = DEFAULT_EASE;

    DropDownPanel *endPanel() const;

    QRectF scrollRectangle() const { return _scrollRectangle; }
    void setScrollRectangle(const QRectF &window);

    // Opens the window to the inner panel's height over animationSpeed (at once with now).
    void show(bool now = false);
    // Applies scrollRectangle as the visible window.
    void updateScrollRect();

Q_SIGNALS:
    void scrollRectangleChanged();

protected:
    void componentComplete() override;

private:
    QRectF _scrollRectangle;
};

} // namespace widgets
