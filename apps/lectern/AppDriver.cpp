#include "AppDriver.h"

#include "shell/App.h"
#include "shell/CoursesDatagrid.h"
#include "shell/LaunchCell.h"
#include "shell/LoginState.h"
#include "shell/NativeText.h"
#include "shell/ReachabilityMonitor.h"
#include "shell/RoomHost.h"
#include "shell/State.h"

#include "MenuDrive.h"
#include "media/Alert.h"
#include "room/Room.h"
#include "room/SceneZoom.h"
#include "tracking/SCORM.h"
#include "tracking/SCORMInterface.h"

#include "platform/Clock.h"
#include "platform/CredentialStore.h"
#include "platform/MediaPlayback.h"
#include "platform/View.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QUrlQuery>

namespace lecternhost {

using platform::Clock;
using roomhost::DriveCommand;

namespace {

QStringList &logLines()
{
    static QStringList lines;
    return lines;
}

constexpr qsizetype MAX_LOG_LINES = 1000;
constexpr size_t MAX_ROWS_SHOWN = 50;

// The parts whose showing the walk follows, by the name the layouts give them.
const char *const NOTICES[]
    = {"no_internet", "missing",       "error",         "invalid",      "loginOverlay",
       "spinner",     "offline_note",  "logoutOverlay", "closeOverlay", "no_show_my_courses",
       "back",        "offline_alert", "empty"};

bool shownOnScreen(const QQuickItem *item)
{
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        if (!at->isVisible())
            return false;
    }
    return item != nullptr;
}

// The first item below root (root itself excluded) of that name, depth first; the course
// player's parts are not the app's (they are in `room`).
QQuickItem *findNamed(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    for (QQuickItem *child : root->childItems()) {
        if (qobject_cast<room::Room *>(child))
            continue;
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = findNamed(child, name))
            return found;
    }
    return nullptr;
}

