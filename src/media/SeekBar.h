#pragma once

#include "platform/Clock.h"
#include "platform/View.h"

#include <QPointer>

namespace platform {
class Stage;
class TextField;
} // namespace platform

namespace media {

class VideoPlayer;

// The screen video's seek bar: how far the video has played, its elapsed and total time, and a
// track that seeks where it is pressed or dragged to. It stands under the player, as wide as
// the picture, once the video's length is known. Built from its layout: `track`, `fill`
// (scaled to the share played), `thumb`, and the texts `elapsed` and `total`.
class SeekBar : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
public:
    // Below the picture.
    static constexpr qreal GAP = 8;

    explicit SeekBar(QQuickItem *parent = nullptr);
    ~SeekBar() override;

    void setPlayer(VideoPlayer *player);
    VideoPlayer *player() const;
    // Seconds played and the video's length (0 while unknown).
    double position() const;
    double duration() const;
    // "m:ss" (or "h:mm:ss").
    static QString timeText(double seconds);
    QString elapsedText() const;
    QString totalText() const;
    // Seeks to that share of the video (0..1).
    void seekTo(double fraction);
    // Follows the player now (it does on every frame while it has one).
    void update();

protected:
    void componentComplete() override;

private:
    void pressAt(const QPointF &stagePosition);
    void endDrag();

    QPointer<VideoPlayer> _player;
    QPointer<platform::View> _track;
    QPointer<platform::View> _fill;
    QPointer<platform::View> _thumb;
    QPointer<platform::TextField> _elapsed;
    QPointer<platform::TextField> _total;
    QPointer<platform::Stage> _dragStage;
    QList<quint64> _dragListeners;
    platform::Clock::TimerId _frames = 0;
};

} // namespace media
