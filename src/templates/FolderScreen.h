#pragma once

#include "room/Screen.h"

#include <QMetaObject>
#include <QPointer>

namespace media {
class SecureLoader;
}
namespace platform {
class MovieClip;
}

namespace room {
class ScreenNavigator;
}

namespace templates {

// Template 3: a folder opens (the layout's content movie `folderAnimation`), and when it
// reaches its label "mainpage" the screen's title, text and pictures are revealed, tilted by
// -3 degrees as if lying on the open folder. The room's forward button is there from the
// start. Each label met on the way is raised as an event of that name on the animation.
//
// A course may bring its own animation: a main screen whose `Flash` names a content movie
// plays that movie in place of the layout's (it raises the same events; without a
// "mainpage" label the text is never revealed).
class FolderScreen : public room::Screen
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr qreal TILT = -3;

    explicit FolderScreen(QQuickItem *parent = nullptr);
    ~FolderScreen() override;

    // The animation shown: the course's, once loaded, or the layout's.
    platform::MovieClip *folderAnimation() const;
    bool revealed() const { return _revealed; }

protected:
    void componentComplete() override;
    void onInit() override;
    void onDescribe(QVariantMap &description) const override;
    void onRemoved() override;

private:
    void start(platform::MovieClip *animation);
    void enterFrameHandler();
    void mainpageHandler();
    void stopListening();
    void tilt(qreal degrees);

    QPointer<room::ScreenNavigator> _navigator;
    QPointer<platform::MovieClip> _layoutAnimation;
    QPointer<platform::MovieClip> _animation;
    QPointer<media::SecureLoader> _courseAnimation;
    QMetaObject::Connection _frameConnection;
    quint64 _mainpageListener = 0;
    bool _revealed = false;
};

} // namespace templates
