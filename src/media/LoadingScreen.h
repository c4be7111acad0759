#pragma once

#include "media/ThumbsPreloader.h"
#include "platform/ContentLoader.h"
#include "platform/MovieClip.h"

#include <QPointer>
#include <QSizeF>

namespace media {
// The course's own loading screen, from the intro settings of the course definition.
struct LoadingScreenConfig
{
    QString text1;
    QString text2;
    QString image1;
    QString image2;

    // At least one of the four is given.
    bool isConfigured() const
    {
        return !text1.isEmpty() || !text2.isEmpty() || !image1.isEmpty() || !image2.isEmpty();
    }
};

// Covers the room while something long loads: the course's configured screen (frame "screen":
// up to two HTML texts and two pictures) or the plain one (frame "preloader"), with a
// ThumbsPreloader captioned with what is loading. The caller adds it to the room, drives
// preloader() and removes it when done.
class LoadingScreen : public platform::MovieClip
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr auto LAYOUT = "media/LoadingScreen";
    static constexpr auto SCREEN_FRAME = "screen";
    static constexpr auto PRELOADER_FRAME = "preloader";
    // Pictures are fitted into a square box of this side.
    static constexpr int IMAGE_BOX = 150;

    explicit LoadingScreen(QQuickItem *parent = nullptr);
    ~LoadingScreen() override;

    // A loading screen from its layout, set up for loadingWhat and config; null (with a log
    // line) when the layout cannot be made.
    static LoadingScreen *create(const QString &loadingWhat,
                                 const LoadingScreenConfig &config = {});

    void setUp(const QString &loadingWhat, const LoadingScreenConfig &config);

    ThumbsPreloader *preloader() const { return _preloader; }
    // The loader of picture 1 or 2; null when that picture is not configured.
    platform::ContentLoader *imageLoader(int number) const;

    // A picture's size fitted into the box: the longer side becomes IMAGE_BOX, the other
    // follows in proportion, rounded down.
    static QSizeF fitIntoBox(const QSizeF &size);

Q_SIGNALS:
    // Picture 1 or 2 has been loaded and fitted.
    void imageReady(int number);

private:
    void showText(const QString &name, const QString &html);
    void loadImage(int number, const QString &name, const QString &path);

    QPointer<ThumbsPreloader> _preloader;
    QPointer<platform::ContentLoader> _loaders[2];
};

} // namespace media
