#pragma once

#include "platform/View.h"

namespace quiz {

// The quiz's opening card: it turns and grows into place over a second, then raises "complete".
class QuizIntro : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr auto COMPLETE = "complete";
    static constexpr double SECONDS = 1.0;

    explicit QuizIntro(QQuickItem *parent = nullptr);
    ~QuizIntro() override;

    // restart: start from the folded state (turned -90 degrees, transparent, scale 0) rather
    // than from where the card stands.
    void start(bool restart = false);
};

} // namespace quiz
