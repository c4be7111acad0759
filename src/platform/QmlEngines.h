#pragma once

#include <QString>
#include <QUrl>

#include <memory>

class QJSEngine;
class QObject;
class QQmlEngine;

namespace platform {

// QML engines set up the one way the player needs them: the player's own modules on the import
// path (qrc:/qt/qml, where lectern_add_qml_module puts every Lectern.* module), and confinement
// for content the course brings: a URL interceptor refuses every address outside the course
// folder (CourseFiles::current()), the player's resources and Qt's QML modules, and the engine's
// network access reaches only the course's own host.
class QmlEngines
{
public:
    QmlEngines() = delete;

    static constexpr auto IMPORT_PATH = "qrc:/qt/qml";

    // The player's engine for its own layouts, made on first use (owned by the app).
    static QQmlEngine *shared();
    // The engine content movies run in, made on first use (owned by the app). Apart from the
    // player's own, so that stopping course code (ScriptWatchdog) never stops the player's.
    // Its event loop is guarded: course code that Qt calls by itself and that does not come
    // back gets the movies of this engine given up (ContentLoader::abandonMovies).
    static QQmlEngine *course();
    // Whether the engine runs course content (course(), or one set up with configureCourse()).
    static bool isCourseEngine(const QJSEngine *engine);
    // Sets up an engine made elsewhere as course() is.
    static void configureCourse(QQmlEngine *engine);
    // A new engine set up as above.
    static std::unique_ptr<QQmlEngine> create(QObject *parent = nullptr);
    // Sets up an engine made elsewhere.
    static void configure(QQmlEngine *engine);
    // Only the import path: for tools that load the project's own QML from the source tree.
    static void addImportPaths(QQmlEngine *engine);

    // No compiled QML is read from or written to the user's cache folder: Qt trusts a file it
    // finds there, and one cut off by a full disk crashed the program. Call before the first
    // engine is made (Qt reads its switch once); Qt's QML_FORCE_DISK_CACHE still forces it on.
    static void turnOffDiskCache();

    // Whether the engines let a QML document, script, module or resource address through.
    static bool isAllowed(const QUrl &url);
};

} // namespace platform
