#pragma once

#include "platform/Clock.h"
#include "platform/EventTarget.h"
#include "platform/MovieClip.h"
#include "platform/Stage.h"
#include "platform/Subscriptions.h"
#include "platform/TextField.h"
#include "platform/View.h"

#include <QPointer>
#include <QSizeF>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace platform {
class Stage;
}

namespace media {

// The room's one modal dialog: a bold title, an HTML body, a close button and a drag area, shown
// on top of the stage over a dimming layer that covers the whole window. Made from the layout
// "media/AlertSymbol" on the first show and reused for every later one.
class Alert : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
public:
    // Run once after the next close, then cleared.
    static inline std::function<void()> onClose;
    // On its first display the dialog centres on the pointer instead of the scene centre.
    static inline bool mouseBased = false;
    // The close button is hidden and the dialog closes by itself openDuration ms after a show.
    static inline bool autoClose = false;
    static inline bool draggable = true;
    static inline int openDuration = 5000;

    static constexpr auto LAYOUT = "media/AlertSymbol";
    static constexpr double FADE_SECONDS = 0.5;

    // Built-in titles and messages, selected by a number given to show(); index 2 is unassigned.
    static const QStringList &titleArray();
    static const QStringList &messageArray();

    explicit Alert(QQuickItem *parent = nullptr);
    ~Alert() override;

    // A new dialog made from its layout (null, with a log line, when the layout cannot be made).
    static Alert *create();
    // Shows title and text (each a text, or the number of a built-in entry) in the one dialog,
    // above everything on the stage, fading in. Returns the dialog.
    static Alert *show(const QVariant &title, const QVariant &text);
    static Alert *instance();
    // Whether the dialog is on the stage now.
    static bool isShowing();

    // The scene whose centre the dialog is first centred on (the room's scene; 1070 x 650).
    static void setSceneSize(const QSizeF &size);
    static QSizeF sceneSize();
    // The stage the dialog is shown on; Stage::current() while none is set.
    static void setStage(platform::Stage *stage);
    // The view the dialog is shown in, above its other children, in place of the stage (a room
    // that its host scales shows it in itself, at its scale); null: the stage.
    static void setLayer(QQuickItem *layer);
    static QQuickItem *layer() { return _layer; }

    // Removes the dialog and its overlay from the display, then runs onClose once.
    void close();
    // Places the dialog's top-left corner at (x - width / 2, y - height / 2).
    void centerOn(int x, int y);
    // Fades dialog and overlay out, then closes.
    void closeClickHandler();

    // The texts as shown, without markup.
    QString titlePlainText() const;
    QString bodyPlainText() const;

    // Where the scene's top-left corner lies in the window, in scene units (truncated), and its
    // negatives: recomputed whenever the overlay is fitted to the window.
    int sceneX() const { return _sceneX; }
    int sceneY() const { return _sceneY; }
    int sceneOriginX() const { return -_sceneX; }
    int sceneOriginY() const { return -_sceneY; }

    platform::TextField *titleField() const { return _titleField; }
    platform::TextField *textField() const { return _textField; }
    QQuickItem *dragArea() const { return _dragArea; }
    platform::MovieClip *closeButton() const { return _closeButton; }
    QQuickItem *overlay() const { return _overlay; }
    bool isDragging() const { return _dragging; }
    bool isClosing() const { return _closing; }

protected:
    void componentComplete() override;
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    static QString entryText(const QVariant &value, const QStringList &table, const char *what);
    void findParts();
    void setUpParts();
    void applyCloseMode();
    void stopCloseButtonAtLabels();
    void fitOverlay();
    void startDrag(const QPointF &pointInParent);
    void moveDrag(const QPointF &stagePosition);
    void stopDrag();
    void cancelAutoClose();

    static inline QPointer<Alert> _instance;
    static inline QPointer<platform::Stage> _stage;
    static inline QPointer<QQuickItem> _layer;
    static inline QSizeF _sceneSize {platform::Stage::DEFAULT_WIDTH,
                                     platform::Stage::DEFAULT_HEIGHT};

    QPointer<platform::TextField> _titleField;
    QPointer<platform::TextField> _textField;
    QPointer<QQuickItem> _dragArea;
    QPointer<platform::MovieClip> _closeButton;
    QPointer<QQuickItem> _overlay;

    bool _partsSetUp = false;
    bool _firstDisplayDone = false;
    bool _closing = false;
    int _sceneX = 0;
    int _sceneY = 0;

    QPointer<platform::Stage> _resizeStage;
    platform::Subscriptions _resizeListener;
    platform::Clock::TimerId _autoCloseTimer = 0;

    bool _dragging = false;
    QPointer<platform::Stage> _dragStage;
    platform::Subscriptions _dragListeners;
    QPointF _dragOffset;
};

} // namespace media
