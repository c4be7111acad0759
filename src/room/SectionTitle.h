#pragma once

#include "platform/View.h"

#include <QEasingCurve>

namespace platform {
class TextField;
}

namespace room {

// The banner with the section name at the top of the scene. Each new name makes it jump out of
// the scene to the left and spring back in.
class SectionTitle : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr double DEFAULT_ANIMATION_SPEED = 1.5;
    static inline const QEasingCurve DEFAULT_SHOW_EASE {QEasingCurve::OutElastic};
    static inline const QEasingCurve DEFAULT_HIDE_EASE {QEasingCurve::OutQuart};

    explicit SectionTitle(QQuickItem *parent = nullptr);

    double animationSpeed = DEFAULT_ANIMATION_SPEED;
    QEasingCurve showEase = DEFAULT_SHOW_EASE;
    QEasingCurve hideEase = DEFAULT_HIDE_EASE;

    QString title() const { return _title; }
    void setTitle(const QString &title);
    void show(bool immediately = false);
    void hide();

    platform::TextField *titleField() const;
    View *bg() const;

protected:
    void componentComplete() override;

private:
    void hideComplete();

    QString _title;
    qreal _initX = 0;
};

} // namespace room
