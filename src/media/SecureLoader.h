#pragma once

#include "platform/ContentLoader.h"

namespace media {

// The room's standard loader: fetches a course file's bytes, then makes the content from them in
// the player's own engine, so that the room can reach into a content movie wherever the course is
// served from. A picture whose file name ends in "jpg" (any case) is smoothed, so that scaled
// photographs are filtered; other pictures are drawn as they are.
//
// Fetch progress and fetch failures (`fetchFailed`) are the loader's own, for its owner to
// handle; `initialized`, `completed` and `contentFailed` (bytes that make no content) concern the
// content. Leaving the window unloads and stops the content, except on iOS for a content movie
// (a name ending in "swf"), which stays loaded so that LoaderManager can hand it out again.
class SecureLoader : public platform::ContentLoader
{
    Q_OBJECT
    Q_PROPERTY(QString desc READ desc WRITE setDesc NOTIFY descChanged)
public:
    explicit SecureLoader(QQuickItem *parent = nullptr);

    // A free label for callers (the screen presentation writes screen index + "#" + image index).
    QString desc() const { return _desc; }
    void setDesc(const QString &desc);

    // Whether a file name asks for smoothing, or keeps its content loaded on iOS.
    static bool isSmoothed(const QString &fileName);
    static bool staysLoadedOnIOS(const QString &fileName);

Q_SIGNALS:
    void descChanged();
    void fetchFailed(const QString &message);
    void contentFailed(const QString &message);

protected:
    void onRemovedFromStage() override;

private:
    QString _desc;
};

} // namespace media
