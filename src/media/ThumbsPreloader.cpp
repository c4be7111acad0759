#include "media/ThumbsPreloader.h"

#include "platform/Layouts.h"
#include "platform/TextField.h"

#include <cmath>

namespace media {

ThumbsPreloader::ThumbsPreloader(QQuickItem *parent)
    : View(parent)
{ }

ThumbsPreloader *ThumbsPreloader::create(QQuickItem *parent)
{
    return platform::Layouts::create<ThumbsPreloader>(QLatin1String(LAYOUT), parent);
}

void ThumbsPreloader::setStageCorrection(const QPointF &correction)
{
    _stageCorrection = correction;
}

QPointF ThumbsPreloader::stageCorrection()
{
    return _stageCorrection;
}

void ThumbsPreloader::componentComplete()
{
    View::componentComplete();
    _loadingWhat = find<platform::TextField>(QStringLiteral("loadingWhat"));
    _bar = find(QStringLiteral("bar"));
    _track = find(QStringLiteral("track"));
    _perc = find<platform::TextField>(QStringLiteral("perc"));
    // The bar is authored at full length; progress shows as a share of it.
    if (_bar)
        _barFullWidth = _authoredBarWidth = _bar->width();
    if (_perc)
        _percBox = QRectF(_perc->position(), _perc->size());
    setPosition(position() - _stageCorrection);
    _barScale = START_SCALE;
    _percText.clear();
    showBar();
    if (_perc)
        _perc->setHtmlText(QString());
}

void ThumbsPreloader::setProgress(double value, const QString &text)
{
    setProgressValue(value);
    setProgressText(text);
}

void ThumbsPreloader::setProgressValue(double value)
{
    _barScale = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    showBar();
    Q_EMIT progressChanged();
}

void ThumbsPreloader::setProgressText(const QString &text)
{
    _percText = text.isEmpty() ? QStringLiteral("%1%").arg(std::lround(_barScale * 100)) : text;
    if (_perc)
        _perc->setText(_percText);
    makeRoomForTheText();
    Q_EMIT progressChanged();
}

// The text keeps its authored right edge and widens to the left to fit; a long count
// ("2 / 20000") shortens the bar and its track rather than covering them or losing digits.
void ThumbsPreloader::makeRoomForTheText()
{
    if (!_perc || !_bar)
        return;
    static constexpr qreal GAP = 10;
    static constexpr qreal GUTTERS = 4;
    const qreal width = std::max(_percBox.width(), std::ceil(_perc->textWidth()) + GUTTERS);
    _perc->setX(_percBox.right() - width);
    _perc->setWidth(width);
    const qreal room = _perc->x() - GAP - _bar->x();
    const qreal fullWidth = std::max<qreal>(0, std::min(_authoredBarWidth, room));
    if (fullWidth == _barFullWidth)
        return;
    _barFullWidth = fullWidth;
    if (_track)
        _track->setWidth(fullWidth);
    showBar();
}

void ThumbsPreloader::setCaption(const QString &loadingWhat)
{
    if (_loadingWhat)
        _loadingWhat->setText(loadingWhat);
}

QString ThumbsPreloader::caption() const
{
    return _loadingWhat ? _loadingWhat->text() : QString();
}

void ThumbsPreloader::showBar()
{
    if (_bar)
        _bar->setWidth(_barFullWidth * _barScale);
}

} // namespace media
