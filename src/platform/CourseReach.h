#pragma once

#include <QMetaType>
#include <QtGlobal>

class QJSEngine;
class QObject;
class QQmlEngine;
class QQuickItem;
class QString;

namespace QV4 {
struct ExecutionEngine;
}
// For the wrapper factory slot of View and Stage.
Q_DECLARE_OPAQUE_POINTER(QV4::ExecutionEngine *)

namespace platform {

// What course content (the movies of a course engine, QmlEngines::course()) can reach of the
// player around it.
//
// - The room's items, its window and the window's scene are out of reach: in a course engine
//   each of them is a stand-in that refuses every use with a TypeError. The first refusal of a
//   turn logs a "QmlEngines > reach" line, and the engine's shown movies are given up as after
//   a script that ran too long (ContentLoader::abandonMovies).
// - A movie's parent chain ends at its holder (the item its ContentLoader puts it in).
// - A window that course content opens (`Window {}`, one made from script or by a Loader) is
//   never shown: its native window goes the moment it is about to appear, with a
//   "QmlEngines > window" line, and the movies are given up the same way.
//
// The room's own engine and C++ code see everything as before.
class CourseReach
{
public:
    CourseReach() = delete;

    // What the player lends the reach of its course engines.
    struct Player
    {
        // The engine of the player's own items (QmlEngines::shared(), made when first asked).
        QQmlEngine *(*engine)() = nullptr;
        // Gives up the movies an engine shows (ContentLoader::abandonMovies).
        void (*giveUpMovies)(const QJSEngine *engine, const QString &reason) = nullptr;
    };

    // Sets up a course engine; once, when it is made.
    static void install(QQmlEngine *engine, const Player &player);
    // Whether the engine runs course content: install() set it up.
    static bool isCourseEngine(const QJSEngine *engine);

    // The JS wrapper of one of the player's items (View, Stage) for an engine: the stand-in in a
    // course engine, unless the item is course content or a holder; Qt's own otherwise.
    static quint64 wrapper(QQuickItem *item, QV4::ExecutionEngine *engine);

    // Puts the application's windows and the items of their scenes out of a course engine's
    // reach (Qt's own item types, which wrapper() does not see), but for course content and the
    // holders; called before a movie is made, so that it finds them hidden.
    static void hideRoom(QQmlEngine *engine);

    // An item the room makes for course content to stay reachable: a movie's holder.
    static void markHolder(QQuickItem *item);

    // Whether the object is course content: made by a course engine, or inside what one made.
    static bool isCourseContent(const QObject *object);
};

} // namespace platform