// The first item below root of that name that is shown (the course player's parts aside).
QQuickItem *findShown(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    for (QQuickItem *child : root->childItems()) {
        if (qobject_cast<room::Room *>(child))
            continue;
        if (child->objectName() == name && shownOnScreen(child))
            return child;
        if (QQuickItem *found = findShown(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

AppDriver::AppDriver(QQuickWindow *window, shell::App *app, std::FILE *out, QObject *parent)
    : QObject(parent)
    , _window(window)
    , _app(app)
    , _out(out)
{
    const auto follow = [this] {
        if (room::Room *room = _app->roomHost().room())
            _roomDriver = std::make_unique<roomhost::Driver>(_window, room, nullptr);
    };
    connect(&_app->roomHost(), &shell::RoomHost::roomLoaded, this, follow);
    follow();
}

void AppDriver::collectLog(const QString &line)
{
    if (logLines().size() < MAX_LOG_LINES)
        logLines() << line;
}

void AppDriver::openUrl(const QUrl &url)
{
    // The session id never shows in clear: it is named for what it is.
    QUrl shown = url;
    QUrlQuery query(url);
    QString session;
    if (query.hasQueryItem(QString::fromLatin1(shell::App::SESSION_NAME))) {
        const QString sid = query.queryItemValue(QString::fromLatin1(shell::App::SESSION_NAME),
                                                 QUrl::FullyDecoded);
        session = sid == shell::App::state->login().sessionId() ? QStringLiteral("current")
                                                                : QStringLiteral("other");
        query.removeAllQueryItems(QString::fromLatin1(shell::App::SESSION_NAME));
        query.addQueryItem(QString::fromLatin1(shell::App::SESSION_NAME),
                           QStringLiteral("SESSION"));
        shown.setQuery(query);
    }
    _openedUrls.append(
        QJsonObject {{"url", shown.toString()},
                     {"session", session.isEmpty() ? QJsonValue() : QJsonValue(session)}});
}

void AppDriver::addLine(const QString &line)
{
    _lines.enqueue(line);
    if (!_running)
        QTimer::singleShot(0, this, &AppDriver::runNext);
}

void AppDriver::endOfInput()
{
    _inputEnded = true;
    if (!_running)
        QTimer::singleShot(0, this, &AppDriver::runNext);
}

void AppDriver::runNext()
{
    if (_quitting || _inRun)
        return;
    _inRun = true;
    const auto leave = qScopeGuard([this] { _inRun = false; });
    _running = true;
    while (!_lines.isEmpty()) {
        const QString line = _lines.dequeue();
        settle();
        if (executeOwn(line.trimmed())) {
            settle();
            continue;
        }
        QString error;
        const auto command = DriveCommand::parse(line, &error);
        if (!command) {
            if (!error.isEmpty())
                reportError(error);
            continue;
        }
        if (command->kind == DriveCommand::Kind::Wait && !Clock::instance().isVirtual()) {
            QTimer::singleShot(int(command->milliseconds), this, &AppDriver::runNext);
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

bool AppDriver::executeOwn(const QString &line)
{
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    if (words.size() == 2 && words[0] == u"network" && (words[1] == u"on" || words[1] == u"off")) {
        _app->monitor()->setForced(words[1] == u"on");
        return true;
    }
    if (words.size() == 2 && words[0] == u"app"
        && (words[1] == u"background" || words[1] == u"foreground")) {
        _app->setActive(words[1] == u"foreground");
        return true;
    }
    if (words.size() == 2 && words[0] == u"wait" && words[1] == u"room") {
        waitForRoom();
        return true;
    }
    if (!words.isEmpty() && (words[0] == u"network" || words[0] == u"app")) {
        reportError(words[0] == u"network" ? QStringLiteral("network takes on or off")
                                           : QStringLiteral("app takes background or foreground"));
        return true;
    }
    return false;
}

void AppDriver::settle()
{
    // Requests to the server on loopback (and the keychain) answer in real time: wait for them,
    // within reason. A silent server is given up on by the virtual clock, which `wait` moves.
    // One piece of work is waited for BUSY_LIMIT_MS of real time in all, however many
    // commands pass meanwhile.
    // Media on the clock's time is waited for until it has loaded or failed, however long that
    // takes: it bounds its own wait (MediaPlayback).
    QElapsedTimer limit;
    limit.start();
    int quietRounds = 0;
    while ((limit.elapsed() < 10000 || platform::MediaPlayback::busyCount() > 0)
           && quietRounds < 3) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (Clock::instance().isVirtual())
            Clock::instance().advance(0);
        bool busy = _app->isBusy();
        if (!busy)
            _busy.invalidate();
        else if (!_busy.isValid())
            _busy.start();
        busy
            = (busy && _busy.elapsed() < BUSY_LIMIT_MS) || platform::MediaPlayback::busyCount() > 0;
        quietRounds = busy ? 0 : quietRounds + 1;
    }
}

void AppDriver::execute(const DriveCommand &command)
{
    using Kind = DriveCommand::Kind;
    switch (command.kind) {
    case Kind::Wait: {
        auto &clock = Clock::instance();
        const qint64 end = clock.now() + command.milliseconds;
        while (clock.now() < end) {
            clock.advance(std::max<qint64>(std::min<qint64>(end - clock.now(), 100), 1));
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
    case Kind::Type:
        type(command);
        break;
    case Kind::State:
        print(state());
        break;
    case Kind::Screenshot:
        screenshot(command.text);
        break;
    case Kind::Quit:
        _quitting = true;
        Q_EMIT finished(0);
        break;
    case Kind::Menu:
        if (room::Room *room = _app->roomHost().room(); room && _app->roomHost().isOpen()) {
            if (const QString error = roomhost::MenuDrive::pick(room, command.index);
                !error.isEmpty())
                reportError(error);
        } else {
            reportError(QStringLiteral("the course player is not open"));
        }
        break;
    case Kind::Pause:
    case Kind::Resume:
        // The app pauses and resumes the room itself, with its views and the app's state.
        reportError(QStringLiteral("pause and resume come with the views and with "
                                   "`app background|foreground`"));
        break;
    case Kind::Pinch:
        if (QQuickItem *item = itemAt(command.path))
            roomhost::Driver::pinchAt(_window, item, command.factor);
        break;
    }
    settle();
}

QQuickItem *AppDriver::itemAt(const QString &path)
{
    QQuickItem *item = platform::View::findItem(_app->root(), path);
    if (!item)
        item = courseRowButton(path);
    if (!item)
        reportError(QStringLiteral("no view at ") + path);
    return item;
}

// The course list makes the buttons of the rows and columns in sight only, once it has been
// laid out: as a learner would, scroll the list to the row's button first.
QQuickItem *AppDriver::courseRowButton(const QString &path)
{
    static const QRegularExpression launch(QStringLiteral("^(.*coursesGrid)/launch([0-9]+)$"));
    const QRegularExpressionMatch match = launch.match(path);
    if (!match.hasMatch())
        return nullptr;
    QQuickItem *table
        = platform::View::findItem(_app->root(), match.captured(1) + QStringLiteral("/table"));
    if (!table)
        return nullptr;
    QMetaObject::invokeMethod(table, "forceLayout");
    const int row = match.captured(2).toInt() - 1;
    if (row < 0 || row >= table->property("rows").toInt())
        return nullptr;
    const qreal rowHeight
        = table->property("contentHeight").toReal() / std::max(1, table->property("rows").toInt());
    const qreal bottom = std::max(0.0, table->property("contentHeight").toReal() - table->height());
    table->setProperty("contentY", std::clamp(row * rowHeight, 0.0, bottom));
    // The buttons are the last column.
    table->setProperty("contentX",
                       std::max(0.0, table->property("contentWidth").toReal() - table->width()));
    QMetaObject::invokeMethod(table, "forceLayout");
    return platform::View::findItem(_app->root(), path);
}

void AppDriver::pointer(const DriveCommand &command)
{
    QQuickItem *item = itemAt(command.path);
    if (!item)
        return;
    if (!shownOnScreen(item)) {
        reportError(command.path + QStringLiteral(" is not shown"));
        return;
    }
    // As a learner would, scroll a view that is out of sight into it first.
    for (QQuickItem *at = item->parentItem(); at; at = at->parentItem()) {
        if (!at->inherits("QQuickFlickable"))
            continue;
        const QRectF box = item->mapRectToItem(at, QRectF(0, 0, item->width(), item->height()));
        const qreal contentY = at->property("contentY").toReal();
        if (box.bottom() > at->height())
            at->setProperty("contentY", contentY + box.bottom() - at->height() + 8);
        else if (box.top() < 0)
            at->setProperty("contentY", contentY + box.top() - 8);
        break;
    }
    const QPointF inside = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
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
        send(QEvent::MouseMove, inside, Qt::NoButton);
        send(QEvent::MouseButtonPress, inside, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, outside, Qt::NoButton);
        break;
    default:
        break;
    }
}

void AppDriver::key(const DriveCommand &command)
{
    static const QHash<QString, int> keys = {
        {"enter", Qt::Key_Return}, {"return", Qt::Key_Return}, {"escape", Qt::Key_Escape},
        {"tab", Qt::Key_Tab},      {"space", Qt::Key_Space},   {"backspace", Qt::Key_Backspace},
    };
    const int code = keys.value(command.key);
    if (!code) {
        reportError(QStringLiteral("unknown key ") + command.key);
        return;
    }
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
    QCoreApplication::sendEvent(_window, &press);
    QCoreApplication::sendEvent(_window, &release);
}

void AppDriver::type(const DriveCommand &command)
{
    auto *field = qobject_cast<shell::NativeText *>(itemAt(command.path));
    if (!field) {
        reportError(command.path + QStringLiteral(" is not a text field"));
        return;
    }
    field->type(command.text);
}

void AppDriver::screenshot(const QString &file)
{
    // The zoom's lens draws the room in one frame and shows it in the next.
    if (const room::Room *room = _app->roomHost().room();
        room && room->sceneZoom() && room->sceneZoom()->isVisible())
        _window->grabWindow();
    const QImage image = _window->grabWindow();
    if (image.isNull() || !image.save(file, "PNG"))
        reportError(QStringLiteral("cannot write the screenshot ") + file);
}

void AppDriver::waitForRoom()
{
    // As the room's start-up picture does: time passes a frame at a time while no fetch is
    // under way, until the first screen or an alert, then the first screen's fades.
    constexpr qint64 VIRTUAL_LIMIT_MS = 120000;
    constexpr qint64 REAL_LIMIT_MS = 30000;
    constexpr qint64 FADE_MS = 900;
    auto &clock = Clock::instance();
    const qint64 start = clock.now();
    QElapsedTimer real;
    real.start();
    for (;;) {
        const room::Room *room = _app->roomHost().room();
        if (!room || room->phase() >= room::Room::Phase::Running || media::Alert::isShowing())
            break;
        if (clock.now() - start > VIRTUAL_LIMIT_MS || real.elapsed() > REAL_LIMIT_MS) {
            reportError(QStringLiteral("the course did not come to rest"));
            return;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (clock.isVirtual() && !room->isFetching())
            clock.advance(std::max<qint64>(1, qint64(1000 / clock.frameRate())));
    }
    if (!clock.isVirtual())
        return;
    const qint64 end = clock.now() + FADE_MS;
    while (clock.now() < end) {
        clock.advance(std::min<qint64>(end - clock.now(), 100));
        settle();
    }
}

QJsonObject AppDriver::roomState() const
{
    const shell::RoomHost &host = _app->roomHost();
    room::Room *room = host.room();
    QJsonObject json = room && _roomDriver ? _roomDriver->state() : QJsonObject();
    // The app's walk collects the log itself.
    json.remove(QStringLiteral("log"));
    json["loaded"] = room != nullptr;
    json["open"] = host.isOpen();
    json["shown"] = room && shownOnScreen(room);
    json["failure"] = host.failure().isEmpty() ? QJsonValue() : QJsonValue(host.failure());
    // Where the room stands: the host's placement, or the phone's dock's.
    json["scale"] = room ? room->scale() : host.placement().roomScale;
    json["x"] = room ? room->x() : host.placement().x;
    json["y"] = room ? room->y() : host.placement().y;
    json["docked"] = host.isDocked();
    // The app's close control, in window units (null in a view without one).
    const QQuickItem *close = _app->currentView()
        ? platform::View::findItem(_app->currentView(), QStringLiteral("close"))
        : nullptr;
    if (close && close->isVisible()) {
        const QRectF box = close->mapRectToScene(QRectF(0, 0, close->width(), close->height()));
        json["close"] = QJsonObject {
            {"x", box.x()}, {"y", box.y()}, {"width", box.width()}, {"height", box.height()}};
    } else {
        json["close"] = QJsonValue();
    }
    if (room) {
        json["learner"] = room->learner.isEmpty() ? QJsonValue() : QJsonValue(room->learner);
        // Whose session the tracking address carries, never the session itself.
        QJsonValue session;
        if (const auto *backend = tracking::SCORM::getInterface();
            backend && !backend->apiUrl().isEmpty()) {
            const QString sid = QUrlQuery(QUrl(backend->apiUrl()))
                                    .queryItemValue(QString::fromLatin1(shell::App::SESSION_NAME),
                                                    QUrl::FullyDecoded);
            session = sid == shell::App::state->login().sessionId() ? QStringLiteral("current")
                                                                    : QStringLiteral("other");
        }
        json["trackingSession"] = session;
    }
    return json;
}

void AppDriver::reportError(const QString &message)
{
    collectLog(QStringLiteral("> Driver > error > ") + message);
    std::fprintf(stderr, "lectern: %s\n", qPrintable(message));
}

void AppDriver::print(const QJsonObject &object)
{
    const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact);
    std::fwrite(line.constData(), 1, size_t(line.size()), _out);
    std::fputc('\n', _out);
    std::fflush(_out);
}

QJsonObject AppDriver::state() const
{
    shell::State &state = *shell::App::state;
    shell::LoginState &login = state.login();
    QJsonObject json;
    json["view"] = state.view().isEmpty() ? QJsonValue() : QJsonValue(state.view());
    json["error"] = _app->configError().isEmpty() ? QJsonValue() : QJsonValue(_app->configError());
    QJsonObject session {
        {"status", login.status()},
        {"inProgress", login.inProgress()},
        {"email", login.email()},
        {"hasSession", !login.sessionId().isEmpty()},
        {"timeoutMs", login.currentTimeout()},
        {"failure",
         QString::fromLatin1(QMetaEnum::fromType<shell::LoginState::Failure>().valueToKey(
             int(login.lastFailure())))},
        {"userUrl", login.userUrl()},
    };
    // Where the password is kept, never what it is.
    session["password"] = !login.hasPassword()      ? QJsonValue()
        : platform::CredentialStore::isMemoryOnly() ? QJsonValue(QStringLiteral("memory"))
                                                    : QJsonValue(QStringLiteral("keychain"));
    json["login"] = session;
    json["connection"] = state.connectionStatus();
    json["active"] = _app->isActive();
    json["monitoring"] = _app->monitor()->isRunning();
    json["coursesStatus"] = state.coursesStatus();
    json["projectUrl"] = state.projectUrl();
    json["courseTitle"] = state.courseTitle();
    json["openedUrls"] = _openedUrls;
    QJsonArray notices;
    for (const char *name : NOTICES) {
        QQuickItem *item = findNamed(_app->root(), QLatin1String(name));
        if (item && shownOnScreen(item) && item->opacity() > 0)
            notices.append(QLatin1String(name));
    }
    json["notices"] = notices;
    // The texts of the view as shown, by part name.
    QJsonObject texts;
    for (const char *name : {"title", "launch", "confirm", "message", "project_url",
                             "not_registered", "email", "title_text"}) {
        QQuickItem *item = findShown(_app->currentView(), QLatin1String(name));
        if (!item)
            item = findShown(_app->logoutOverlay(), QLatin1String(name));
        if (item && item->property("text").isValid())
            texts[QLatin1String(name)] = item->property("text").toString();
    }
    json["texts"] = texts;
    QJsonObject fields;
    for (const char *name : {"username", "password", "url"}) {
        auto *field = qobject_cast<shell::NativeText *>(
            findNamed(_app->currentView(), QLatin1String(name)));
        if (!field)
            continue;
        QJsonObject about {{"placeholder", field->isShowingPlaceholder()},
                           {"frozen", field->isFrozen()}};
        // A password field tells only how long its text is.
        if (field->displayAsPassword())
            about["length"] = field->typedText().size();
        else
            about["text"] = field->typedText();
        fields[QLatin1String(name)] = about;
    }
    json["fields"] = fields;
    // The course list as the grid holds it, with the label of each row's button where it is
    // drawn.
    if (auto *grid
        = qobject_cast<shell::CoursesDatagrid *>(findNamed(_app->currentView(), "coursesGrid"))) {
        const auto &rows = grid->model()->rows();
        QJsonArray shown;
        for (size_t i = 0; i < rows.size() && i < MAX_ROWS_SHOWN; ++i) {
            const auto &row = rows[i];
            QJsonArray texts;
            for (const QString &text : row.texts)
                texts.append(text.size() > 200 ? text.left(200) + QStringLiteral("...") : text);
            QJsonObject about {{"id", row.courseId}, {"texts", texts}};
            // The shown one: a cell of an earlier rendering may wait, hidden, to be used again.
            auto *button = qobject_cast<shell::LaunchCell *>(
                findShown(grid, QStringLiteral("launch%1").arg(i + 1)));
            if (button)
                about["button"] = button->label();
            shown.append(about);
        }
        json["courses"] = QJsonObject {{"count", int(rows.size())}, {"rows", shown}};
    }
    if (_app->roomHost().room() || !_app->roomHost().failure().isEmpty())
        json["room"] = roomState();
    json["log"] = QJsonArray::fromStringList(logLines());
    logLines().clear();
    return json;
}

} // namespace lecternhost
