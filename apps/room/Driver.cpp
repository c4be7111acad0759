#include "Driver.h"
#include "MediaState.h"
#include "MenuDrive.h"

#include "course/XMLData.h"
#include "media/Alert.h"
#include "media/Image.h"
#include "media/LoadingScreen.h"
#include "media/Narrator.h"
#include "media/SecureImageLoader.h"
#include "media/ThumbsPreloader.h"
#include "platform/Clock.h"
#include "platform/MediaPlayback.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "room/ContentWrapper.h"
#include "room/Room.h"
#include "room/SceneZoom.h"
#include "room/Screen.h"
#include "room/ScreenNavigator.h"
#include "room/SectionTitle.h"
#include "room/TouchLayout.h"
#include "tracking/SCORM.h"
#include "tracking/SCORMInterface.h"
#include "tracking/Variables.h"
#include "widgets/DropDownPanel.h"
#include "widgets/ModuleEndPanel.h"
#include "widgets/ScrollBar.h"
#include "widgets/ScrollBarController.h"

#include "common/events/MobileAppEvent.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTimer>
#include <QTouchEvent>
#include <qpa/qwindowsysteminterface.h>

#include <climits>
#include <cmath>

namespace roomhost {

using platform::Clock;

namespace {
QStringList &logLines()
{
    static QStringList lines;
    return lines;
}

// Lines past the cap since the last `state`: counted, not kept.
qsizetype &leftOutLines()
{
    static qsizetype count = 0;
    return count;
}

void keepLogLine(const QString &line)
{
    if (logLines().size() < Driver::MAX_LOG_LINES)
        logLines() << line;
    else
        ++leftOutLines();
}

QJsonValue textOrNull(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// The module end panel as the learner sees it: whether it is there, whether it has risen into
// place, and whether its inner panel is open, closed to its strip or on its way.
QJsonValue moduleEndState(const widgets::ModuleEndPanel *panel)
{
    if (!panel)
        return QJsonValue();
    QJsonObject state {{"visible", panel->isVisible()}};
    const widgets::DropDownPanel *inner = panel->endPanel();
    const qreal fullHeight = inner ? inner->height() : panel->height();
    state[QStringLiteral("risen")]
        = panel->scrollRect().y() == 0 && panel->scrollRect().height() == fullHeight;
    if (!inner)
        return state;
    const auto states = inner->scrollRectStates().value(inner->direction());
    const QRectF window = inner->scrollRect();
    state[QStringLiteral("panel")] = window == states.value(QStringLiteral("expand")).rectangle
        ? QStringLiteral("open")
        : window == states.value(QStringLiteral("collapse")).rectangle ? QStringLiteral("closed")
                                                                       : QStringLiteral("moving");
    if (const platform::TextField *text = inner->text()) {
        state[QStringLiteral("text")] = text->text();
        state[QStringLiteral("textAlpha")] = inner->textAlpha();
    }
    // The closed tab, in the room's coordinates.
    const QRectF tab = panel->tabRect();
    state[QStringLiteral("tab")] = QJsonObject {
        {"x", tab.x()}, {"y", tab.y()}, {"width", tab.width()}, {"height", tab.height()}};
    return state;
}

// The control the keyboard is on: its accessible name and description, and its box in the
// window's pixels.
QJsonValue focusState(const room::Room *room)
{
    platform::Stage *stage = room ? room->stage() : nullptr;
    platform::View *focused = stage ? stage->tabFocus() : nullptr;
    if (!focused)
        return QJsonValue();
    const QRectF box = focused->mapRectToScene(QRectF(0, 0, focused->width(), focused->height()));
    return QJsonObject {{"name", focused->accessibleName()},
                        {"description", focused->accessibleDescription()},
                        {"objectName", focused->objectName()},
                        {"x", qRound(box.x())},
                        {"y", qRound(box.y())},
                        {"width", qRound(box.width())},
                        {"height", qRound(box.height())}};
}

QJsonObject rectState(const QRectF &box)
{
    const auto round = [](qreal value) {
        return std::round(value * 10) / 10;
    };
    return QJsonObject {{"x", round(box.x())},
                        {"y", round(box.y())},
                        {"width", round(box.width())},
                        {"height", round(box.height())}};
}

// Every control the keyboard reaches, in tab order, with the box on screen (window units) that
// takes a press on it.
QJsonArray controlsState(const room::Room *room)
{
    QJsonArray controls;
    platform::Stage *stage = room ? room->stage() : nullptr;
    if (!stage)
        return controls;
    const QList<platform::View *> views = stage->tabOrder();
    for (const platform::View *view : views) {
        QJsonObject control = rectState(view->mapRectToScene(view->targetRect()));
        control[QStringLiteral("objectName")] = view->objectName();
        control[QStringLiteral("name")] = view->accessibleName();
        controls.append(control);
    }
    return controls;
}

// The phone's zoom of the scene: its factor and the scene point in the middle of the lens.
QJsonValue zoomState(const room::Room *room)
{
    const room::SceneZoom *zoom = room ? room->sceneZoom() : nullptr;
    if (!zoom)
        return QJsonValue();
    return QJsonObject {{"factor", std::round(zoom->factor() * 100) / 100},
                        {"x", std::round(zoom->centre().x())},
                        {"y", std::round(zoom->centre().y())},
                        {"shown", zoom->isVisible()}};
}

// Where the scene and a phone's dock of controls stand in the window.
QJsonObject layoutState(const room::Room *room)
{
    platform::Stage *stage = room ? room->stage() : nullptr;
    if (!stage)
        return {};
    const room::TouchLayout *touch = room->touchLayout();
    const bool docked = touch && touch->isActive();
    const QRectF scene = room->sceneRect();
    // "Screen n of m": its box and the size its font is shown at, in window units.
    QJsonValue count;
    const auto *bar = room->child<platform::View>(QStringLiteral("progress"));
    if (const auto *field
        = bar ? bar->find<platform::TextField>(QStringLiteral("count")) : nullptr) {
        const QRectF box = field->mapRectToScene(QRectF(0, 0, field->width(), field->height()));
        QJsonObject shown = rectState(box);
        shown[QStringLiteral("fontSize")]
            = std::round(field->fontSize() * box.height() / field->height() * 10) / 10;
        count = shown;
    }
    return QJsonObject {
        {"count", count},
        {"scene", rectState(scene)},
        {"sceneScale", std::round(scene.width() / room::Room::DEFAULT_SCENE_WIDTH * 1000) / 1000},
        {"dock", docked ? QJsonValue(touch->isPortrait() ? "below" : "beside") : QJsonValue()},
        {"dockRect", docked ? QJsonValue(rectState(touch->dockRect())) : QJsonValue()}};
}

int keyCode(const QString &name)
{
    static const QHash<QString, int> keys = {
        {"left", Qt::Key_Left},    {"right", Qt::Key_Right},         {"up", Qt::Key_Up},
        {"down", Qt::Key_Down},    {"delete", Qt::Key_Delete},       {"escape", Qt::Key_Escape},
        {"enter", Qt::Key_Return}, {"return", Qt::Key_Return},       {"space", Qt::Key_Space},
        {"tab", Qt::Key_Tab},      {"backspace", Qt::Key_Backspace}, {"home", Qt::Key_Home},
        {"end", Qt::Key_End},      {"pageup", Qt::Key_PageUp},       {"pagedown", Qt::Key_PageDown},
    };
    if (const auto it = keys.constFind(name); it != keys.constEnd())
        return *it;
    if (name.size() == 1)
        return QKeySequence(name.toUpper())[0].key();
    return 0;
}
} // namespace

Driver::Driver(QQuickWindow *window, room::Room *room, std::FILE *out, QObject *parent)
    : QObject(parent)
    , _window(window)
    , _room(room)
    , _out(out)
    , _realWait(new QTimer(this))
{
    _realWait->setSingleShot(true);
    _realWait->setTimerType(Qt::PreciseTimer);
    connect(_realWait, &QTimer::timeout, this, &Driver::runNext);
}

void Driver::collectLog(const QString &line)
{
    keepLogLine(line);
}

void Driver::addLine(const QString &line)
{
    _lines.enqueue(line);
    if (!_running)
        QTimer::singleShot(0, this, &Driver::runNext);
}

void Driver::endOfInput()
{
    _inputEnded = true;
    if (!_running)
        QTimer::singleShot(0, this, &Driver::runNext);
}

void Driver::runNext()
{
    // Waiting lets queued calls run, this one among them: the loop below is already at work, or
    // a real-time wait holds the commands back until it ends.
    if (_quitting || _inRun || _realWait->isActive())
        return;
    _inRun = true;
    const auto leave = qScopeGuard([this] { _inRun = false; });
    _running = true;
    while (!_lines.isEmpty()) {
        const QString line = _lines.dequeue();
        QString error;
        const auto command = DriveCommand::parse(line, &error);
        if (!command) {
            if (!error.isEmpty())
                reportError(error);
            continue;
        }
        settle();
        if (command->kind == DriveCommand::Kind::Wait && !Clock::instance().isVirtual()) {
            // Real time: let the event loop run for the while, then go on.
            _realWait->start(int(std::min<qint64>(command->milliseconds, INT_MAX)));
            return;
        }
        execute(*command);
        if (_quitting)
            return;
    }
    _running = false;
    if (_inputEnded) {
        _quitting = true;
        Q_EMIT finished(0);
    }
}

void Driver::settle()
{
    // Let fetches of course files finish and what is due "now" run, within reason. Media on
    // the clock's time is waited for until it has loaded or failed, however long that takes:
    // it bounds its own wait (MediaPlayback). The room's own fetches of course files are waited
    // for FETCH_PATIENCE_MS in all, across commands, as long as one is on its way.
    QElapsedTimer limit;
    limit.start();
    int quietRounds = 0;
    while ((limit.elapsed() < 10000 || platform::MediaPlayback::busyCount() > 0)
           && quietRounds < 3) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (Clock::instance().isVirtual())
            Clock::instance().advance(0);
        // A reply of the tracking server is waited for too, so that a server that answers
        // comes in at the same place every run; but one exchange is waited for no longer than
        // EXCHANGE_PATIENCE_MS in all, across commands: a silent server is given up on by the
        // virtual clock's time-out, which only `wait` moves.
        auto *tracking = tracking::SCORM::getInterface();
        const bool inFlight = tracking && tracking->isExchanging();
        if (!inFlight)
            _exchangeSince.invalidate();
        else if (!_exchangeSince.isValid())
            _exchangeSince.start();
        const bool exchanging = inFlight && _exchangeSince.elapsed() < EXCHANGE_PATIENCE_MS;
        const bool fetching = _room && _room->isFetchingFiles();
        if (!fetching)
            _fetchSince.invalidate();
        else if (!_fetchSince.isValid())
            _fetchSince.start();
        const bool waiting = (fetching && _fetchSince.elapsed() < FETCH_PATIENCE_MS)
            || (_room && _room->isMediaBusy());
        quietRounds = waiting || exchanging ? 0 : quietRounds + 1;
    }
}

void Driver::execute(const DriveCommand &command)
{
    using Kind = DriveCommand::Kind;
    switch (command.kind) {
    case Kind::Wait: {
        // Virtual time passes in frame steps, so that what the room starts on the way (a fetch,
        // a fade) gets its turn in between.
        auto &clock = Clock::instance();
        const qint64 end = clock.now() + command.milliseconds;
        while (clock.now() < end) {
            const qint64 step
                = std::min<qint64>(end - clock.now(), qint64(1000 / clock.frameRate()));
            clock.advance(std::max<qint64>(step, 1));
            settle();
        }
        break;
    }
    case Kind::Click:
    case Kind::Press:
    case Kind::Hover:
    case Kind::Out:
        pointer(command);
        break;
    case Kind::Key:
        key(command);
        break;
    case Kind::Menu:
        if (const QString error = MenuDrive::pick(_room, command.index); !error.isEmpty())
            reportError(error);
        break;
    case Kind::Pinch:
        pinch(command);
        break;
    case Kind::Type:
        type(command);
        break;
    case Kind::Pause:
        if (_room)
            _room->dispatchEvent(
                common::MobileAppEvent(QString::fromLatin1(common::MobileAppEvent::PAUSE)));
        break;
    case Kind::Resume:
        if (_room)
            _room->dispatchEvent(common::MobileAppEvent(
                QString::fromLatin1(common::MobileAppEvent::RESUME), command.text));
        break;
    case Kind::State:
        print(report());
        break;
    case Kind::Screenshot:
        screenshot(command.text);
        break;
    case Kind::Quit:
        _quitting = true;
        Q_EMIT finished(0);
        break;
    }
    settle();
}

void Driver::pinch(const DriveCommand &command)
{
    if (const QQuickItem *item = itemAt(command.path)) {
        pinchAt(_window, item, command.factor);
        settle();
    }
}

void Driver::pinchAt(QQuickWindow *window, const QQuickItem *item, qreal factor)
{
    static QPointingDevice *fingers = [] {
        auto *device = new QPointingDevice(
            QStringLiteral("drive fingers"), 1, QInputDevice::DeviceType::TouchScreen,
            QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 2, 0);
        QWindowSystemInterface::registerInputDevice(device);
        return device;
    }();
    const QPointF middle = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    const auto send = [window, middle](QEvent::Type type, QEventPoint::State state, qreal apart) {
        const QPointF half(apart / 2, 0);
        const QList<QEventPoint> points {
            QEventPoint(1, state, middle - half, window->mapToGlobal(middle - half)),
            QEventPoint(2, state, middle + half, window->mapToGlobal(middle + half))};
        QTouchEvent event(type, fingers, Qt::NoModifier, points);
        QCoreApplication::sendEvent(window, &event);
    };
    constexpr qreal START = 60;
    send(QEvent::TouchBegin, QEventPoint::State::Pressed, START);
    for (int step = 1; step <= 4; ++step)
        send(QEvent::TouchUpdate, QEventPoint::State::Updated,
             START * (1 + (factor - 1) * step / 4));
    send(QEvent::TouchEnd, QEventPoint::State::Released, START * factor);
}

QQuickItem *Driver::itemAt(const QString &path)
{
    QQuickItem *item = _room ? platform::View::findItem(_room, path) : nullptr;
    // The dialog stands on the stage, over the room.
    if (!item && _room && _room->stage())
        item = platform::View::findItem(_room->stage(), path);
    if (!item)
        reportError(QStringLiteral("no view at ") + path);
    return item;
}

void Driver::pointer(const DriveCommand &command)
{
    QQuickItem *item = itemAt(command.path);
    if (!item)
        return;
    // The middle of what is shown of the view: a view rolled up to a strip, or masked, is only
    // hit where it shows.
    auto *view = qobject_cast<platform::View *>(item);
    const QRectF box(0, 0, item->width(), item->height());
    const QRectF shown = view && (view->mask() || !view->scrollRect().isNull())
        ? view->clipRect().intersected(box)
        : box;
    const QPointF inside = item->mapToScene(shown.center());
    const QPointF outside(-50, -50);
    const auto send = [this](QEvent::Type type, const QPointF &at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, at, _window->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(_window, &event);
    };
    using Kind = DriveCommand::Kind;
    switch (command.kind) {
    case Kind::Hover:
        send(QEvent::MouseMove, inside, Qt::NoButton);
        break;
    case Kind::Out:
        send(QEvent::MouseMove, outside, Qt::NoButton);
        break;
    case Kind::Click:
        send(QEvent::MouseMove, inside, Qt::NoButton);
        send(QEvent::MouseButtonPress, inside, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, inside, Qt::NoButton);
        break;
    case Kind::Press:
        // Down on the view, up away from it: a press that is no click.
        send(QEvent::MouseMove, inside, Qt::NoButton);
        send(QEvent::MouseButtonPress, inside, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, outside, Qt::NoButton);
        break;
    default:
        break;
    }
}

void Driver::key(const DriveCommand &command)
{
    const int code = keyCode(command.key);
    if (!code) {
        reportError(QStringLiteral("unknown key ") + command.key);
        return;
    }
    Qt::KeyboardModifiers modifiers;
    if (command.shift)
        modifiers |= Qt::ShiftModifier;
    if (command.ctrl)
        modifiers |= Qt::ControlModifier;
    if (command.alt)
        modifiers |= Qt::AltModifier;
    const auto send = [&](QEvent::Type type) {
        QKeyEvent event(type, code, modifiers);
        QCoreApplication::sendEvent(_window, &event);
    };
    if (command.keyPhase != DriveCommand::KeyPhase::Up)
        send(QEvent::KeyPress);
    if (command.keyPhase != DriveCommand::KeyPhase::Down)
        send(QEvent::KeyRelease);
}

void Driver::type(const DriveCommand &command)
{
    auto *field = qobject_cast<platform::TextField *>(itemAt(command.path));
    if (!field) {
        reportError(command.path + QStringLiteral(" is not a text field"));
        return;
    }
    field->setText(command.text);
    Q_EMIT field->changed();
}

void Driver::screenshot(const QString &file)
{
    // Video pictures are decoded apart from the clock: the one for this moment comes first.
    QElapsedTimer limit;
    limit.start();
    while (platform::MediaPlayback::pendingPictures() > 0 && limit.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The zoom's lens draws the room in one frame and shows it in the next.
    if (const room::SceneZoom *zoom = _room ? _room->sceneZoom() : nullptr;
        zoom && zoom->isVisible())
        _window->grabWindow();
    const QImage image = _window->grabWindow();
    if (image.isNull() || !image.save(file, "PNG"))
        reportError(QStringLiteral("cannot write the screenshot ") + file);
}

void Driver::reportError(const QString &message)
{
    keepLogLine(QStringLiteral("> Driver > error > ") + message);
    std::fprintf(stderr, "room: %s\n", qPrintable(message));
}

void Driver::print(const QJsonObject &object)
{
    const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact);
    std::fwrite(line.constData(), 1, size_t(line.size()), _out);
    std::fputc('\n', _out);
    std::fflush(_out);
}

QJsonObject Driver::state() const
{
    using tracking::SCORM;
    QJsonObject state;
    room::Room *room = _room;
    auto *navigator = room ? room->screenNavigator() : nullptr;
    const int screenIndex = navigator ? navigator->screenIndex() : -1;

    state[QStringLiteral("phase")] = room ? room::Room::phaseName(room->phase()) : QString();
    // The program's windows on show: the room's, and any other.
    QJsonArray windows;
    const auto topLevels = QGuiApplication::topLevelWindows();
    for (const QWindow *window : topLevels) {
        if (!window->isVisible())
            continue;
        windows.append(QJsonObject {{QStringLiteral("room"), window == _window},
                                    {QStringLiteral("title"), window->title()},
                                    {QStringLiteral("x"), window->x()},
                                    {QStringLiteral("y"), window->y()},
                                    {QStringLiteral("width"), window->width()},
                                    {QStringLiteral("height"), window->height()}});
    }
    state[QStringLiteral("windows")] = windows;
    // Milliseconds since the program began, on the clock the room runs on.
    state[QStringLiteral("time")] = double(Clock::instance().now());
    const auto positionOrNull = [](int position) {
        return position >= 0 ? QJsonValue(position) : QJsonValue();
    };
    const auto textOrNullIfEmpty = [](const QString &text) {
        return text.isEmpty() ? QJsonValue() : QJsonValue(text);
    };
    // Shown: visible, and on the scene of the room's window.
    const auto onScene = [this](const QQuickItem *item) {
        return item && item->isVisible() && item->window() == _window;
    };
    const auto shownText = [onScene](const room::ContentWrapper *box) {
        return onScene(box) ? box->text() : QString();
    };
    const auto shown = onScene;
    state[QStringLiteral("screenIndex")] = positionOrNull(screenIndex);
    state[QStringLiteral("screenID")]
        = navigator ? textOrNullIfEmpty(navigator->screenID()) : QJsonValue();
    state[QStringLiteral("mainScreenIndex")]
        = navigator ? positionOrNull(navigator->mainScreenIndex()) : QJsonValue();
    state[QStringLiteral("mainScreenID")]
        = navigator ? textOrNullIfEmpty(navigator->mainScreenID()) : QJsonValue();
    state[QStringLiteral("menuIndex")] = navigator && navigator->currentScreen()
        ? QJsonValue(navigator->menuIndex())
        : QJsonValue();
    room::Screen *screen = navigator ? navigator->currentScreen() : nullptr;
    QVariantMap described = screen ? screen->describe() : QVariantMap();
    // A quiz screen tells its quiz apart: it is the state's `quiz`.
    const QVariant quiz = described.take(QStringLiteral("quiz"));
    state[QStringLiteral("template")]
        = screen ? QJsonValue(QJsonObject::fromVariantMap(described)) : QJsonValue();
    state[QStringLiteral("quiz")] = quiz.isValid() ? QJsonValue::fromVariant(quiz) : QJsonValue();
    state[QStringLiteral("progress")] = room ? room->progressText() : QString();
    state[QStringLiteral("screenCount")] = room ? room->screenCountText() : QString();
    auto *banner = room ? room->sectionTitle() : nullptr;
    state[QStringLiteral("section")] = banner && banner->isVisible() ? banner->title() : QString();
    state[QStringLiteral("title")] = navigator ? shownText(navigator->titleField()) : QString();
    state[QStringLiteral("content")] = navigator ? shownText(navigator->contentField()) : QString();
    state[QStringLiteral("nextVisible")] = navigator && shown(navigator->nextScreenButton());
    state[QStringLiteral("prevVisible")] = navigator && shown(navigator->prevScreenButton());
    state[QStringLiteral("canGoForward")] = navigator && navigator->canGoForward();
    state[QStringLiteral("scrolling")] = navigator && navigator->isBodyScrolling();
    const widgets::ScrollBarController *scroller
        = navigator && navigator->scrollBar() ? navigator->scrollBar()->controller() : nullptr;
    state[QStringLiteral("scrollRatio")]
        = scroller ? QJsonValue(scroller->scrollRatio()) : QJsonValue();
    // The screen's pictures as the learner sees them, bottom first.
    QJsonArray images;
    if (platform::View *holder = navigator ? navigator->imageHolder() : nullptr;
        holder && holder->isVisible()) {
        for (const media::Image *image : media::Image::imagesIn(holder)) {
            if (!image->isVisible() || !image->loader())
                continue;
            images.append(
                QJsonObject {{"name", image->objectName()},
                             {"path", image->loader()->path()},
                             {"button", image->isButton()},
                             {"look", image->isButton() ? QJsonValue(image->look()) : QJsonValue()},
                             {"x", image->x()},
                             {"y", image->y()},
                             {"width", image->width()},
                             {"height", image->height()}});
        }
    }
    state[QStringLiteral("images")] = images;
    auto *moduleEnd = room ? room->moduleEnd() : nullptr;
    state[QStringLiteral("moduleEndVisible")] = moduleEnd && moduleEnd->isVisible();
    state[QStringLiteral("moduleEnd")] = moduleEndState(moduleEnd);

    if (media::Alert::isShowing()) {
        media::Alert *alert = media::Alert::instance();
        state[QStringLiteral("alert")]
            = QJsonObject {{"title", alert->titlePlainText()}, {"text", alert->bodyPlainText()}};
    } else {
        state[QStringLiteral("alert")] = QJsonValue();
    }
    if (media::LoadingScreen *loading = room ? room->loadingScreen() : nullptr) {
        state[QStringLiteral("loading")]
            = QJsonObject {{"caption", loading->preloader()->caption()},
                           {"progress", loading->preloader()->percentText()}};
    } else {
        state[QStringLiteral("loading")] = QJsonValue();
    }
    state[QStringLiteral("narrator")] = narratorState(room ? room->narrator() : nullptr);
    state[QStringLiteral("video")] = videoState(room);
    const QJsonObject learnerMedia = learnerMediaState(room);
    for (auto it = learnerMedia.begin(); it != learnerMedia.end(); ++it)
        state[it.key()] = it.value();

    QJsonObject tracking;
    if (auto *backend = SCORM::getInterface()) {
        tracking[QStringLiteral("backend")] = SCORM::backendName();
        tracking[QStringLiteral("lessonLocation")] = textOrNull(backend->lessonLocation());
        tracking[QStringLiteral("newLessonLocation")] = textOrNull(backend->newLessonLocation());
        tracking[QStringLiteral("lessonStatus")] = textOrNull(backend->lessonStatus());
        tracking[QStringLiteral("score")] = backend->score();
        auto *notice = room ? room->offlineDataAlert() : nullptr;
        tracking[QStringLiteral("offline")] = notice && notice->isVisible();
        tracking[QStringLiteral("pending")] = backend->hasPendingData();
        QJsonObject variables;
        const auto values = tracking::Variables::getInstance().getAll();
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            const double value = it.value().toDouble();
            variables[it.key()]
                = it.value().isValid() && !std::isnan(value) ? QJsonValue(value) : QJsonValue();
        }
        tracking[QStringLiteral("variables")] = variables;
    }
    state[QStringLiteral("tracking")] = tracking;

    state[QStringLiteral("menu")] = MenuDrive::state(room);
    state[QStringLiteral("focus")] = focusState(room);
    state[QStringLiteral("controls")] = controlsState(room);
    state[QStringLiteral("layout")] = layoutState(room);
    state[QStringLiteral("zoom")] = zoomState(room);
    return state;
}

QJsonObject Driver::report()
{
    QJsonObject answer = state();
    QJsonArray log = QJsonArray::fromStringList(logLines());
    if (leftOutLines() > 0) {
        log.append(QStringLiteral("> Driver > log > %1 more lines left out").arg(leftOutLines()));
        leftOutLines() = 0;
    }
    answer[QStringLiteral("log")] = log;
    logLines().clear();
    return answer;
}

} // namespace roomhost
