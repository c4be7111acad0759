#pragma once

#include "platform/ContentLoader.h"
#include "platform/Stage.h"
#include "platform/View.h"

#include <QPointer>
#include <QSizeF>

namespace media {

// The room's background layer: each screen's picture, scaled to cover the scene, faded in.
// imageShown() tells the navigator the screen may go on, also when the picture failed.
class BackgroundImages : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr auto LAYOUT = "media/BackgroundImages";
    static constexpr auto IMAGE_LOADED = "IMAGE_LOADED";
    static constexpr double FADE_SECONDS = 0.5;
    // The scene the picture covers (the room's default scene).
    static constexpr int SCENE_WIDTH = platform::Stage::DEFAULT_WIDTH;
    static constexpr int SCENE_HEIGHT = platform::Stage::DEFAULT_HEIGHT;

    explicit BackgroundImages(QQuickItem *parent = nullptr);
    ~BackgroundImages() override;

    static BackgroundImages *create(QQuickItem *parent = nullptr);

    // Loads a picture by its path relative to the course folder.
    void loadImage(const QString &path);
    // Hides and unloads the picture.
    void hide();

    platform::ContentLoader *loader() const { return _loader; }

    // The cover fit of a picture of this size: its shown size (whole pixels) and position.
    static QRectF coverRect(const QSizeF &pictureSize);

Q_SIGNALS:
    // The picture has faded in, or out after a failed load.
    void imageShown();

protected:
    void onRemovedFromStage() override;

private:
    void loaded();
    void failed();

    QPointer<platform::ContentLoader> _loader;
};

} // namespace media
