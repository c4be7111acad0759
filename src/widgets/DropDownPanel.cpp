#include "widgets/DropDownPanel.h"
#include "widgets/Log.h"

#include "platform/Bitmap.h"
#include "platform/Log.h"
#include "platform/MouseEvent.h"
#include "platform/TextField.h"
#include "platform/Tween.h"

#include <cmath>

namespace widgets {

using platform::Clock;
using platform::MouseEvent;
using platform::Tween;

namespace {
constexpr int MESSAGE_MIN_LENGTH = 30;

bool isStaticText(const QQuickItem *item)
{
    const auto *field = qobject_cast<const platform::TextField *>(item);
    return field && !field->isInput();
}
} // namespace

DropDownPanel::DropDownPanel(QQuickItem *parent)
    : ButtonClip(parent)
{ }

DropDownPanel::~DropDownPanel()
{
    cancelDelayed();
    if (_snapshotTimeout)
        Clock::instance().cancel(_snapshotTimeout);
}

QQuickItem *DropDownPanel::icon() const
{
    return childItem(QStringLiteral("icon"));
}

platform::MovieClip *DropDownPanel::dots() const
{
    return child<platform::MovieClip>(QStringLiteral("dots"));
}

QQuickItem *DropDownPanel::bg() const
{
    return childItem(QStringLiteral("bg"));
}

void DropDownPanel::componentComplete()
{
    ButtonClip::componentComplete();
    construct();
}

void DropDownPanel::construct()
{
    stop();
    if (auto *clip = dots())
        clip->stop();

    // A panel laid out without a size takes the box of its parts.
    const QRectF content = childrenRect();
    if (width() <= 0)
        setWidth(content.right());
    if (height() <= 0)
        setHeight(content.bottom());
    const QQuickItem *background = bg();
    if (!background)
        platform::logDebug(lcWidgets(), QStringLiteral("DropDownPanel"),
                           QStringLiteral("DropDownPanel"), QStringLiteral("the panel has no bg"));
    _minY = (background ? background->height() : height()) - minHeight;
    setScrollRect(QRectF(0, 0, width(), height()));

    const auto children = childItems();
    for (QQuickItem *child : children) {
        if (isStaticText(child)
            && static_cast<platform::TextField *>(child)->text().size() > MESSAGE_MIN_LENGTH) {
            _text = static_cast<platform::TextField *>(child);
            break;
        }
    }
    if (!_text && !children.isEmpty() && isStaticText(children.last()))
        _text = static_cast<platform::TextField *>(children.last());

    const QQuickItem *pictogram = icon();
    _direction = pictogram && _text && pictogram->y() < _text->y() ? QLatin1String(UP)
                                                                   : QLatin1String(DOWN);
    buildStates();
    addInteraction({QLatin1String(MouseEvent::ROLL_OVER), QLatin1String(MouseEvent::ROLL_OUT),
                    QLatin1String(MouseEvent::CLICK)});
}

// x is always 0 and the width the panel's at construction; H is the background's height and m
// the strip's.
void DropDownPanel::buildStates()
{
    const qreal w = width();
    const qreal h = _minY + minHeight;
    const qreal m = minHeight;
    _scrollRectStates[QLatin1String(DOWN)] = {
        {QLatin1String(SHOW), {QRectF(0, h - m, w, m), showEase, 3}},
        {QLatin1String(HIDE), {QRectF(0, h, w, 0), hideEase, 3}},
        {QLatin1String(EXPAND), {QRectF(0, 0, w, h), expandEase, 1}},
        {QLatin1String(COLLAPSE), {QRectF(0, h - m, w, m), collapseEase, 1, 0.5}},
    };
    _scrollRectStates[QLatin1String(UP)] = {
        {QLatin1String(SHOW), {QRectF(0, m - h, w, h), showEase, 3}},
        {QLatin1String(HIDE), {QRectF(0, -h, w, h), hideEase, 3}},
        {QLatin1String(EXPAND), {QRectF(0, 0, w, h), expandEase, 1}},
        {QLatin1String(COLLAPSE), {QRectF(0, m - h, w, h), collapseEase, 1, 0.5}},
    };
}

void DropDownPanel::animateTo(const QString &transition, bool now)
{
    const ScrollRectState state = _scrollRectStates.value(_direction).value(transition);
    const double seconds = now ? 0 : state.duration * animationSpeed;
    const double delay = now ? 0 : state.delay * animationSpeed;
    if (seconds <= 0 && delay <= 0) {
        Tween::kill(this);
        setScrollRect(state.rectangle);
        return;
    }
    Tween::to(this, seconds, {{QStringLiteral("scrollRect"), state.rectangle}}, state.easing,
              delay);
}

void DropDownPanel::show(bool now)
{
    animateTo(QLatin1String(SHOW), now);
}

void DropDownPanel::hide(bool now)
{
    hideText(now);
    animateTo(QLatin1String(HIDE), now);
}

void DropDownPanel::expand(bool now)
{
    cancelDelayed();
    if (now)
        showText(true);
    else
        schedule(int(animationSpeed * 1000 * 0.45), [this] { showText(); });
    animateTo(QLatin1String(EXPAND), now);
}

void DropDownPanel::collapse(bool now)
{
    cancelDelayed();
    if (now)
        hideText(true);
    else
        schedule(int(animationSpeed * 1000 * 0.4), [this] { hideText(); });
    animateTo(QLatin1String(COLLAPSE), now);
}

void DropDownPanel::showText(bool now)
{
    fadeText(1, now ? 0 : animationSpeed * 0.75);
}

void DropDownPanel::hideText(bool now)
{
    fadeText(0, now ? 0 : animationSpeed * 0.6);
}

// In snapshot mode the text's picture fades; otherwise the text itself.
QQuickItem *DropDownPanel::fadingView() const
{
    if (_snapshotActive && _fadeHolder)
        return _fadeHolder;
    return _text;
}

qreal DropDownPanel::textAlpha() const
{
    const QQuickItem *view = fadingView();
    return view ? view->opacity() : 0;
}

void DropDownPanel::fadeText(qreal alpha, double seconds)
{
    _textTarget = alpha;
    _textFadeSeconds = seconds;
    // While the pictures are being drawn the message holds still; they carry the fade on.
    if (_snapshotPending)
        return;
    QQuickItem *view = fadingView();
    if (!view)
        return;
    if (seconds <= 0) {
        Tween::kill(view);
        view->setOpacity(alpha);
        return;
    }
    Tween::to(view, seconds, {{QStringLiteral("opacity"), alpha}});
}

void DropDownPanel::resumeTextFade(QQuickItem *view)
{
    if (!view)
        return;
    const qreal distance = std::abs(_textTarget - view->opacity());
    if (distance < 0.001 || _textFadeSeconds <= 0) {
        Tween::kill(view);
        view->setOpacity(_textTarget);
        return;
    }
    Tween::to(view, _textFadeSeconds * distance, {{QStringLiteral("opacity"), _textTarget}});
}

void DropDownPanel::rollOverHandler()
{
    cancelDelayed();
    schedule(activationDelay, [this] { expand(); });
    if (auto *clip = dots()) {
        const auto labels = clip->frameLabels();
        if (labels.size() > 1)
            clip->gotoAndStop(labels.at(1).frame);
    }
}

void DropDownPanel::rollOutHandler()
{
    cancelDelayed();
    schedule(activationDelay, [this] { collapse(); });
    if (auto *clip = dots()) {
        const auto labels = clip->frameLabels();
        if (!labels.isEmpty())
            clip->gotoAndStop(labels.at(0).frame);
    }
}

void DropDownPanel::schedule(int ms, std::function<void()> action)
{
    _delayID = Clock::instance().singleShot(ms, this, [this, action = std::move(action)] {
        _delayID = 0;
        action();
    });
}

void DropDownPanel::cancelDelayed()
{
    if (_delayID)
        Clock::instance().cancel(_delayID);
    _delayID = 0;
}

bool DropDownPanel::hasPendingAction() const
{
    return _delayID && Clock::instance().isActive(_delayID);
}

void DropDownPanel::addInteraction(const QStringList &kinds)
{
    for (const QString &kind : kinds) {
        if (_interactions.contains(kind))
            continue;
        platform::EventTarget::Listener handler;
        if (kind == QLatin1String(MouseEvent::ROLL_OVER))
            handler = [this](platform::Event &) {
                rollOverHandler();
            };
        else if (kind == QLatin1String(MouseEvent::ROLL_OUT))
            handler = [this](platform::Event &) {
                rollOutHandler();
            };
        else if (kind == QLatin1String(MouseEvent::CLICK))
            handler = [this](platform::Event &) {
                toggleSnapshot();
            };
        else
            continue;
        _interactions.insert(kind, addEventListener(kind, std::move(handler), this));
    }
    if (_interactions.isEmpty())
        return;
    setHandCursor(true);
    setChildrenIgnorePointer(true);
}

void DropDownPanel::removeInteraction(const QStringList &kinds)
{
    for (const QString &kind : kinds) {
        if (_interactions.contains(kind))
            removeEventListener(_interactions.take(kind));
    }
    if (!_interactions.isEmpty())
        return;
    setHandCursor(false);
    setChildrenIgnorePointer(false);
}

void DropDownPanel::toggleSnapshot()
{
    if (_snapshotActive || _snapshotPending)
        deactivateSnapshot();
    else
        activateSnapshot();
}

void DropDownPanel::activateSnapshot()
{
    if (_snapshotActive || _snapshotPending)
        return;
    _snapshotPending = true;
    takeSnapshot([this] {
        Clock::instance().cancel(_snapshotTimeout);
        _snapshotTimeout = 0;
        if (!_snapshotPending)
            return;
        _snapshotPending = false;
        showPictures();
    });
    // The pictures come with a frame the window draws; one that does not come in time is given
    // up, and the panel goes on with its real parts.
    if (_snapshotPending) {
        _snapshotTimeout = Clock::instance().singleShot(SNAPSHOT_TIMEOUT_MS, this, [this] {
            _snapshotTimeout = 0;
            platform::logDebug(lcWidgets(), QStringLiteral("DropDownPanel"),
                               QStringLiteral("activateSnapshot"),
                               QStringLiteral("the pictures did not come; the parts stay"));
            abandonSnapshot();
        });
    }
}

void DropDownPanel::abandonSnapshot()
{
    Clock::instance().cancel(_snapshotTimeout);
    _snapshotTimeout = 0;
    _snapshotPending = false;
    // Pictures still on their way find nothing to do.
    ++_snapshotGeneration;
    if (_text) {
        _text->setVisible(true);
        _text->setOpacity(_snapshotTextAlpha);
        resumeTextFade(_text);
    }
}

void DropDownPanel::takeSnapshot(std::function<void()> done)
{
    releasePictures();
    const QPointer<DropDownPanel> self(this);
    // The message holds still while it is drawn, and its fade goes on afterwards.
    if (_text)
        Tween::kill(_text);
    const qreal textAlpha = _text ? _text->opacity() : 1;
    _snapshotTextAlpha = textAlpha;
    const quint64 generation = ++_snapshotGeneration;
    if (_text)
        _text->setVisible(false);
    View::snapshot([self, textAlpha, done, generation](const QImage &panel) {
        if (!self || self->_snapshotGeneration != generation)
            return;
        self->_snapshot = panel;
        if (!self->_text) {
            if (done)
                done();
            return;
        }
        self->_text->setVisible(true);
        // The text alone at full strength; its picture takes over the text's fade.
        self->_text->setOpacity(1);
        self->_text->snapshot([self, textAlpha, done, generation](const QImage &text) {
            if (!self || self->_snapshotGeneration != generation)
                return;
            if (self->_text) {
                self->_text->setOpacity(textAlpha);
                if (!self->_snapshotPending)
                    self->resumeTextFade(self->_text);
            }
            self->_fadeSnapshot = text;
            if (done)
                done();
        });
    });
}

void DropDownPanel::showPictures()
{
    _rawChildren.clear();
    const auto children = childItems();
    for (QQuickItem *child : children) {
        _rawChildren.append(child);
        child->setParentItem(nullptr);
    }
    _snapshotHolder = new platform::Bitmap(_snapshot, this);
    if (_text) {
        _fadeHolder = new platform::Bitmap(_fadeSnapshot, this);
        _fadeHolder->setPosition(_text->position());
        _fadeHolder->setOpacity(_text->opacity());
        Tween::kill(_text);
    }
    _snapshotActive = true;
    resumeTextFade(_fadeHolder);
}

void DropDownPanel::deactivateSnapshot()
{
    if (_snapshotPending) {
        abandonSnapshot();
        return;
    }
    if (!_snapshotActive)
        return;
    _snapshotActive = false;
    const qreal alpha = _fadeHolder ? _fadeHolder->opacity() : (_text ? _text->opacity() : 1);
    for (platform::Bitmap *holder : {_snapshotHolder.data(), _fadeHolder.data()}) {
        if (holder) {
            Tween::kill(holder);
            delete holder;
        }
    }
    for (const QPointer<QQuickItem> &child : std::as_const(_rawChildren)) {
        if (child)
            addChild(child);
    }
    _rawChildren.clear();
    if (_text) {
        _text->setOpacity(alpha);
        resumeTextFade(_text);
    }
}

QList<QQuickItem *> DropDownPanel::rawChildren() const
{
    QList<QQuickItem *> items;
    for (const QPointer<QQuickItem> &child : _rawChildren) {
        if (child)
            items.append(child);
    }
    return items;
}

void DropDownPanel::releasePictures()
{
    _snapshot = QImage();
    _fadeSnapshot = QImage();
}

// Off the window the pictures go; the real parts come back for the next showing.
void DropDownPanel::onRemovedFromStage()
{
    ButtonClip::onRemovedFromStage();
    deactivateSnapshot();
    releasePictures();
}

} // namespace widgets
