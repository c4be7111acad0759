#pragma once

#include "platform/ButtonClip.h"

namespace widgets {

// The four-state button of the navigator and the quiz: an authored clip whose labels, in order,
// mark the normal, the pointer-over and the pressed state, each state's picture standing on the
// frame right after its label. It rests on frame 1. Only where a pointer cursor exists does it
// show the hand and follow the pointer; on a touch screen it keeps its first frame. Its parts
// ignore the pointer: its whole box takes it.
class Button : public platform::ButtonClip
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit Button(QQuickItem *parent = nullptr);

    // The four pointer handlers.
    void rollOverHandler();
    void rollOutHandler();
    void pressHandler();
    void releaseHandler();

protected:
    void componentComplete() override;

private:
    void showStateOf(int labelIndex);
};

} // namespace widgets
