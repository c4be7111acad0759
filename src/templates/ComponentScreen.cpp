/*
 * Loads a named movie into a hidden loader, shows it once the subclass has set it up, and carries
 * calls to the movie and stage events back. A state string guards the steps: loading, loaded, then
 * ready, with failed and removed as the ways out. Subclass hooks run on load, failure and removal.
 * Those last two, like destruction, cancel the ready timer and drop the stage listeners.
 */
#include "templates/ComponentScreen.h"
#include "templates/Log.h"

#include "media/SecureLoader.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MovieClip.h"
#include "platform/Stage.h"
#include "room/ContentWrapper.h"
#include "room/RoomContext.h"
#include "room/ScreenNavigator.h"

namespace templates {

ComponentScreen::ComponentScreen(const QString &className, const QString &file, QQuickItem *parent)
    : Screen(parent)
    , _className(className)
    , _file(file)
{
    // Stays hidden until the subclass shows it, as BookScreen does at the end of its onInit.
    setVisible(false);
}

ComponentScreen::~ComponentScreen()
{
    platform::Clock::instance().cancel(_readyTimer);
    stopListening();
}

platform::MovieClip *ComponentScreen::component() const
{
    return _componentLoader && _state != u"failed" ? _componentLoader->movie() : nullptr;
}

void ComponentScreen::onSetData()
{
    _screenInfo = course::ScreenInfo(data());
}

QString ComponentScreen::coursePath() const
{
    const room::RoomContext *context = room();
    return context ? context->absoluteCoursePath() : QString();
}

bool ComponentScreen::insideTessel() const
{
    const room::RoomContext *context = room();
    return context && context->insideTessel();
}

void ComponentScreen::note(const QString &operation, const QString &detail) const
{
    platform::logDebug(lcTemplates(), _className, operation, detail);
}

void ComponentScreen::loadComponent()
{
    // The loader object is kept after a failure or an unload, so a second call does not try again.
    if (_componentLoader)
        return;
    _state = QStringLiteral("loading");
    _componentLoader = new media::SecureLoader(this);
    _componentLoader->setObjectName(QStringLiteral("component"));
    // Not shown until the template has set it up and added it.
    _componentLoader->setVisible(false);
    // Connected before load() so that neither outcome can be missed, however soon it arrives.
    connect(_componentLoader, &platform::ContentLoader::completed, this, &ComponentScreen::loaded);
    connect(_componentLoader, &platform::ContentLoader::failed, this, &ComponentScreen::failed);
    _componentLoader->load(_file);
}

void ComponentScreen::loaded()
{
    platform::MovieClip *movie = _componentLoader ? _componentLoader->movie() : nullptr;
    // Loading can complete with something other than a movie; that takes the same path as a failed
    // load.
    if (!movie) {
        failed(QStringLiteral("%1 is no content movie").arg(_file));
        return;
    }
    _state = QStringLiteral("loaded");
    componentLoaded(movie);
    // componentLoaded() may call into the movie and end in failed(), which hides the loader.
    // Without this second look it would be shown again.
    if (_componentLoader && _state != u"failed")
        _componentLoader->setVisible(true);
}

void ComponentScreen::failed(const QString &message)
{
    // The first failure counts: later ones, and those arriving after removal, do not reach the
    // subclass hook.
    if (_state == u"failed" || _state == u"removed")
        return;
    // Set before the unload, so that component() already returns null and a failure raised
    // meanwhile is ignored.
    _state = QStringLiteral("failed");
    platform::Clock::instance().cancel(_readyTimer);
    _readyTimer = 0;
    stopListening();
    if (_componentLoader) {
        _componentLoader->setVisible(false);
        _componentLoader->unload();
    }
    componentFailed(message);
}

void ComponentScreen::componentFailed(const QString &message)
{
    note(QStringLiteral("load"), message);
}

void ComponentScreen::listenOnStage(const QString &type,
                                    std::function<void(platform::Event &)> listener)
{
    platform::Stage *surface = stage();
    if (!surface)
        surface = platform::Stage::current();
    // With no stage at all the listener is dropped without a log line.
    if (!surface)
        return;
    // The stored ids belong to one stage. Moving to another removes every earlier listener first,
    // so those have to be added again by the caller.
    if (_listenStage && _listenStage != surface)
        stopListening();
    _listenStage = surface;
    _listeners << surface->addEventListener(type, std::move(listener), this);
}

void ComponentScreen::stopListening()
{
    // The stage may be gone already; the pointer is then null and the ids are just forgotten.
    if (_listenStage) {
        for (const platform::EventTarget::ListenerId id : std::as_const(_listeners))
            _listenStage->removeEventListener(id);
    }
    _listeners.clear();
    _listenStage = nullptr;
}

void ComponentScreen::expectReady(const QString &type)
{
    // One timer serves the whole screen, so a new wait replaces the one before it.
    platform::Clock::instance().cancel(_readyTimer);
    _readyTimer = platform::Clock::instance().singleShot(READY_TIMEOUT_MS, this, [this, type] {
        _readyTimer = 0;
        // A component that became ready, failed or was removed in the meantime logs nothing. The
        // wait of 5000 ms appears in the message as 5 s.
        if (_state == u"loaded")
            note(QStringLiteral("init"),
                 QStringLiteral("%1 has not raised \"%2\" after %3 s: it shows no data")
                     .arg(_file, type)
                     .arg(READY_TIMEOUT_MS / 1000));
    });
}

void ComponentScreen::markReady()
{
    platform::Clock::instance().cancel(_readyTimer);
    _readyTimer = 0;
    // Moves on from "loaded" alone, so a late event cannot bring a failed or removed component
    // back to "ready".
    if (_state == u"loaded")
        _state = QStringLiteral("ready");
}

void ComponentScreen::showTitleAndContent()
{
    room::ScreenNavigator *navigator = sn();
    if (!navigator)
        return;
    const course::ScreenInfo &info = _screenInfo;
    if (room::ContentWrapper *title = navigator->titleField()) {
        title->setHtmlText(info.title());
        title->setPosition(QPointF(info.titleX(), info.titleY()));
        title->setWidth(info.titleWidth());
        title->setHeight(info.titleHeight());
        title->setVisible(true);
    }
    if (room::ContentWrapper *body = navigator->contentField()) {
        body->setHtmlText(info.content());
        body->setPosition(QPointF(info.contentX(), info.contentY()));
        body->setWidth(info.contentWidth());
        body->setHeight(info.contentHeight());
        body->setVisible(true);
    }
}

QVariant ComponentScreen::callComponent(const QString &operation, const QVariantList &arguments)
{
    platform::MovieClip *movie = component();
    if (!movie)
        return {};
    // Callers get an invalid QVariant here, as they do without a movie. BookScreen turns that into
    // an empty page list or a current page of -1.
    if (!movie->hasOperation(operation)) {
        note(operation, QStringLiteral("%1 has no operation %2").arg(_file, operation));
        return {};
    }
    bool ok = false;
    const QVariant result = movie->callOperation(operation, arguments, &ok);
    if (!ok)
        note(operation, QStringLiteral("%1: %2 did not complete").arg(_file, operation));
    return result;
}

void ComponentScreen::unloadComponent()
{
    if (_componentLoader)
        _componentLoader->unload();
}

void ComponentScreen::onDescribe(QVariantMap &description) const
{
    description.insert(QStringLiteral("component"), _file);
    // The state is empty until loadComponent() runs, and is reported as "waiting".
    description.insert(QStringLiteral("componentState"),
                       _state.isEmpty() ? QStringLiteral("waiting") : _state);
    describeComponent(description);
}

void ComponentScreen::onRemoved()
{
    platform::Clock::instance().cancel(_readyTimer);
    _readyTimer = 0;
    stopListening();
    // Runs while the loader is still in place, so the subclass can make a last call to the movie.
    // Stage events raised by that call find no listener of this screen.
    componentRemoved();
    _state = QStringLiteral("removed");
}

} // namespace templates
