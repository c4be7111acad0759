// room: plays a course folder as a learner would (--course) or as the authoring tool does
// (--authoring), in a window, headless, or walked through by a drive script.

#include "Certificates.h"
#include "Driver.h"
#include "StartupScreenshot.h"

#include "lms/LaunchAddress.h"
#include "lms/LauncherBridge.h"

#include "platform/Clock.h"
#include "platform/CourseFiles.h"
#include "platform/FileRelay.h"
#include "platform/Fonts.h"
#include "platform/LocalStore.h"
#include "platform/Log.h"
#include "platform/MediaFacility.h"
#include "platform/PageBridge.h"
#include "platform/QmlEngines.h"
#include "platform/RuntimeFacts.h"
#include "platform/Stage.h"
#include "platform/StdinReader.h"
#include "quiz/registerTemplates.h"
#include "room/Room.h"
#include "templates/registerTemplates.h"
#include "tracking/SCORM.h"
#include "tracking/SCORMApi.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "room: %s\n", qPrintable(message));
    return 2;
}

bool hasArgument(int argc, char **argv, std::initializer_list<const char *> names)
{
    for (int i = 1; i < argc; ++i) {
        for (const char *name : names) {
            if (qstrcmp(argv[i], name) == 0)
                return true;
        }
    }
    return false;
}

// Whether the window system Qt would pick has a display to open. Without one, making the
// application aborts the program.
bool hasDisplay(int argc, char **argv)
{
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    if (hasArgument(argc, argv, {"-platform", "--platform"}))
        return true; // the caller chose
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (platform.isEmpty())
        return x11 || wayland;
    if (platform.startsWith("xcb"))
        return x11;
    if (platform.startsWith("wayland"))
        return wayland;
    return true; // offscreen, eglfs, linuxfb, vnc, ...
#else
    Q_UNUSED(argc)
    Q_UNUSED(argv)
    return true;
#endif
}

} // namespace

