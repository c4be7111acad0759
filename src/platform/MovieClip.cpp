#include "platform/MovieClip.h"
#include "platform/Clock.h"
#include "platform/FrameScript.h"
#include "platform/Frames.h"
#include "platform/Log.h"
#include "platform/MovieButton.h"
#include "platform/ObjectAccess.h"
#include "platform/ScriptWatchdog.h"
#include "platform/TextField.h"

#include <QQmlEngine>
#include <QSet>

#include <algorithm>

namespace platform {

// Drives every clip from the Clock's frame ticks, top-level clips first and each clip's nested
// clips after it, so that a parent's frame decides which of its clips are there to tick.
class MovieTicker
{
public:
    static MovieTicker &instance()
    {
        static MovieTicker ticker;
        return ticker;
    }

    void add(MovieClip *clip)
    {
        _clips.append(clip);
        Clock &clock = Clock::instance();
        if (_clock != &clock || !clock.isActive(_timer)) {
            _clock = &clock;
            _timer = clock.onFrame([this] { tick(); });
        }
    }

    void remove(MovieClip *clip)
    {
        _clips.removeOne(clip);
        if (_clips.isEmpty() && _clock == &Clock::instance() && _timer) {
            _clock->cancel(_timer);
            _timer = 0;
        }
    }

    quint64 serial() const { return _serial; }
    QSet<const QQuickItem *> taken;

private:
    void tick()
    {
        ++_serial;
        QList<QPointer<MovieClip>> roots;
        for (MovieClip *clip : std::as_const(_clips)) {
            if (clip->_started && !clip->_absent && !clip->_unloaded && clip->isTopLevel())
                roots.append(clip);
        }
        for (const auto &clip : std::as_const(roots)) {
            if (!clip)
                continue;
            // One watch for the movie's whole tick; its clips' scripts share it.
            ScriptWatchdog::Scope scope(qmlEngine(clip));
            clip->tick(_serial);
        }
    }

    QList<MovieClip *> _clips;
    Clock *_clock = nullptr;
    Clock::TimerId _timer = 0;
    quint64 _serial = 0;
};

MovieClip::MovieClip(QQuickItem *parent)
    : View(parent)
{
    MovieTicker::instance().add(this);
    // Clips made in C++ start once the current call is over; QML ones when they are complete.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!_started && isComponentComplete())
                start();
        },
        Qt::QueuedConnection);
}

MovieClip::~MovieClip()
{
    auto &ticker = MovieTicker::instance();
    ticker.remove(this);
    for (const TimelineChild &entry : std::as_const(_timeline)) {
        if (entry.item)
            ticker.taken.remove(entry.item);
    }
}

void MovieClip::componentComplete()
{
    View::componentComplete();
    start();
}

void MovieClip::start()
{
    if (_started)
        return;
    _started = true;
    const auto scripts = findChildren<FrameScript *>(Qt::FindDirectChildrenOnly);
    for (FrameScript *script : scripts)
        _scripts.append(script);
    // Labels may also be written as plain children of the clip.
    auto list = labelList();
    const auto labels = findChildren<FrameLabel *>(Qt::FindDirectChildrenOnly);
    for (FrameLabel *label : labels)
        appendLabel(&list, label);
    const auto children = childItems();
    for (QQuickItem *child : children) {
        _authored.append(child);
        auto *frames
            = qobject_cast<FramesAttached *>(qmlAttachedPropertiesObject<Frames>(child, false));
        if (frames) {
            _timeline.append({child, frames, false});
            connect(frames, &FramesAttached::changed, this, &MovieClip::updatePresence);
        }
    }
    _lastTick = MovieTicker::instance().serial();
    _currentFrame = std::clamp(_currentFrame, 1, _totalFrames);
    enterCurrentFrame();
}

void MovieClip::restart()
{
    _lastTick = MovieTicker::instance().serial();
    setPlaying(true);
    _currentFrame = 1;
    enterCurrentFrame();
}

bool MovieClip::isTopLevel() const
{
    const QQuickItem *top = this;
    for (QQuickItem *item = parentItem(); item; item = item->parentItem()) {
        if (qobject_cast<MovieClip *>(item))
            return false;
        top = item;
    }
    return !MovieTicker::instance().taken.contains(top);
}

