#pragma once

#include "platform/FrameLabel.h"
#include "platform/View.h"

#include <QPointer>
#include <QQmlListProperty>

namespace platform {

class FrameScript;
class FramesAttached;
class MovieButton;
class TextField;

// A timeline of frames (from 1) with labels, frame scripts and children that are present on a
// range of frames. The playhead starts on frame 1 and plays. On every frame tick of the Clock a
// playing clip advances one frame (the last frame wraps to 1); then children whose Frames range
// excludes the frame leave the clip and those it includes come back; then the frame's scripts
// run; then `enterFrame` is emitted (and dispatched, when anybody listens). Clips nested in a
// clip tick on their own, after their parent, while they are present; a nested clip that comes
// back starts again from frame 1, as a new instance of it would.
class MovieClip : public View
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int totalFrames READ totalFrames WRITE setTotalFrames NOTIFY totalFramesChanged)
    Q_PROPERTY(int currentFrame READ currentFrame NOTIFY currentFrameChanged)
    Q_PROPERTY(QString currentLabel READ currentLabel NOTIFY currentFrameChanged)
    Q_PROPERTY(QString currentFrameLabel READ currentFrameLabel NOTIFY currentFrameChanged)
    Q_PROPERTY(QStringList currentLabels READ currentLabels NOTIFY labelsChanged)
    Q_PROPERTY(QQmlListProperty<platform::FrameLabel> labels READ labelList NOTIFY labelsChanged)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)
public:
    static constexpr auto ENTER_FRAME = "enterFrame";
    // Bubbles from a clip whose script ran longer than the watchdog allows (ScriptWatchdog);
    // its payload "reason" says which. The clip is stopped for good; its host gives it up.
    static constexpr auto SCRIPT_TIMEOUT = "scriptTimeout";

    struct Label
    {
        QString name;
        int frame = 1;
    };

    explicit MovieClip(QQuickItem *parent = nullptr);
    ~MovieClip() override;

    int totalFrames() const { return _totalFrames; }
    void setTotalFrames(int frames);
    int currentFrame() const { return _currentFrame; }
    // The label of the current frame or else of the nearest labelled frame before it.
    QString currentLabel() const;
    // The label of the current frame itself; empty when it has none.
    QString currentFrameLabel() const;
    // Label names in frame order.
    QStringList currentLabels() const;
    QList<Label> frameLabels() const;
    // The frame of a label; 0 when there is no such label.
    int frameOfLabel(const QString &name) const;
    void addLabel(const QString &name, int frame);
    bool isPlaying() const { return _playing; }

    Q_INVOKABLE void play();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void gotoAndPlay(int frame);
    Q_INVOKABLE void gotoAndPlay(const QString &label);
    Q_INVOKABLE void gotoAndStop(int frame);
    Q_INVOKABLE void gotoAndStop(const QString &label);
    Q_INVOKABLE void nextFrame();
    Q_INVOKABLE void prevFrame();
    // Stops this clip and every clip inside it (present or not).
    void stopAll();
    // Stops everything and takes the clip and its clips off the frame ticks for good: the
    // movie is being unloaded (it is deleted later, once no script of it runs any more).
    void unloadAndStop();
    // Stops the clip for good with a log line and dispatches SCRIPT_TIMEOUT (once): a script
    // of it ran too long.
    void abandon(const QString &reason);
    bool isAbandoned() const { return _abandoned; }

    // Present direct children.
    QList<QQuickItem *> presentChildren() const { return childItems(); }
    QQuickItem *childByName(const QString &name) const { return childItem(name); }
    QList<MovieButton *> buttons() const;
    QList<TextField *> textFields() const;
    QList<TextField *> inputFields() const;
    QList<MovieClip *> clips() const;

    // Properties and operations of the movie by name (its `property` and `function`s).
    QVariant readProperty(const QString &name) const;
    bool writeProperty(const QString &name, const QVariant &value);
    bool hasOperation(const QString &name) const;
    QVariant callOperation(const QString &name, const QVariantList &arguments = {},
                           bool *ok = nullptr);

    // One frame tick for this clip and the clips inside it (the ticker calls it).
    void tick(quint64 serial);

Q_SIGNALS:
    void enterFrame();
    void currentFrameChanged();
    void totalFramesChanged();
    void labelsChanged();
    void playingChanged();

protected:
    void componentComplete() override;

private:
    friend class MovieTicker;

    struct TimelineChild
    {
        QPointer<QQuickItem> item;
        QPointer<FramesAttached> frames;
        bool taken = false;
    };

    QQmlListProperty<FrameLabel> labelList();
    static void appendLabel(QQmlListProperty<FrameLabel> *list, FrameLabel *label);
    static qsizetype labelCount(QQmlListProperty<FrameLabel> *list);
    static FrameLabel *labelAt(QQmlListProperty<FrameLabel> *list, qsizetype index);
    static void clearLabels(QQmlListProperty<FrameLabel> *list);

    void start();
    void restart();
    void goTo(int frame, bool play);
    void enterCurrentFrame();
    void enterFrameScripts();
    void updatePresence();
    void bringBack(QQuickItem *item);
    void runScripts(int frame);
    void setPlaying(bool playing);
    void tickChildren(QQuickItem *item, quint64 serial);
    // Runs the clip's scripts (frame scripts, enterFrame handlers) under the watchdog.
    template<typename Call>
    void guarded(const QString &operation, Call &&call);
    bool isTopLevel() const;

    int _totalFrames = 1;
    int _currentFrame = 1;
    bool _playing = true;
    bool _started = false;
    bool _inScripts = false;
    bool _pendingEnter = false;
    bool _absent = false; // taken out of its parent clip's frame
    bool _unloaded = false;
    bool _abandoned = false;
    quint64 _lastTick = 0;
    QList<FrameLabel *> _labels;
    mutable QList<Label> _sortedLabels;
    mutable bool _labelsSorted = false;
    QList<QPointer<FrameScript>> _scripts;
    QList<TimelineChild> _timeline;
    QList<QPointer<QQuickItem>> _authored; // children in authored order, for stacking
};

} // namespace platform
