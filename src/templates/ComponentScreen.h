#pragma once

#include "course/ScreenInfo.h"
#include "platform/EventTarget.h"
#include "room/Screen.h"

#include <QPointer>

#include <functional>

namespace media {
class SecureLoader;
}
namespace platform {
class MovieClip;
class Stage;
} // namespace platform

namespace templates {

// What the templates that host a component of the course share (the block galleries, the
// book, the sortable list): the component is a content movie of the course folder, fetched
// with the room's byte-fetching loader and added as the template's child; the template calls
// its operations by name and listens for its events on the display surface. A component that
// fails to load, or is given up later (a script of it ran too long), leaves the screen with the
// main screen's title and body and without a forward button.
class ComponentScreen : public room::Screen
{
    Q_OBJECT
public:
    ~ComponentScreen() override;

    // The component, once loaded; null before, after a failure and after removal.
    platform::MovieClip *component() const;
    // The file the template loads ("Book.swf", ...).
    QString componentFile() const { return _file; }
    // What became of the component: "loading", "loaded", "ready" (its data handed over),
    // "failed" or "removed".
    QString componentState() const { return _state; }
    // The main screen's record (the book and the sortable list show its title and body).
    const course::ScreenInfo &screenInfo() const { return _screenInfo; }

    // How long a component has to say that it is ready for its data ("bookLoaded",
    // "listLoaded") before the template logs that it never did.
    static constexpr int READY_TIMEOUT_MS = 5000;

protected:
    ComponentScreen(const QString &className, const QString &file, QQuickItem *parent);

    // The component has loaded and is the template's child by now.
    virtual void componentLoaded(platform::MovieClip *component) = 0;
    // The component failed to load (or was given up): what the template logs, if anything.
    virtual void componentFailed(const QString &message);
    // Adds what the template reports in the drive mode's state.
    virtual void describeComponent(QVariantMap &description) const { Q_UNUSED(description) }
    // The template left the display, after the listeners were dropped.
    virtual void componentRemoved() { }

    // Starts loading the component from the course folder.
    void loadComponent();
    // Listens on the display surface for the component's event, until removal.
    void listenOnStage(const QString &type, std::function<void(platform::Event &)> listener);
    void stopListening();
    // Waits for the component to raise `type` (once); a log line when it has not after
    // READY_TIMEOUT_MS.
    void expectReady(const QString &type);
    void markReady();
    // The navigator's title and body show the main screen's record, at its places.
    void showTitleAndContent();
    // Calls an operation of the component by name; a log line when it has none or it fails.
    QVariant callComponent(const QString &operation, const QVariantList &arguments = {});
    // The course folder path ("" for a course the room sits in).
    QString coursePath() const;
    bool insideTessel() const;
    void note(const QString &operation, const QString &detail) const;
    // Unloads the component and its loader (the book's and the list's removal).
    void unloadComponent();

    void onSetData() override;
    void onDescribe(QVariantMap &description) const final;
    void onRemoved() final;

    QString _className;

private:
    void loaded();
    void failed(const QString &message);

    QString _file;
    QString _state;
    course::ScreenInfo _screenInfo;
    QPointer<media::SecureLoader> _componentLoader;
    QPointer<platform::Stage> _listenStage;
    QList<platform::EventTarget::ListenerId> _listeners;
    quint64 _readyTimer = 0;
};

} // namespace templates