void MovieClip::setTotalFrames(int frames)
{
    frames = std::max(1, frames);
    if (_totalFrames == frames)
        return;
    _totalFrames = frames;
    Q_EMIT totalFramesChanged();
    if (_started && _currentFrame > _totalFrames)
        goTo(_totalFrames, _playing);
}

QList<MovieClip::Label> MovieClip::frameLabels() const
{
    if (!_labelsSorted) {
        _sortedLabels.clear();
        for (const FrameLabel *label : _labels)
            _sortedLabels.append({label->name(), label->frame()});
        std::stable_sort(_sortedLabels.begin(), _sortedLabels.end(),
                         [](const Label &a, const Label &b) { return a.frame < b.frame; });
        _labelsSorted = true;
    }
    return _sortedLabels;
}

QStringList MovieClip::currentLabels() const
{
    QStringList names;
    const auto labels = frameLabels();
    for (const Label &label : labels)
        names << label.name;
    return names;
}

QString MovieClip::currentLabel() const
{
    QString result;
    const auto labels = frameLabels();
    for (const Label &label : labels) {
        if (label.frame > _currentFrame)
            break;
        result = label.name;
    }
    return result;
}

QString MovieClip::currentFrameLabel() const
{
    const auto labels = frameLabels();
    for (const Label &label : labels) {
        if (label.frame == _currentFrame)
            return label.name;
    }
    return {};
}

int MovieClip::frameOfLabel(const QString &name) const
{
    const auto labels = frameLabels();
    for (const Label &label : labels) {
        if (label.name == name)
            return label.frame;
    }
    return 0;
}

void MovieClip::addLabel(const QString &name, int frame)
{
    auto list = labelList();
    appendLabel(&list, new FrameLabel(name, frame, this));
}

QQmlListProperty<FrameLabel> MovieClip::labelList()
{
    return QQmlListProperty<FrameLabel>(this, nullptr, &MovieClip::appendLabel,
                                        &MovieClip::labelCount, &MovieClip::labelAt,
                                        &MovieClip::clearLabels);
}

void MovieClip::appendLabel(QQmlListProperty<FrameLabel> *list, FrameLabel *label)
{
    if (!list || !label)
        return;
    auto *clip = static_cast<MovieClip *>(list->object);
    if (clip->_labels.contains(label))
        return;
    if (!label->parent())
        label->setParent(clip);
    clip->_labels.append(label);
    connect(label, &FrameLabel::changed, clip, [clip] {
        clip->_labelsSorted = false;
        Q_EMIT clip->labelsChanged();
    });
    clip->_labelsSorted = false;
    Q_EMIT clip->labelsChanged();
}

qsizetype MovieClip::labelCount(QQmlListProperty<FrameLabel> *list)
{
    return static_cast<MovieClip *>(list->object)->_labels.size();
}

FrameLabel *MovieClip::labelAt(QQmlListProperty<FrameLabel> *list, qsizetype index)
{
    return static_cast<MovieClip *>(list->object)->_labels.value(index);
}

void MovieClip::clearLabels(QQmlListProperty<FrameLabel> *list)
{
    auto *clip = static_cast<MovieClip *>(list->object);
    clip->_labels.clear();
    clip->_labelsSorted = false;
    Q_EMIT clip->labelsChanged();
}

void MovieClip::setPlaying(bool playing)
{
    if (_playing == playing)
        return;
    _playing = playing;
    Q_EMIT playingChanged();
}

void MovieClip::play()
{
    setPlaying(true);
}

void MovieClip::stop()
{
    setPlaying(false);
}

void MovieClip::gotoAndPlay(int frame)
{
    goTo(frame, true);
}

void MovieClip::gotoAndStop(int frame)
{
    goTo(frame, false);
}

void MovieClip::gotoAndPlay(const QString &label)
{
    const int frame = frameOfLabel(label);
    if (frame <= 0) {
        logDebug(lcPlatform(), QStringLiteral("MovieClip"), QStringLiteral("gotoAndPlay"),
                 QStringLiteral("no frame label %1").arg(label));
        return;
    }
    goTo(frame, true);
}

