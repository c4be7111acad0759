#pragma once

#include "platform/View.h"

#include <QPointer>

namespace platform {

// A button with up, over and down looks. The looks are items given as upState, overState and
// downState, or else the children named "up", "over" and "down"; a missing over look shows the
// up one, a missing down look the over one. The pointer hits the hitArea item when one is given,
// else the up look. Besides the MouseEvents every view dispatches, the button has the signals
// rolledOver, rolledOut, pressed, released and clicked, and shows the hand cursor. Its children
// take no pointer input of their own: the button is the target.
class MovieButton : public View
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *upState READ upState WRITE setUpState NOTIFY statesChanged)
    Q_PROPERTY(QQuickItem *overState READ overState WRITE setOverState NOTIFY statesChanged)
    Q_PROPERTY(QQuickItem *downState READ downState WRITE setDownState NOTIFY statesChanged)
    Q_PROPERTY(QQuickItem *hitArea READ hitArea WRITE setHitArea NOTIFY statesChanged)
    Q_PROPERTY(ButtonState buttonState READ buttonState NOTIFY buttonStateChanged)
public:
    enum ButtonState { Up, Over, Down };
    Q_ENUM(ButtonState)

    explicit MovieButton(QQuickItem *parent = nullptr);

    QQuickItem *upState() const;
    void setUpState(QQuickItem *item);
    QQuickItem *overState() const;
    void setOverState(QQuickItem *item);
    QQuickItem *downState() const;
    void setDownState(QQuickItem *item);
    QQuickItem *hitArea() const { return _hitArea; }
    void setHitArea(QQuickItem *item);

    ButtonState buttonState() const { return _state; }

    bool contains(const QPointF &point) const override;

Q_SIGNALS:
    void rolledOver();
    void rolledOut();
    void pressed();
    void released();
    void clicked();
    void statesChanged();
    void buttonStateChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void pointerAction(const QString &type) override;

private:
    QQuickItem *look(ButtonState state) const;
    void setState(ButtonState state);
    void showLook();

    QPointer<QQuickItem> _up;
    QPointer<QQuickItem> _over;
    QPointer<QQuickItem> _down;
    QPointer<QQuickItem> _hitArea;
    ButtonState _state = Up;
    bool _hovered = false;
    bool _held = false;
};

} // namespace platform
