#pragma once

#include "platform/Bitmap.h"
#include "platform/ButtonClip.h"
#include "platform/Clock.h"
#include "platform/TextField.h"

#include <QEasingCurve>
#include <QHash>
#include <QImage>
#include <QPointer>

namespace widgets {

// A panel that shows only a thin strip (minHeight) and unrolls to its full height (its `bg`)
// while the pointer rests on it; its message fades in once it has opened and out before it
// closes. It reveals itself through its visible window (View::scrollRect). Its parts: `icon`,
// `dots` (a clip with two labels: closed, open), `bg`, and the message text (the first static
// text child of more than 30 characters, or else the last child if it is a static text). The
// strip is the edge with the icon: the panel unrolls downwards from a strip at its bottom
// ("down") or, when the icon stands above the text, upwards from a strip at its top ("up").
// A click toggles snapshot mode, where pictures of the panel stand in for its parts.
class DropDownPanel : public platform::ButtonClip
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal minHeight MEMBER minHeight)
    Q_PROPERTY(double animationSpeed MEMBER animationSpeed)
    Q_PROPERTY(int activationDelay MEMBER activationDelay)
public:
    static constexpr auto DOWN = "down";
    static constexpr auto UP = "up";
    static constexpr qreal DEFAULT_MIN_HEIGHT = 22;
    static constexpr double DEFAULT_ANIMATION_SPEED = 0.7;
    static constexpr double DEFAULT_ACTIVATION_DELAY = 0.2;
    static inline const QEasingCurve DEFAULT_SHOW_EASE {QEasingCurve::OutBounce};
    static inline const QEasingCurve DEFAULT_HIDE_EASE {QEasingCurve::InBounce};
    static inline const QEasingCurve DEFAULT_EXPAND_EASE {QEasingCurve::OutQuart};
    static inline const QEasingCurve DEFAULT_COLLAPSE_EASE {QEasingCurve::InOutQuart};
    static constexpr auto DEFAULT_DIRECTION = DOWN;

    // The transitions of the state table.
    static constexpr auto SHOW = "show";
    static constexpr auto HIDE = "hide";
    static constexpr auto EXPAND = "expand";
    static constexpr auto COLLAPSE = "collapse";

    // A target window with its easing; duration and delay are parts of animationSpeed.
    struct ScrollRectState
    {
        QRectF rectangle;
        QEasingCurve easing;
        double duration = 1;
        double delay = 0;
    };

    explicit DropDownPanel(QQuickItem *parent = nullptr);
    ~DropDownPanel() override;

    qreal minHeight = DEFAULT_MIN_HEIGHT;
    double animationSpeed = DEFAULT_ANIMATION_SPEED;
    int activationDelay = int(DEFAULT_ACTIVATION_DELAY * 1000);
    QEasingCurve showEase = DEFAULT_SHOW_EASE;
    QEasingCurve hideEase = DEFAULT_HIDE_EASE;
    QEasingCurve expandEase = DEFAULT_EXPAND_EASE;
    QEasingCurve collapseEase = DEFAULT_COLLAPSE_EASE;

    QString direction() const { return _direction; }
    qreal minY() const { return _minY; }
    platform::TextField *text() const { return _text; }
    // How strongly the message shows now: its picture's alpha in snapshot mode, else its own.
    qreal textAlpha() const;
    QQuickItem *icon() const;
    platform::MovieClip *dots() const;
    QQuickItem *bg() const;
    // direction -> transition -> target window and easing.
    const QHash<QString, QHash<QString, ScrollRectState>> &scrollRectStates() const
    {
        return _scrollRectStates;
    }

    // With now = true a transition takes no time. Authored movies may call them too (a panel
    // that starts closed calls collapse(true) on its first frame).
    Q_INVOKABLE void show(bool now = false);
    Q_INVOKABLE void hide(bool now = false);
    Q_INVOKABLE void expand(bool now = false);
    Q_INVOKABLE void collapse(bool now = false);
    Q_INVOKABLE void showText(bool now = false);
    Q_INVOKABLE void hideText(bool now = false);

    Q_INVOKABLE void rollOverHandler();
    Q_INVOKABLE void rollOutHandler();

    // How long the pictures of snapshot mode may take (milliseconds on the clock).
    static constexpr int SNAPSHOT_TIMEOUT_MS = 300;

    void toggleSnapshot();
    void activateSnapshot();
    void deactivateSnapshot();
    // Draws the panel without its text, and the text alone; `done` runs when both are drawn.
    void takeSnapshot(std::function<void()> done = {});
    bool isSnapshotActive() const { return _snapshotActive; }
    QImage snapshot() const { return _snapshot; }
    QImage fadeSnapshot() const { return _fadeSnapshot; }
    platform::Bitmap *snapshotHolder() const { return _snapshotHolder; }
    platform::Bitmap *fadeHolder() const { return _fadeHolder; }
    QList<QQuickItem *> rawChildren() const;

    // Pointer event kinds (MouseEvent types) the panel answers; with any, it shows the hand
    // cursor and its parts ignore the pointer.
    void addInteraction(const QStringList &kinds);
    void removeInteraction(const QStringList &kinds);
    // Whether a delayed action (opening, closing, a text fade) is pending.
    bool hasPendingAction() const;

protected:
    void componentComplete() override;
    void onRemovedFromStage() override;

private:
    void construct();
    void buildStates();
    void animateTo(const QString &transition, bool now);
    void schedule(int ms, std::function<void()> action);
    void cancelDelayed();
    void fadeText(qreal alpha, double seconds);
    // Carries the message's last fade on from where view stands, in the time that is left.
    void resumeTextFade(QQuickItem *view);
    QQuickItem *fadingView() const;
    void showPictures();
    // Back to the real parts before the pictures have come.
    void abandonSnapshot();
    void releasePictures();

    QString _direction = QLatin1String(DEFAULT_DIRECTION);
    qreal _minY = 0;
    QPointer<platform::TextField> _text;
    QHash<QString, QHash<QString, ScrollRectState>> _scrollRectStates;
    platform::Clock::TimerId _delayID = 0;

    QHash<QString, platform::EventTarget::ListenerId> _interactions;

    qreal _textTarget = 1; // the alpha the message's last fade goes to
    double _textFadeSeconds = 0;
    qreal _snapshotTextAlpha = 1; // the message's alpha when its pictures were asked for
    quint64 _snapshotGeneration = 0;
    platform::Clock::TimerId _snapshotTimeout = 0;
    bool _snapshotActive = false;
    bool _snapshotPending = false;
    QImage _snapshot;
    QImage _fadeSnapshot;
    QPointer<platform::Bitmap> _snapshotHolder;
    QPointer<platform::Bitmap> _fadeHolder;
    QList<QPointer<QQuickItem>> _rawChildren;
};

} // namespace widgets