void MovieClip::gotoAndStop(const QString &label)
{
    const int frame = frameOfLabel(label);
    if (frame <= 0) {
        logDebug(lcPlatform(), QStringLiteral("MovieClip"), QStringLiteral("gotoAndStop"),
                 QStringLiteral("no frame label %1").arg(label));
        return;
    }
    goTo(frame, false);
}

void MovieClip::nextFrame()
{
    goTo(std::min(_currentFrame + 1, _totalFrames), false);
}

void MovieClip::prevFrame()
{
    goTo(std::max(_currentFrame - 1, 1), false);
}

void MovieClip::stopAll()
{
    stop();
    const auto nested = findChildren<MovieClip *>();
    for (MovieClip *clip : nested)
        clip->stop();
}

void MovieClip::unloadAndStop()
{
    stopAll();
    _unloaded = true;
    const auto nested = findChildren<MovieClip *>();
    for (MovieClip *clip : nested)
        clip->_unloaded = true;
}

void MovieClip::abandon(const QString &reason)
{
    if (_abandoned)
        return;
    _abandoned = true;
    logDebug(lcPlatform(), QStringLiteral("MovieClip"), QStringLiteral("abandon"),
             objectName().isEmpty() ? reason : objectName() + QStringLiteral(": ") + reason);
    unloadAndStop();
    dispatchEvent(Event(QLatin1String(SCRIPT_TIMEOUT), true, false, {{"reason", reason}}));
}

template<typename Call>
void MovieClip::guarded(const QString &operation, Call &&call)
{
    const QPointer<MovieClip> self(this);
    ScriptWatchdog::Scope scope(qmlEngine(this));
    call();
    if (self && scope.interrupted())
        abandon(operation + QStringLiteral(": ") + scope.reason());
}

void MovieClip::goTo(int frame, bool play)
{
    if (!_started)
        start();
    setPlaying(play);
    frame = std::clamp(frame, 1, _totalFrames);
    if (frame == _currentFrame)
        return;
    _currentFrame = frame;
    if (_inScripts) {
        // The scripts of the frame being entered finish first; then this frame is entered.
        _pendingEnter = true;
        return;
    }
    enterCurrentFrame();
}

void MovieClip::enterCurrentFrame()
{
    guarded(QStringLiteral("frame %1").arg(_currentFrame), [this] { enterFrameScripts(); });
}

void MovieClip::enterFrameScripts()
{
    // Scripts that keep sending the playhead on are cut off rather than looping for ever.
    const QPointer<MovieClip> self(this);
    int hops = 0;
    do {
        _pendingEnter = false;
        Q_EMIT currentFrameChanged();
        if (!self)
            return;
        updatePresence();
        runScripts(_currentFrame);
        if (!self)
            return;
    } while (_pendingEnter && ++hops < 100);
    if (_pendingEnter) {
        _pendingEnter = false;
        logDebug(lcPlatform(), QStringLiteral("MovieClip"), QStringLiteral("enterFrame"),
                 QStringLiteral("frame scripts keep moving the playhead; stopped at frame %1")
                     .arg(_currentFrame));
    }
}

void MovieClip::runScripts(int frame)
{
    if (_scripts.isEmpty())
        return;
    const bool nested = _inScripts;
    _inScripts = true;
    const QPointer<MovieClip> self(this);
    const auto scripts = _scripts;
    for (const auto &script : scripts) {
        if (!self)
            return;
        if (_currentFrame != frame)
            break;
        if (!script)
            continue;
        const int at = script->label().isEmpty() ? script->frame() : frameOfLabel(script->label());
        if (at == frame)
            Q_EMIT script->entered();
    }
    _inScripts = nested;
}

