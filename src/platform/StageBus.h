#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace platform {

// The stage as content movies and layouts see it: `Stage.dispatch("bookLoaded", {...})` raises
// an event on the display surface, where the templates listen; the stage's size and frame rate.
class StageBus : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Stage)
    QML_SINGLETON
    Q_PROPERTY(qreal stageWidth READ stageWidth NOTIFY sizeChanged)
    Q_PROPERTY(qreal stageHeight READ stageHeight NOTIFY sizeChanged)
    Q_PROPERTY(double frameRate READ frameRate WRITE setFrameRate NOTIFY frameRateChanged)
    // The global sound volume (SoundVolume), 0 to 1.
    Q_PROPERTY(double soundVolume READ soundVolume WRITE setSoundVolume NOTIFY soundVolumeChanged)
public:
    explicit StageBus(QObject *parent = nullptr);

    Q_INVOKABLE void dispatch(const QString &type, const QVariantMap &payload = {});

    qreal stageWidth() const;
    qreal stageHeight() const;
    double frameRate() const;
    void setFrameRate(double framesPerSecond);
    double soundVolume() const;
    void setSoundVolume(double volume);

Q_SIGNALS:
    void sizeChanged();
    void frameRateChanged();
    void soundVolumeChanged();
};

} // namespace platform
