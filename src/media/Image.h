#pragma once

#include "platform/View.h"

#include <QPointer>

namespace media {

class Evaluator;
class SecureImageLoader;

// One picture of a screen, shown by its loaded SecureImageLoader (its child), at the element's
// x and y. The picture is one pointer target. A picture whose element names a `targetId` or
// carries an `onClick` script is a button: it shows the hand cursor and, when the element has a
// `text`, a label centred on it; a click runs the script (the course variables and the target
// go in, what the script leaves is stored back) and then goes to the target. Going to a screen
// raises a bubbling ScreenEvent "NAVIGATE_TO" for the navigator. Other pictures ignore clicks.
// The view's objectName is the element's name ("Image", "Image_1", ...).
class Image : public platform::View
{
    Q_OBJECT
public:
    static constexpr auto LABEL_LAYOUT = "media/ImgButtonLabel";
    // A picture button's looks: its picture lightened under the pointer, darkened while
    // pressed.
    static constexpr qreal OVER_TINT = 0.18;
    static constexpr qreal PRESSED_TINT = 0.22;
    // Picture buttons come after the top bar and before the room's next in the keyboard order.
    static constexpr int TAB_INDEX = 40;

    explicit Image(SecureImageLoader *loader, QQuickItem *parent = nullptr);

    SecureImageLoader *loader() const { return _loader; }
    bool isButton() const;
    // The label drawn over a button with a text; null otherwise.
    platform::View *label() const { return _label; }

    // The pictures inside holder, bottom first.
    static QList<Image *> imagesIn(const QQuickItem *holder);

    // "up", "over" or "pressed".
    QString look() const;

    // Raises "NAVIGATE_TO" with the id.
    void navigate(const QString &id);

protected:
    void onAddedToStage() override;

private:
    void becomeButton();
    void addLabel();
    void clickHandler();
    void scriptCompleted(Evaluator *evaluator);
    void showLook();

    QPointer<SecureImageLoader> _loader;
    QPointer<platform::View> _label;
    bool _button = false;
    bool _over = false;
    bool _pressed = false;
};

} // namespace media