int main(int argc, char **argv)
{
    platform::QmlEngines::turnOffDiskCache();
    // Headless runs need their platform before the application exists.
    if (hasArgument(argc, argv, {"--offscreen"})) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
            qputenv("QT_QUICK_BACKEND", "software");
    } else if (!hasDisplay(argc, argv)) {
        // Help needs no window; a start that needs one says what to do instead.
        if (!hasArgument(argc, argv, {"-h", "--help", "--help-all", "-?"}))
            return fail(QStringLiteral("no display to open a window on: add --offscreen (with "
                                       "--screenshot FILE or --drive -) to play the course "
                                       "without one"));
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // A QApplication, so that the quiz's certificate can go through the print dialog.
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Lectern"));
    QCoreApplication::setApplicationName(QStringLiteral("room"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plays a Lectern course folder."));
    parser.addHelpOption();
    const QCommandLineOption course(QStringLiteral("course"),
                                    QStringLiteral("Play the course in DIR as a learner would."),
                                    QStringLiteral("DIR"));
    const QCommandLineOption authoring(
        QStringLiteral("authoring"),
        QStringLiteral("Play DIR as the authoring tool does (sets the course path)."),
        QStringLiteral("DIR"));
    const QCommandLineOption apiUrl(QStringLiteral("api-url"),
                                    QStringLiteral("Tracking address of the hosting server."),
                                    QStringLiteral("URL"));
    const QCommandLineOption learner(
        QStringLiteral("learner"),
        QStringLiteral("Key of the learner signed in (any text): progress the server has not "
                       "received yet waits under it, whatever the session."),
        QStringLiteral("KEY"));
    const QCommandLineOption reloadTo(QStringLiteral("reload-to"),
                                      QStringLiteral("Screen to open when no progress is stored."),
                                      QStringLiteral("ID"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Folder of the local stores."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption offscreen(QStringLiteral("offscreen"),
                                       QStringLiteral("Run without a window on screen."));
    const QCommandLineOption virtualTime(
        QStringLiteral("virtual-time"),
        QStringLiteral("Run on a virtual clock that only drive commands move."));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Write the first screen to FILE (PNG) and exit."), QStringLiteral("FILE"));
    const QCommandLineOption drive(
        QStringLiteral("drive"),
        QStringLiteral("Read drive commands from FILE (- for standard input)."),
        QStringLiteral("FILE"));
    const QCommandLineOption streamServer(
        QStringLiteral("stream-server"),
        QStringLiteral("Streaming server of addresses without a host (rtmp:/vod/)."),
        QStringLiteral("HOST[:PORT]"));
    const QCommandLineOption device(
        QStringLiteral("device"),
        QStringLiteral("Play as on an android or ios device (phone layouts), or the desktop."),
        QStringLiteral("KIND"));
    const QCommandLineOption size(QStringLiteral("size"),
                                  QStringLiteral("Window size, 1070x650 unless given."),
                                  QStringLiteral("WxH"));
    const QCommandLineOption launch(
        QStringLiteral("launch"),
        QStringLiteral("Open a course from an LMS's launcher page (its lectern-room: address)."),
        QStringLiteral("ADDRESS"));
    const QCommandLineOption page(
        QStringLiteral("page"),
        QStringLiteral(
            "Wait for the launcher page on this loopback address (ws://127.0.0.1:PORT)."),
        QStringLiteral("URL"));
    const QCommandLineOption pageToken(QStringLiteral("page-token"),
                                       QStringLiteral("The page's one-time key."),
                                       QStringLiteral("TOKEN"));
    const QCommandLineOption pageOrigin(
        QStringLiteral("page-origin"),
        QStringLiteral("The origin the page is served from (https://lms.example.com)."),
        QStringLiteral("ORIGIN"));
    const QCommandLineOption pageLearner(QStringLiteral("page-learner"),
                                         QStringLiteral("The LMS's id of the learner."),
                                         QStringLiteral("ID"));
    parser.addOptions({course, authoring, apiUrl, learner, reloadTo, dataDir, offscreen,
                       virtualTime, screenshot, drive, streamServer, device, size, launch, page,
                       pageToken, pageOrigin, pageLearner});
    parser.process(app);
    // Course code reads the command line (Qt.application.arguments), which Qt takes from main's
    // argc and argv: with the options read, it is the program alone.
    argc = std::min(argc, 1);

    // The launcher page of an LMS: the bridge to it, and the course's address when no local copy
    // is given.
    std::optional<lms::LaunchAddress> launched;
    if (parser.isSet(launch) && parser.isSet(page))
        return fail(QStringLiteral("give either --launch or --page, not both"));
    if (parser.isSet(launch) || parser.isSet(page)) {
        QString error;
        if (parser.isSet(launch)) {
            launched = lms::LaunchAddress::parse(parser.value(launch), &error);
        } else {
            lms::LaunchAddress given;
            given.page = QUrl(parser.value(page));
            given.token = parser.value(pageToken);
            given.origin = parser.value(pageOrigin);
            given.learner = parser.value(pageLearner);
            if (given.check(&error))
                launched = given;
        }
        if (!launched)
            return fail(error);
        if (parser.isSet(apiUrl))
            return fail(QStringLiteral("a course opened from an LMS page takes no --api-url"));
    }

    if (parser.isSet(course) && parser.isSet(authoring))
        return fail(QStringLiteral("give exactly one of --course DIR and --authoring DIR"));
    const bool asAuthoringTool = parser.isSet(authoring);
    QString folder = parser.value(asAuthoringTool ? authoring : course);
    // The course on the LMS comes through the launcher page, which has the learner's sign-in.
    const bool fromPage = folder.isEmpty() && launched && !launched->course.isEmpty();
    if (fromPage)
        folder = launched->course.toString();
    if (folder.isEmpty())
        return fail(QStringLiteral("give exactly one of --course DIR and --authoring DIR"));
    // A course folder on a web server (the package's course on the LMS) is played from there.
    const QUrl folderUrl(folder);
    const bool remote
        = !asAuthoringTool && (folderUrl.scheme() == u"http" || folderUrl.scheme() == u"https");
    const QFileInfo folderInfo(folder);
    if (!remote && !folderInfo.isDir())
        return fail(QStringLiteral("%1 is not a course folder (no such directory)").arg(folder));

    QSize windowSize(room::Room::DEFAULT_SCENE_WIDTH, room::Room::DEFAULT_SCENE_HEIGHT);
    if (parser.isSet(size)) {
        const QStringList parts = parser.value(size).split(u'x');
        bool wideOk = false;
        bool highOk = false;
        const int wide = parts.size() == 2 ? parts[0].toInt(&wideOk) : 0;
        const int high = parts.size() == 2 ? parts[1].toInt(&highOk) : 0;
        if (!wideOk || !highOk || wide < 1 || high < 1 || wide > 10000 || high > 10000)
            return fail(QStringLiteral("--size takes WIDTHxHEIGHT in pixels, such as 844x390"));
        windowSize = QSize(wide, high);
    }
    if (parser.isSet(virtualTime))
        platform::Clock::useVirtualTime();
    if (parser.isSet(dataDir)) {
        QDir().mkpath(parser.value(dataDir));
        platform::LocalStore::setDataDirectory(parser.value(dataDir));
    }
    platform::LocalStore::keepDataDirectory();
    // One room per data folder: a second one would write its older progress over the first's.
    if (QString error; !platform::LocalStore::claimDataDirectory(&error))
        return fail(error);
    platform::Fonts::install();
    templates::registerTemplates();
    quiz::registerTemplates();
    roomhost::setUpCertificates(parser.isSet(drive) || parser.isSet(offscreen)
                                    || parser.isSet(screenshot),
                                parser.value(dataDir));
    if (parser.isSet(streamServer))
        platform::MediaFacility::setLocalServer(parser.value(streamServer));
    platform::RuntimeFacts::setPlayerType(
        QString::fromLatin1(asAuthoringTool ? platform::RuntimeFacts::AUTHORING_TOOL
                                            : platform::RuntimeFacts::STANDALONE));
    // After the player type, which the facts of a device keep.
    if (parser.isSet(device)) {
        const QString kind = parser.value(device);
        platform::RuntimeFacts facts = platform::RuntimeFacts::current();
        if (kind == u"android") {
            facts.os = QStringLiteral("Linux");
            facts.manufacturer = QStringLiteral("Android Linux");
        } else if (kind == u"ios") {
            facts.os = QStringLiteral("iPhone OS");
            facts.manufacturer = QStringLiteral("Qt iOS");
        } else if (kind != u"desktop") {
            return fail(QStringLiteral("--device takes android, ios or desktop"));
        }
        platform::RuntimeFacts::override(facts);
    }
    // As a learner's player the room sits in the course folder; the authoring tool instead
    // points the room at the folder through its course path.
    const QString absoluteFolder = remote ? folder : folderInfo.absoluteFilePath();
    platform::CourseFiles::setCurrent(
        platform::CourseFiles(asAuthoringTool ? QStringLiteral("/") : absoluteFolder));

    std::shared_ptr<lms::LauncherBridge> bridge;
    if (launched) {
        bridge = std::make_shared<lms::LauncherBridge>(*launched);
        QString error;
        if (!bridge->listen(&error))
            return fail(error);
        platform::PageBridge::install(bridge);
        if (fromPage)
            platform::FileRelay::install(bridge, platform::CourseFiles::current().root());
        QObject::connect(bridge.get(), &lms::LauncherBridge::closeRequested, &app, [&] {
            if (!parser.isSet(drive))
                QCoreApplication::quit();
        });
    }

    std::unique_ptr<roomhost::Driver> driver;
    platform::StdinReader *reader = nullptr;
    if (parser.isSet(drive))
        platform::setLogSink(&roomhost::Driver::collectLog);

    QQuickWindow window;
    window.setTitle(QStringLiteral("Lectern"));
    window.resize(windowSize);
    window.setColor(QColor(0x0b1220));
    platform::Stage stage(&window);

    room::Room *room = room::Room::create();
    if (!room)
        return fail(QStringLiteral("the room's layout could not be made"));
    room->apiUrl = parser.value(apiUrl);
    room->learner = parser.value(learner);
    room->reloadToId = parser.value(reloadTo);
    if (asAuthoringTool)
        room->setCoursePath(absoluteFolder);
    // A script's run opens no browser: the room's debug line records the page instead.
    if (parser.isSet(drive))
        room->openPage = [](const QUrl &) {
        };
    QObject::connect(room, &room::Room::closeRequested, &app, [&] {
        if (!parser.isSet(drive))
            QCoreApplication::quit();
    });
    stage.addChild(room);
    window.show();

    if (parser.isSet(drive)) {
        const QString script = parser.value(drive);
        driver = std::make_unique<roomhost::Driver>(&window, room, stdout);
        QObject::connect(driver.get(), &roomhost::Driver::finished, &app,
                         [](int code) { QCoreApplication::exit(code); });
        if (script == u"-") {
            // Not a child of the application: a script that sends "quit" and keeps its end of
            // the pipe open leaves the reader blocked, and destroying a running thread aborts.
            reader = new platform::StdinReader;
            QObject::connect(reader, &platform::StdinReader::line, driver.get(),
                             &roomhost::Driver::addLine);
            QObject::connect(reader, &platform::StdinReader::ended, driver.get(),
                             &roomhost::Driver::endOfInput);
            reader->start();
        } else {
            QFile file(script);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                return fail(QStringLiteral("cannot read the drive script ") + script);
            const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            for (const QString &line : lines)
                driver->addLine(line);
            driver->endOfInput();
        }
    } else if (parser.isSet(screenshot)) {
        new roomhost::StartupScreenshot(&window, room, parser.value(screenshot));
    }

    const int code = app.exec();
    driver.reset();
    // The learner closes the course: the room leaves the display and commits, as on a pause.
    // Its send gets the time the loader would give it.
    room->setParentItem(nullptr);
    QElapsedTimer closing;
    closing.start();
    for (auto *tracking = tracking::SCORM::getInterface(); tracking && tracking->isExchanging()
         && closing.elapsed() < tracking::SCORMApi::TIMEOUT + 1000;)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    delete room;
    tracking::SCORM::reset();
    platform::PageBridge::install(nullptr);
    platform::FileRelay::install(nullptr, {});
    bridge.reset();
    // A reader still waiting for input goes with the process.
    if (reader && reader->isFinished())
        delete reader;
    return code;
}
