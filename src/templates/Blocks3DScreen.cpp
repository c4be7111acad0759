/*
 * Runs a gallery component and turns its "open" and "close" events into moves of the screen
 * navigator. onInit() locks the forward button, starts the load and builds the asset list, which
 * componentLoaded() hands to the gallery before it listens for events. Each valid opening shows
 * one sub-screen and is recorded in _indexes; when that holds as many numbers as there are assets,
 * forward is unlocked.
 */
#include "templates/Blocks3DScreen.h"
#include "templates/ComponentData.h"

#include "platform/MovieClip.h"
#include "platform/Stage.h"
#include "room/ContentWrapper.h"
#include "room/ScreenNavigator.h"

namespace templates {

Blocks3DScreen::Blocks3DScreen(QQuickItem *parent)
    : Blocks3DScreen(QStringLiteral("Blocks3DScreen"), QStringLiteral("Blocks3D.swf"), false,
                     parent)
{ }

// The second version goes without the resize handling, the course path in setData and the
// centring, and it logs an extra line when loading fails.
Blocks3DScreen::Blocks3DScreen(const QString &className, const QString &file, bool secondVersion,
                               QQuickItem *parent)
    : ComponentScreen(className, file, parent)
    , _secondVersion(secondVersion)
{ }

Blocks3DScreen::~Blocks3DScreen()
{
    if (_resizeStage && _resizeListener)
        _resizeStage->removeEventListener(_resizeListener);
}

void Blocks3DScreen::onInit()
{
    if (!_secondVersion) {
        if (platform::Stage *surface = stage()) {
            _resizeStage = surface;
            _resizeListener = surface->addEventListener(
                QLatin1String(platform::Stage::RESIZE),
                [this](platform::Event &) { stageResizeHandler(); }, this);
        }
    }
    if (room::ScreenNavigator *navigator = sn())
        navigator->setCanGoForward(false);
    setVisible(true);
    loadComponent();
    // appendAssetList() adds to the document, so it is emptied first to keep a repeated init from
    // doubling the list.
    _assets.reset();
    components::appendAssetList(_assets, subData(), coursePath());
    // Serves both as the highest picture number openHandler() accepts and as the count that
    // unlocks forward.
    _assetCount = int(subData().size());
}

void Blocks3DScreen::componentLoaded(platform::MovieClip *gallery)
{
    QVariantList arguments {components::childrenToVariant(_assets)};
    if (!_secondVersion)
        arguments << coursePath();
    callComponent(QStringLiteral("setData"), arguments);
    // If no component is left after setData, no listeners are added and the screen is not marked
    // ready.
    if (!component())
        return;
    listenOnStage(QStringLiteral("open"), [this](platform::Event &event) { openHandler(event); });
    listenOnStage(QStringLiteral("close"), [this](platform::Event &) { closeHandler(); });
    if (!_secondVersion)
        centre(gallery);
    markReady();
}

void Blocks3DScreen::centre(platform::MovieClip *gallery)
{
    QQuickItem *holder = gallery->parentItem();
    if (!holder)
        return;
    const QRectF bounds(gallery->position(), gallery->size());
    // A gallery of 600 by 300 belongs at left (1070 - 600) / 2 = 235 and top (650 - 300) / 2 - 115
    // = 60. The holder is what moves, so the gallery's own offset is taken off below: at (20, 10)
    // inside it, the holder goes to (215, 50).
    const QPointF wanted((room::ScreenNavigator::SCENE_WIDTH - bounds.width()) / 2,
                         (room::ScreenNavigator::SCENE_HEIGHT - bounds.height()) / 2
                             - CENTRE_RAISE);
    holder->setPosition(wanted - bounds.topLeft());
}

void Blocks3DScreen::componentFailed(const QString &message)
{
    // The second version's words are the course makers' known ones; the first version says
    // what failed as well, so that no failure goes unlogged.
    if (_secondVersion)
        note(QStringLiteral("load"), QStringLiteral("Error loading Blocks3Dv2.swf"));
    note(QStringLiteral("load"), message);
}

void Blocks3DScreen::openHandler(platform::Event &event)
{
    room::ScreenNavigator *navigator = sn();
    platform::MovieClip *gallery = component();
    if (!navigator || !gallery)
        return;
    bool isNumber = false;
    const int active = gallery->readProperty(QStringLiteral("activeNum")).toInt(&isNumber);
    // activeNum counts from 0 and picture numbers from 1, so activeNum 2 is picture 3. A missing
    // or non-numeric value, or one outside the list, must not reach the navigator as a screen
    // index.
    const int n = active + 1;
    if (!isNumber || n < 1 || n > _assetCount) {
        note(QStringLiteral("open"),
             QStringLiteral("%1 opened picture %2 (activeNum %3, index %4) of %5: ignored")
                 .arg(componentFile())
                 .arg(isNumber ? QString::number(n) : QStringLiteral("?"))
                 .arg(gallery->readProperty(QStringLiteral("activeNum")).toString(),
                      event.payload().value(QStringLiteral("index")).toString())
                 .arg(_assetCount));
        return;
    }
    // So that the next call is never taken for the screen already shown.
    navigator->setScreenIndexValue(-1);
    // Sub-screens follow the main screen: with the main screen at index 4, picture 2 shows index
    // 6.
    navigator->setScreenIndex(navigator->mainScreenIndex() + n);
    // Reopening a picture adds nothing, which is what makes the size comparable with the number of
    // assets.
    if (!_indexes.contains(n))
        _indexes << n;
    if (_indexes.size() == _assetCount) {
        // Leaves the index on the last sub-screen whichever picture completed the set: main screen
        // 4 with 3 pictures gives 7, even if picture 1 was opened last.
        navigator->setScreenIndexValue(navigator->mainScreenIndex() + _assetCount);
        navigator->setCanGoForward(true);
    }
}

// Leaves _indexes alone, so a closed picture still counts as opened.
void Blocks3DScreen::closeHandler()
{
    room::ScreenNavigator *navigator = sn();
    if (!navigator)
        return;
    if (room::ContentWrapper *title = navigator->titleField())
        title->setHtmlText({});
    if (room::ContentWrapper *body = navigator->contentField())
        body->setHtmlText({});
}

void Blocks3DScreen::stageResizeHandler()
{
    platform::Stage *surface = _resizeStage;
    if (!surface || insideTessel())
        return;
    // The alignment is set only together with the scale mode, so a stage already showing
    // everything keeps the alignment it has.
    if (surface->scaleMode() != platform::Stage::ScaleMode::ShowAll) {
        surface->setScaleMode(platform::Stage::ScaleMode::ShowAll);
        surface->setAlign(platform::Stage::Align::Top);
    }
}

void Blocks3DScreen::describeComponent(QVariantMap &description) const
{
    QVariantList opened;
    for (const int n : _indexes)
        opened << n;
    description.insert(QStringLiteral("indexes"), opened);
    description.insert(QStringLiteral("assets"), _assetCount);
    const platform::MovieClip *gallery = component();
    const QVariant active
        = gallery ? gallery->readProperty(QStringLiteral("activeNum")) : QVariant();
    // Uses the same numbering from 1, with 0 when there is no gallery or it has no activeNum.
    description.insert(QStringLiteral("open"), active.isValid() ? active.toInt() + 1 : 0);
}

void Blocks3DScreen::componentRemoved()
{
    if (_resizeStage && _resizeListener)
        _resizeStage->removeEventListener(_resizeListener);
    // Cleared so that the destructor does not remove the listener a second time.
    _resizeListener = 0;
    _resizeStage = nullptr;
}

} // namespace templates
