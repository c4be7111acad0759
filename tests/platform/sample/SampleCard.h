#pragma once

#include "platform/View.h"

class QQuickItem;

namespace platform {
class MovieButton;
class RectangleShape;
class TextField;
} // namespace platform

// A card with a title, a background and a close button: the behaviour lives here, the look in
// qml/SampleCard.qml, and the two meet through the parts' objectNames.
class SampleCard : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit SampleCard(QQuickItem *parent = nullptr);

    // The card as authored in its layout.
    static SampleCard *create();

    void setTitle(const QString &title);
    int closeClicks() const { return _closeClicks; }

    platform::RectangleShape *background() const { return _background; }
    platform::TextField *titleField() const { return _title; }
    platform::MovieButton *closeButton() const { return _close; }

protected:
    void componentComplete() override;

private:
    platform::RectangleShape *_background = nullptr;
    platform::TextField *_title = nullptr;
    platform::MovieButton *_close = nullptr;
    int _closeClicks = 0;
};
