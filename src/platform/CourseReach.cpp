#include "platform/CourseReach.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QJSValue>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

// The engine's wrappers: which JS object an engine gives for a QObject.
#include <private/qjsvalue_p.h>
#include <private/qqmldata_p.h>
#include <private/qquickitem_p.h>
#include <private/qv4engine_p.h>
#include <private/qv4qobjectwrapper_p.h>

namespace platform {

namespace {

constexpr auto HOLDER = "lecternContentHolder";
constexpr auto COURSE_ENGINE = "lecternCourseEngine";
constexpr auto WRAPPER_FACTORY = "qt_QmlJSWrapperFactoryMethod";

// Whether the item's class makes its JS wrappers itself, as the player's View and Stage do
// (through wrapper()): a class below QQuickItem declares the wrapper factory again.
bool makesOwnWrapper(const QQuickItem *item)
{
    const QMetaObject &base = QQuickItem::staticMetaObject;
    return item->metaObject()->indexOfClassInfo(WRAPPER_FACTORY)
        >= base.classInfoOffset() + base.classInfoCount();
}

// A stand-in refuses every use: reading, writing, asking for a key, walking its keys.
constexpr auto STAND_IN = R"((function (reach) {
    "use strict";
    return function (what) {
        function refuse(key) {
            reach.refused(what, String(key));
            throw new TypeError("the room's " + what + " is out of a movie's reach");
        }
        return new Proxy(Object.freeze({}), {
            get: function (target, key) { return refuse(key); },
            set: function (target, key) { return refuse(key); },
            has: function (target, key) { return refuse(key); },
            deleteProperty: function (target, key) { return refuse(key); },
            defineProperty: function (target, key) { return refuse(key); },
            getOwnPropertyDescriptor: function (target, key) { return refuse(key); },
            ownKeys: function () { return refuse("its keys"); },
            getPrototypeOf: function () { return refuse("its prototype"); },
            setPrototypeOf: function () { return refuse("its prototype"); },
            preventExtensions: function () { return refuse("its keys"); }
        });
    };
}))";

// The C++ class behind an object made from QML (whose own class is a generated subclass).
QString className(const QObject *object)
{
    const QMetaObject *meta = object->metaObject();
    while (meta->superClass() && QByteArray(meta->className()).contains("_QML"))
        meta = meta->superClass();
    const QString name = QLatin1String(meta->className());
    return name.mid(name.lastIndexOf(u':') + 1);
}

QString describe(const QObject *object)
{
    const QString name = className(object);
    return object->objectName().isEmpty()
        ? name
        : QStringLiteral("%1 \"%2\"").arg(name, object->objectName());
}

void giveUpMovies(const CourseReach::Player &player, QJSEngine *engine, const QString &reason)
{
    // Later: the refusal comes from inside the movie's own code.
    QTimer::singleShot(0, engine,
                       [giveUp = player.giveUpMovies, engine, reason] { giveUp(engine, reason); });
}

// What one course engine keeps: how it makes stand-ins, and the ones it gave out.
class Reach : public QObject
{
    Q_OBJECT
public:
    Reach(QQmlEngine *engine, const CourseReach::Player &player)
        : QObject(engine)
        , _engine(engine)
        , _player(player)
    {
        _make = engine->evaluate(QLatin1String(STAND_IN), QStringLiteral("coursereach.js"))
                    .call({engine->newQObject(this)});
        QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    }

    static Reach *of(const QJSEngine *engine)
    {
        return engine ? engine->findChild<Reach *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    }

    QV4::ReturnedValue standIn(const QObject *object)
    {
        const QJSValue made = _make.call({describe(object)});
        return QJSValuePrivate::asReturnedValue(&made);
    }

    // Hides a QObject that wrapper() does not see from this engine, through the engine's table
    // of objects another engine wrapped first.
    void hide(QObject *object)
    {
        if (_hidden.contains(object))
            return;
        QV4::ExecutionEngine *course = _engine->handle();
        QQmlData *data = QQmlData::get(object, true);
        if (!data || (data->jsEngineId == course->m_engineId && !data->jsWrapper.isUndefined()))
            return; // already in the hands of course code: nothing to take back
        QV4::ExecutionEngine *player = _player.engine()->handle();
        QV4::Scope scope(player);
        QV4::ScopedValue owned(scope, QV4::QObjectWrapper::wrap(player, object));
        Q_UNUSED(owned)
        data->hasTaintedV4Object = true;
        if (!course->m_multiplyWrappedQObjects)
            makeTable();
        if (!course->m_multiplyWrappedQObjects)
            return;
        const QJSValue standIn = _make.call({describe(object)});
        QV4::Scope courseScope(course);
        QV4::ScopedObject value(courseScope, QJSValuePrivate::asReturnedValue(&standIn));
        if (!value)
            return;
        course->m_multiplyWrappedQObjects->insert(object, value->d());
        _hidden.insert(object, standIn);
        connect(object, &QObject::destroyed, this, [this, object] { _hidden.remove(object); });
    }

