#include "media/SeekBar.h"
#include "media/Log.h"
#include "media/VideoPlayer.h"

#include "platform/Log.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"
#include "platform/TextField.h"

#include <cmath>

namespace media {

using platform::Event;
using platform::MouseEvent;
using platform::Stage;

SeekBar::SeekBar(QQuickItem *parent)
    : View(parent)
{ }

SeekBar::~SeekBar()
{
    platform::Clock::instance().cancel(_frames);
    endDrag();
}

void SeekBar::componentComplete()
{
    View::componentComplete();
    _track = find<platform::View>(QStringLiteral("track"));
    _fill = find<platform::View>(QStringLiteral("fill"));
    _thumb = find<platform::View>(QStringLiteral("thumb"));
    _elapsed = find<platform::TextField>(QStringLiteral("elapsed"));
    _total = find<platform::TextField>(QStringLiteral("total"));
    setVisible(false);
    setHandCursor(true);
    addEventListener(QLatin1String(MouseEvent::MOUSE_DOWN), [this](Event &event) {
        pressAt(static_cast<MouseEvent &>(event).stagePosition());
    });
}

void SeekBar::setPlayer(VideoPlayer *player)
{
    _player = player;
    if (!_frames)
        _frames = platform::Clock::instance().onFrame(this, [this] { update(); });
    update();
}

VideoPlayer *SeekBar::player() const
{
    return _player;
}

double SeekBar::position() const
{
    return _player ? std::max(0.0, _player->currentTime()) : 0;
}

double SeekBar::duration() const
{
    if (!_player || !_player->videoInfo())
        return 0;
    const double length = _player->videoInfo()->duration;
    return std::isfinite(length) && length > 0 ? length : 0;
}

QString SeekBar::timeText(double seconds)
{
    const qint64 whole = std::isfinite(seconds) && seconds > 0 ? qint64(seconds) : 0;
    const qint64 hours = whole / 3600;
    const QString minutesAndSeconds
        = QStringLiteral("%1:%2")
              .arg(hours ? (whole / 60) % 60 : whole / 60, hours ? 2 : 1, 10, QLatin1Char('0'))
              .arg(whole % 60, 2, 10, QLatin1Char('0'));
    return hours ? QStringLiteral("%1:%2").arg(hours).arg(minutesAndSeconds) : minutesAndSeconds;
}

QString SeekBar::elapsedText() const
{
    return _elapsed ? _elapsed->text() : QString();
}

QString SeekBar::totalText() const
{
    return _total ? _total->text() : QString();
}

void SeekBar::update()
{
    const double length = duration();
    const bool shown = _player && !_player->videoURL().isEmpty() && !_player->failed()
        && !_player->isStreaming() && length > 0;
    setVisible(shown);
    if (!shown)
        return;
    // Under the picture, as wide as it.
    setPosition(QPointF(_player->x(), _player->y() + _player->videoHeight() + GAP));
    const qreal width = std::max(1.0, _player->videoWidth());
    setWidth(width);
    const double played = std::clamp(position() / length, 0.0, 1.0);
    if (_elapsed)
        _elapsed->setText(timeText(position()));
    if (_total) {
        _total->setText(timeText(length));
        _total->setX(width - _total->width());
    }
    if (_track) {
        const qreal left = _elapsed ? _elapsed->x() + _elapsed->width() + 6 : 0;
        const qreal right = _total ? _total->x() - 6 : width;
        _track->setX(left);
        _track->setWidth(std::max<qreal>(1, right - left));
        if (_fill) {
            _fill->setX(left);
            _fill->setWidth(std::max<qreal>(0, _track->width() * played));
            _fill->setVisible(played > 0);
        }
        if (_thumb)
            _thumb->setX(left + _track->width() * played - _thumb->width() / 2);
    }
}

void SeekBar::seekTo(double fraction)
{
    const double length = duration();
    if (!_player || length <= 0)
        return;
    const double seconds = std::clamp(fraction, 0.0, 1.0) * length;
    platform::logDebug(lcMedia(), QStringLiteral("SeekBar"), QStringLiteral("seek"),
                       QString::number(seconds, 'f', 2));
    _player->seek(seconds);
    update();
}

void SeekBar::pressAt(const QPointF &stagePosition)
{
    Stage *stage = this->stage();
    if (!_track || !stage)
        return;
    const auto seekUnder = [this, stage](const QPointF &at) {
        const QPointF local = _track->mapFromItem(stage, at);
        seekTo(local.x() / _track->width());
    };
    seekUnder(stagePosition);
    endDrag();
    _dragStage = stage;
    _dragListeners << stage->addEventListener(
        QLatin1String(Stage::POINTER_MOVE),
        [seekUnder](Event &event) { seekUnder(static_cast<MouseEvent &>(event).stagePosition()); },
        this);
    _dragListeners << stage->addEventListener(
        QLatin1String(Stage::POINTER_UP), [this](Event &) { endDrag(); }, this);
}

void SeekBar::endDrag()
{
    if (_dragStage) {
        for (const quint64 id : std::as_const(_dragListeners))
            _dragStage->removeEventListener(id);
    }
    _dragListeners.clear();
    _dragStage = nullptr;
}

} // namespace media
