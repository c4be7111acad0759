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
public:
    explicit StageBus(QObject *parent = nullptr);

    Q_INVOKABLE void dispatch(const QString &type, const QVariantMap &payload = {});

    qreal stageWidth() const;
    qreal stageHeight() const;
    double frameRate() const;
    void setFrameRate(double framesPerSecond);

Q_SIGNALS:
    void sizeChanged();
    void frameRateChanged();
};

} // namespace platform