    Q_INVOKABLE void refused(const QString &what, const QString &key)
    {
        if (_refusing)
            return;
        _refusing = true;
        const QString reason
            = QStringLiteral("the room's %1 is out of a movie's reach (%2)").arg(what, key);
        logDebug(lcPlatform(), QStringLiteral("QmlEngines"), QStringLiteral("reach"),
                 reason + QStringLiteral("; the movie is given up"));
        QTimer::singleShot(0, this, [this] { _refusing = false; });
        giveUpMovies(_player, _engine, reason);
    }

private:
    // The engine makes its table the first time it wraps an object another engine has wrapped.
    void makeTable()
    {
        QObject probe;
        QV4::ExecutionEngine *player = _player.engine()->handle();
        QV4::Scope scope(player);
        QV4::ScopedValue first(scope, QV4::QObjectWrapper::wrap(player, &probe));
        QV4::ExecutionEngine *course = _engine->handle();
        QV4::Scope courseScope(course);
        QV4::ScopedValue second(courseScope, QV4::QObjectWrapper::wrap(course, &probe));
        Q_UNUSED(first)
        Q_UNUSED(second)
    }

    QQmlEngine *_engine;
    CourseReach::Player _player;
    QJSValue _make;
    QHash<QObject *, QJSValue> _hidden;
    bool _refusing = false;
};

// Windows course content opens are taken down the moment they are about to be shown: the
// native window goes before it appears, and the movies are given up.
class WindowGuard : public QObject
{
public:
    WindowGuard(const CourseReach::Player &player, QObject *parent)
        : QObject(parent)
        , _player(player)
    { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWindowType())
            return false;
        auto *window = static_cast<QWindow *>(watched);
        if (!CourseReach::isCourseContent(window))
            return false;
        QJSEngine *engine = qmlEngine(window);
        const QString reason = window->title().isEmpty()
            ? QStringLiteral("a movie opened a window of its own")
            : QStringLiteral("a movie opened a window of its own (\"%1\")").arg(window->title());
        logDebug(lcPlatform(), QStringLiteral("QmlEngines"), QStringLiteral("window"),
                 reason + QStringLiteral(": refused, the movie is given up"));
        // Qt shows the native window right after this event; without one, nothing is shown.
        window->destroy();
        if (engine)
            giveUpMovies(_player, engine, reason);
        return true;
    }

private:
    CourseReach::Player _player;
};

} // namespace

void CourseReach::install(QQmlEngine *engine, const Player &player)
{
    if (Reach::of(engine))
        return;
    engine->setProperty(COURSE_ENGINE, true);
    new Reach(engine, player);
    static WindowGuard *guard = nullptr;
    if (!guard && QCoreApplication::instance()) {
        guard = new WindowGuard(player, QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(guard);
    }
}

quint64 CourseReach::wrapper(QQuickItem *item, QV4::ExecutionEngine *engine)
{
    if (isCourseEngine(engine->jsEngine()) && !item->property(HOLDER).toBool()
        && !isCourseContent(item)) {
        if (Reach *reach = Reach::of(engine->jsEngine()))
            return reach->standIn(item);
    }
    return QQuickItemPrivate::get(item)->_q_createJSWrapper(engine);
}

namespace {
void hideItems(Reach *reach, QQuickItem *item)
{
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (child->property(HOLDER).toBool() || CourseReach::isCourseContent(child))
            continue;
        // The player's own classes give their stand-ins themselves (wrapper()).
        if (!makesOwnWrapper(child))
            reach->hide(child);
        hideItems(reach, child);
    }
}
} // namespace

void CourseReach::hideRoom(QQmlEngine *engine)
{
    Reach *reach = Reach::of(engine);
    if (!reach)
        return;
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (isCourseContent(window))
            continue;
        reach->hide(window);
        if (auto *quick = qobject_cast<QQuickWindow *>(window)) {
            reach->hide(quick->contentItem());
            hideItems(reach, quick->contentItem());
        }
    }
}

void CourseReach::markHolder(QQuickItem *item)
{
    item->setProperty(HOLDER, true);
}

bool CourseReach::isCourseEngine(const QJSEngine *engine)
{
    return engine && engine->property(COURSE_ENGINE).toBool();
}

bool CourseReach::isCourseContent(const QObject *object)
{
    while (object) {
        if (isCourseEngine(qmlEngine(object)))
            return true;
        const auto *item = qobject_cast<const QQuickItem *>(object);
        object = item && item->parentItem() ? item->parentItem() : object->parent();
    }
    return false;
}

} // namespace platform

#include "CourseReach.moc"