void MovieClip::updatePresence()
{
    auto &ticker = MovieTicker::instance();
    for (TimelineChild &entry : _timeline) {
        QQuickItem *item = entry.item;
        if (!item)
            continue;
        const bool wanted = !entry.frames || entry.frames->includes(_currentFrame);
        if (!wanted && item->parentItem() == this) {
            entry.taken = true;
            ticker.taken.insert(item);
            if (auto *clip = qobject_cast<MovieClip *>(item))
                clip->_absent = true;
            item->setParentItem(nullptr);
            if (!item->parent())
                item->setParent(this);
        } else if (wanted && entry.taken && !item->parentItem()) {
            entry.taken = false;
            ticker.taken.remove(item);
            bringBack(item);
            if (auto *clip = qobject_cast<MovieClip *>(item)) {
                clip->_absent = false;
                clip->restart();
            }
        }
    }
}

// Puts a returning child back at its authored place among the clip's children.
void MovieClip::bringBack(QQuickItem *item)
{
    item->setParentItem(this);
    const qsizetype index = _authored.indexOf(item);
    for (qsizetype i = index + 1; i < _authored.size(); ++i) {
        QQuickItem *next = _authored.at(i);
        if (next && next->parentItem() == this) {
            item->stackBefore(next);
            return;
        }
    }
    // Children added at run time stay above the authored ones.
    const auto children = childItems();
    for (QQuickItem *child : children) {
        if (child != item && !_authored.contains(child)) {
            item->stackBefore(child);
            return;
        }
    }
}

void MovieClip::tick(quint64 serial)
{
    if (_lastTick == serial || _unloaded)
        return;
    _lastTick = serial;
    const QPointer<MovieClip> self(this);
    if (!_started) {
        start();
    } else if (_playing && _totalFrames > 1) {
        const int next = _currentFrame >= _totalFrames ? 1 : _currentFrame + 1;
        _currentFrame = next;
        enterCurrentFrame();
    }
    if (!self || _unloaded)
        return;
    guarded(QStringLiteral("enterFrame"), [this] {
        const QPointer<MovieClip> alive(this);
        Q_EMIT enterFrame();
        if (alive && hasEventListener(QLatin1String(ENTER_FRAME)))
            dispatchEvent(Event(QLatin1String(ENTER_FRAME)));
    });
    if (self && !_unloaded)
        tickChildren(this, serial);
}

void MovieClip::tickChildren(QQuickItem *item, quint64 serial)
{
    const auto children = item->childItems();
    if (children.isEmpty())
        return;
    // A child's frame may delete its siblings.
    QList<QPointer<QQuickItem>> guarded(children.cbegin(), children.cend());
    for (const auto &child : std::as_const(guarded)) {
        if (!child)
            continue;
        if (auto *clip = qobject_cast<MovieClip *>(child.data()))
            clip->tick(serial);
        else
            tickChildren(child, serial);
    }
}

QList<MovieButton *> MovieClip::buttons() const
{
    QList<MovieButton *> result;
    const auto children = childItems();
    for (QQuickItem *child : children) {
        if (auto *button = qobject_cast<MovieButton *>(child))
            result.append(button);
    }
    return result;
}

QList<TextField *> MovieClip::textFields() const
{
    QList<TextField *> result;
    const auto children = childItems();
    for (QQuickItem *child : children) {
        if (auto *field = qobject_cast<TextField *>(child))
            result.append(field);
    }
    return result;
}

QList<TextField *> MovieClip::inputFields() const
{
    QList<TextField *> result = textFields();
    result.removeIf([](const TextField *field) { return !field->isInput(); });
    return result;
}

QList<MovieClip *> MovieClip::clips() const
{
    QList<MovieClip *> result;
    const auto children = childItems();
    for (QQuickItem *child : children) {
        if (auto *clip = qobject_cast<MovieClip *>(child))
            result.append(clip);
    }
    return result;
}

QVariant MovieClip::readProperty(const QString &name) const
{
    return objectAccess::read(this, name);
}

bool MovieClip::writeProperty(const QString &name, const QVariant &value)
{
    return objectAccess::write(this, name, value);
}

bool MovieClip::hasOperation(const QString &name) const
{
    return objectAccess::hasOperation(this, name);
}

QVariant MovieClip::callOperation(const QString &name, const QVariantList &arguments, bool *ok)
{
    return objectAccess::call(this, name, arguments, ok);
}

} // namespace platform
