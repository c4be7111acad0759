#pragma once

#include "platform/View.h"

#include <QPointer>

namespace quiz {

// The quiz's progress bar: the horizontal scale of its `bar` (a `scaleX` property of the
// layout) shows how many questions are done.
class Quizometer : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr double DELAY_SECONDS = 0.5;
    static constexpr double SECONDS = 0.5;

    explicit Quizometer(QQuickItem *parent = nullptr);

    // Half a second later, the bar grows or shrinks to value / max over half a second.
    void setProgress(int value, int max);
    // The bar empty at once, with any growth under way stopped.
    void reset();
    // The bar's scale now (0 to 1).
    double barScale() const;
    QQuickItem *bar() const { return _bar; }

protected:
    void componentComplete() override;

private:
    QPointer<QQuickItem> _bar;
};

} // namespace quiz
