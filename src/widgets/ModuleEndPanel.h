#pragma once

#include "platform/Clock.h"
#include "platform/View.h"

#include <QEasingCurve>
#include <QList>
#include <QPointer>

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
    Q_PROPERTY(double animationSpeed MEMBER animationSpeed)
public:
    static constexpr double DEFAULT_ANIMATION_SPEED = 1;
    static inline const QEasingCurve DEFAULT_EASE {QEasingCurve::OutQuart};

    explicit ModuleEndPanel(QQuickItem *parent = nullptr);
    ~ModuleEndPanel() override;

    double animationSpeed = DEFAULT_ANIMATION_SPEED;
    QEasingCurve ease = DEFAULT_EASE;

    DropDownPanel *endPanel() const;

    // Opens the visible window (scrollRect) to the inner panel's height over animationSpeed (at
    // once with now).
    void show(bool now = false);

    // Where the room puts the panel (in its parent's coordinates). While it shows, the panel
    // stands as much higher as it takes to keep its tab clear of every button shown inside the
    // areas given to keepClearOf, and back in its place when they are gone.
    void setPlace(const QPointF &place);
    QPointF place() const { return _place; }
    void keepClearOf(const QList<QQuickItem *> &areas);
    // Moves the panel to its place, or above it, clear of the buttons shown now (it does so
    // every KEEP_CLEAR_MS while it shows).
    void keepClear();
    // The tab of the closed inner panel, in the parent's coordinates, where the panel stands.
    QRectF tabRect() const;

    static constexpr int KEEP_CLEAR_MS = 100;
    // Space between the tab and a button below it.
    static constexpr qreal BUTTON_GAP = 4;

protected:
    void componentComplete() override;

private:
    void followVisibility();

    QPointF _place;
    QList<QPointer<QQuickItem>> _areas;
    platform::Clock::TimerId _keepClearTimer = 0;
};

} // namespace widgets
