#include "media/Narrator.h"
#include "media/Log.h"
#include "media/VideoPlayer.h"

#include "BuildSettings.h"
#include "course/XMLData.h"
#include "course/values.h"
#include "platform/Event.h"
#include "platform/Layouts.h"
#include "platform/Log.h"
#include "platform/Tween.h"

#include <cmath>
#include <cstring>

using platform::Clock;
using platform::Tween;

namespace media {

namespace {

void note(const char *operation, const QString &detail = {})
{
    platform::logDebug(lcMedia(), QStringLiteral("Narrator"), QString::fromLatin1(operation),
                       detail);
}

// A bookmark or position: the attribute when the element has it, else the older form's
// descendant `narrator_<name>`. Missing or empty reads 0; not a number reads NaN.
double mark(pugi::xml_node element, const char *name)
{
    if (const pugi::xml_attribute attribute = element.attribute(name))
        return course::values::toReal(attribute.value());
    const std::string older = std::string("narrator_") + name;
    return course::values::toReal(
        course::values::textUtf8(course::values::findDescendant(element, older.c_str())));
}

constexpr double FADE_OUT_SECONDS = 1;
constexpr double FADE_IN_SECONDS = 1;
constexpr double FADE_IN_DELAY_SECONDS = 0.1;
constexpr double HIDE_SECONDS = 0.3;
constexpr qint64 SHOW_DELAY_MS = 100;

} // namespace

Narrator::Narrator(QQuickItem *parent)
    : View(parent)
{
    // Neither the view nor its player takes the pointer: what lies below stays usable.
    setIgnoresPointer(true);
    setChildrenIgnorePointer(true);
}

Narrator::~Narrator()
{
    cancelDelayedResume();
    if (s_self == this)
        s_self = nullptr;
}

Narrator *Narrator::create(QQuickItem *parent)
{
    auto *narrator = platform::Layouts::create<Narrator>(QLatin1String(LAYOUT), parent);
    if (!narrator)
        note("create", QStringLiteral("the layout cannot be made"));
    return narrator;
}

void Narrator::componentComplete()
{
    View::componentComplete();
    _videoPlayer = child<VideoPlayer>(QStringLiteral("videoPlayer"));
    if (_videoPlayer) {
        _videoPlayer->setNarrator(true);
        _videoPlayer->addEventListener(QString::fromLatin1(VideoPlayer::FAILED),
                                       [this](platform::Event &) { onMediaFailed(); });
    } else
        note("Narrator", QStringLiteral("the layout has no videoPlayer"));
}

void Narrator::onAddedToStage()
{
    if (s_self && s_self != this) {
        qCWarning(lcMedia) << SINGLETON_ERROR;
        note("addedToStage", QString::fromLatin1(SINGLETON_ERROR));
        return;
    }
    s_self = this;
}

void Narrator::onRemovedFromStage()
{
    pause();
    if (s_self == this)
        s_self = nullptr;
}

std::shared_ptr<const course::XMLData> Narrator::xmlData() const
{
    return _host.xmlData ? _host.xmlData() : nullptr;
}

QString Narrator::serverAddress(const QString &key)
{
    if (key == QLatin1String("zel"))
        return QString::fromLatin1(build::STREAMING_SERVICE);
    if (key == QLatin1String("localfms"))
        return QString::fromLatin1(LOCAL_SERVER);
    return {};
}

void Narrator::setup(pugi::xml_node element)
{
    // A second narrator on the display was refused: it stays silent.
    if (s_self && s_self != this)
        return;
    if (!_videoPlayer)
        return;
    _element = element;
    _held = false;
    readMarks();
    const auto data = xmlData();
    const QString serverKey = data ? data->video().getServer() : QString();
    const QString streamName = data ? data->video().getName() : QString();

    QString path;
    if (element) {
        path = std::strcmp(element.name(), "Narrator") == 0
            ? course::values::text(element)
            : course::values::text(course::values::findDescendant(element, "narrator_flv"));
    }
    if (data && !data->settings().fadeNarrator())
        _fade = false;
    // Nothing queued for an earlier stretch may run on this one.
    _videoPlayer->clearPendingCommands();

    QString address;
    QString name;
    if (!path.isEmpty()) {
        address = path;
    } else {
        address = serverAddress(serverKey);
        name = streamName;
    }
    note("setup",
         element ? (address.isEmpty() ? QStringLiteral("no media") : address + name)
                 : QStringLiteral("none"));
    if (address.isEmpty())
        _videoPlayer->close();
    _videoPlayer->playVideo(address, name);
    _videoPlayer->pause();

    cancelDelayedResume();
    if (isVisible()) {
        if (_fade) {
            Tween::to(this, FADE_OUT_SECONDS, {{QStringLiteral("opacity"), 0.0}},
                      QEasingCurve::Linear, 0, [this] { resume(); });
        } else {
            Tween::kill(this);
            setOpacity(0);
            resume();
        }
    } else {
        resume();
    }
}

void Narrator::readMarks()
{
    _start = mark(_element, "start");
    _stop = mark(_element, "stop");
    _syncs.clear();
    for (const pugi::xml_attribute attribute : _element.attributes()) {
        if (std::strncmp(attribute.name(), "sync", 4) == 0)
            _syncs.append(
                {QString::fromUtf8(attribute.name()), course::values::toReal(attribute.value())});
    }
}

void Narrator::resume()
{
    // Media that failed has no stretch to play: the presenter stays out of sight.
    if (!_element || !_videoPlayer || _videoPlayer->failed())
        return;
    _held = false;
    readMarks();
    // Without a stop bookmark the element has no narration: the player stays paused.
    if (_stop == 0 || std::isnan(_stop))
        return;
    const double x = mark(_element, "x");
    const double y = mark(_element, "y");
    if (!std::isnan(x))
        setX(x);
    if (!std::isnan(y))
        setY(y);

    if (!_listening) {
        _progressListener = _videoPlayer->addEventListener(
            QString::fromLatin1(VideoPlayer::PLAY_PROGRESS),
            [this](platform::Event &event) { onVideoPlayProgress(event); });
        _listening = true;
    }
    const auto data = xmlData();
    const bool streaming = _videoPlayer->isStreaming();
    _videoPlayer->seek(_start);
    _videoPlayer->setSize(streaming && data ? data->video().getWidth() : NaN,
                          streaming && data ? data->video().getHeight() : NaN);
    if (_suspended) {
        pause();
        return;
    }

    // Audio: the seek has started the sound, and the view stays hidden.
    if (_videoPlayer->videoURL().isEmpty())
        return;
    if (opacity() < 1)
        fadeIn();
    else
        _videoPlayer->resume();
}

void Narrator::fadeIn()
{
    cancelDelayedResume();
    if (_fade) {
        setVisible(true);
        Tween::to(this, FADE_IN_SECONDS, {{QStringLiteral("opacity"), 1.0}}, QEasingCurve::Linear,
                  FADE_IN_DELAY_SECONDS, [this] {
                      if (_videoPlayer)
                          _videoPlayer->resume();
                  });
        return;
    }
    _delayedResume = Clock::instance().singleShot(SHOW_DELAY_MS, this, [this] {
        _delayedResume = 0;
        setOpacity(1);
        setVisible(true);
        if (_videoPlayer)
            _videoPlayer->resume();
    });
}

void Narrator::onVideoPlayProgress(platform::Event &)
{
    if (!_videoPlayer)
        return;
    const double position = _videoPlayer->currentTime();
    for (qsizetype i = 0; i < _syncs.size(); ++i) {
        if (_syncs.at(i).second <= position) {
            const QString label = _syncs.takeAt(i).first;
            note("sync", label);
            if (_host.sync)
                _host.sync(label);
            break;
        }
    }
    if (position >= _stop) {
        _videoPlayer->pause();
        stopListening();
    }
}

void Narrator::onMediaFailed()
{
    note("failed",
         (_videoPlayer->isStreaming() ? _videoPlayer->videoName() : _videoPlayer->videoURL())
             + QStringLiteral(": the presenter is hidden"));
    stopListening();
    Tween::kill(this);
    cancelDelayedResume();
    setOpacity(0);
    setVisible(false);
}

void Narrator::stopListening()
{
    if (_listening && _videoPlayer)
        _videoPlayer->removeEventListener(_progressListener);
    _listening = false;
}

void Narrator::cancelDelayedResume()
{
    if (_delayedResume)
        Clock::instance().cancel(_delayedResume);
    _delayedResume = 0;
}

void Narrator::pause()
{
    // A fade still running must not resume the player when it would have ended.
    Tween::kill(this);
    cancelDelayedResume();
    if (_videoPlayer && !_videoPlayer->isStopped())
        _videoPlayer->pause();
}

void Narrator::setSuspended(bool suspended)
{
    _suspended = suspended;
    if (suspended)
        pause();
}

void Narrator::stopAndHide()
{
    if (_videoPlayer)
        _videoPlayer->close();
    cancelDelayedResume();
    if (!isVisible())
        return;
    if (_fade) {
        Tween::to(this, HIDE_SECONDS, {{QStringLiteral("opacity"), 0.0}}, QEasingCurve::Linear, 0,
                  [this] { setVisible(false); });
    } else {
        Tween::kill(this);
        setOpacity(0);
        setVisible(false);
    }
}

void Narrator::pauseNarration()
{
    if (!hasStretch() || _held)
        return;
    _held = true;
    note("pauseNarration", QString::number(mediaPosition(), 'f', 2));
    pause();
}

void Narrator::continueNarration()
{
    if (!_held)
        return;
    _held = false;
    note("continueNarration", QString::number(mediaPosition(), 'f', 2));
    if (!hasStretch())
        return;
    // A presenter paused while it faded in fades in the rest of the way first.
    if (!_videoPlayer->videoURL().isEmpty() && opacity() < 1)
        fadeIn();
    else
        _videoPlayer->resume();
}

bool Narrator::hasStretch() const
{
    return _listening && _element && _videoPlayer && !_videoPlayer->failed();
}

bool Narrator::isVoiceOnly() const
{
    return _videoPlayer && _videoPlayer->videoURL().isEmpty()
        && !_videoPlayer->soundURL().isEmpty();
}

QString Narrator::mediaPath() const
{
    if (!_videoPlayer || _videoPlayer->isStreaming())
        return {};
    return _videoPlayer->videoURL().isEmpty() ? _videoPlayer->soundURL() : _videoPlayer->videoURL();
}

bool Narrator::isPlaying() const
{
    return _listening && _videoPlayer && _videoPlayer->isPlaying();
}

double Narrator::mediaPosition() const
{
    return _videoPlayer ? _videoPlayer->currentTime() : 0;
}

QString Narrator::elementId() const
{
    for (pugi::xml_node node = _element; node; node = node.parent()) {
        if (std::strcmp(node.name(), "screen") == 0)
            return course::values::text(node.child("screen_id"));
    }
    return _element ? QString::fromUtf8(_element.name()) : QString();
}

} // namespace media
