#pragma once

#include "platform/TextField.h"
#include "platform/View.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>

namespace media {

// A caption, a bar whose horizontal scale shows progress (0..1) and a percentage or count.
// Made from the layout "media/ThumbsPreloader"; the loading screen holds one as "preloader".
class ThumbsPreloader : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress WRITE setProgressValue NOTIFY progressChanged)
    Q_PROPERTY(QString progressText READ progressText WRITE setProgressText NOTIFY progressChanged)
public:
    static constexpr auto LAYOUT = "media/ThumbsPreloader";
    static constexpr double START_SCALE = 0.01;

    explicit ThumbsPreloader(QQuickItem *parent = nullptr);

    static ThumbsPreloader *create(QQuickItem *parent = nullptr);

    // The menu's shift between its scene and the stage; a preloader made while it is set is
    // moved by minus it, so that it lines up with the menu. (0, 0) when no menu runs.
    static void setStageCorrection(const QPointF &correction);
    static QPointF stageCorrection();

    // Sets progress, then the text (empty: the percentage).
    void setProgress(double value, const QString &text = {});

    double progress() const { return _barScale; }
    // The bar's horizontal scale; values outside 0..1 are held to it.
    void setProgressValue(double value);
    // The text shown; an empty one is replaced by the rounded percentage of the bar ("46%").
    QString progressText() const { return _percText; }
    void setProgressText(const QString &text);

    void setCaption(const QString &loadingWhat);
    QString caption() const;

    double barScale() const { return _barScale; }
    QString percentText() const { return _percText; }

Q_SIGNALS:
    void progressChanged();

protected:
    void componentComplete() override;

private:
    void showBar();
    void makeRoomForTheText();

    static inline QPointF _stageCorrection;

    QPointer<platform::TextField> _loadingWhat;
    QPointer<QQuickItem> _bar;
    QPointer<QQuickItem> _track;
    QPointer<platform::TextField> _perc;
    qreal _barFullWidth = 0;
    qreal _authoredBarWidth = 0;
    QRectF _percBox; // as authored
    double _barScale = START_SCALE;
    QString _percText;
};

} // namespace media
