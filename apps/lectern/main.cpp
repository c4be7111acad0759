// lectern: the app. Signs the learner in at the hosting server (or opens the course without
// signing in), shows the launch offer and the learner's courses; in a window, headless, or
// walked through by a drive script.

#include "AppDriver.h"
#include "Certificates.h"

#include "shell/App.h"
#include "shell/ConfigFile.h"
#include "shell/LoginState.h"
#include "shell/ReachabilityMonitor.h"
#include "shell/RoomHost.h"
#include "shell/State.h"

#include "platform/Clock.h"
#include "platform/CredentialStore.h"
#include "platform/Fonts.h"
#include "platform/LocalStore.h"
#include "platform/Log.h"
#include "platform/QmlEngines.h"
#include "platform/RuntimeFacts.h"
#include "platform/Stage.h"
#include "platform/StdinReader.h"
#include "quiz/registerTemplates.h"
#include "templates/registerTemplates.h"
#include "tracking/SCORM.h"
#include "tracking/SCORMApi.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "lectern: %s\n", qPrintable(message));
    return 2;
}

bool hasArgument(int argc, char **argv, const char *name)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], name) == 0)
            return true;
    }
    return false;
}

// Writes the window once the first view is drawn, then ends the program.
void screenshotWhenShown(QQuickWindow *window, shell::App *app, const QString &file)
{
    auto write = [window, file] {
        const QImage image = window->grabWindow();
        const bool ok = !image.isNull() && image.save(file, "PNG");
        if (!ok)
            std::fprintf(stderr, "lectern: cannot write %s\n", qPrintable(file));
        QCoreApplication::exit(ok ? 0 : 1);
    };
    // Pictures and layouts are in place once a frame or two has passed.
    auto settle = [write] {
        auto &clock = platform::Clock::instance();
        if (clock.isVirtual())
            clock.advance(200);
        QTimer::singleShot(0, write);
    };
    if (app->currentView())
        QTimer::singleShot(0, settle);
    else
        QObject::connect(
            app, &shell::App::viewShown, app, [settle] { QTimer::singleShot(0, settle); },
            Qt::SingleShotConnection);
}

} // namespace

int main(int argc, char **argv)
{
    platform::QmlEngines::turnOffDiskCache();
    if (hasArgument(argc, argv, "--offscreen")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
            qputenv("QT_QUICK_BACKEND", "software");
    }
    // A QApplication, so that the course's certificate can go through the print dialog.
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Lectern"));
    QCoreApplication::setApplicationName(QStringLiteral("lectern"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The Lectern app."));
    parser.addHelpOption();
    const QCommandLineOption appConfig(
        QStringLiteral("app-config"),
        QStringLiteral("The app configuration (xml/ios.xml) to use in place of the app's own; "
                       "its logos are looked for beside its xml/ folder."),
        QStringLiteral("FILE"));
    const QCommandLineOption course(
        QStringLiteral("course"),
        QStringLiteral("The course folder the app carries, in place of the build's."),
        QStringLiteral("DIR"));
    const QCommandLineOption defaultHost(
        QStringLiteral("default-host"),
        QStringLiteral("The default hosting server (scheme and host), in place of the build's."),
        QStringLiteral("URL"));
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
        QStringLiteral("Write the first view to FILE (PNG) and exit."), QStringLiteral("FILE"));
    const QCommandLineOption drive(
        QStringLiteral("drive"),
        QStringLiteral("Read drive commands from FILE (- for standard input)."),
        QStringLiteral("FILE"));
    const QCommandLineOption device(
        QStringLiteral("device"),
        QStringLiteral("Run as on an android or ios device, or the desktop."),
        QStringLiteral("KIND"));
    const QCommandLineOption size(QStringLiteral("size"),
                                  QStringLiteral("Window size, 1070x650 unless given."),
                                  QStringLiteral("WxH"));
    const QCommandLineOption allowInsecure(
        QStringLiteral("allow-insecure"),
        QStringLiteral("Send the password over plain http to other machines too (trials only)."));
    const QCommandLineOption noKeychain(
        QStringLiteral("no-keychain"),
        QStringLiteral("Keep the password in memory for the run, asking no keychain."));
    parser.addOptions({appConfig, course, defaultHost, dataDir, offscreen, virtualTime, screenshot,
                       drive, device, size, allowInsecure, noKeychain});
    parser.process(app);
    // Course code reads the command line (Qt.application.arguments), which Qt takes from main's
    // argc and argv: with the options read, it is the program alone.
    argc = std::min(argc, 1);

    QSize windowSize(shell::App::ROOM_WIDTH, shell::App::ROOM_HEIGHT);
    if (parser.isSet(size)) {
        const QStringList parts = parser.value(size).split(u'x');
        bool wideOk = false;
        bool highOk = false;
        const int wide = parts.size() == 2 ? parts[0].toInt(&wideOk) : 0;
        const int high = parts.size() == 2 ? parts[1].toInt(&highOk) : 0;
        if (!wideOk || !highOk || wide < 1 || high < 1 || wide > 10000 || high > 10000)
            return fail(QStringLiteral("--size takes WIDTHxHEIGHT in pixels, such as 390x844"));
        windowSize = QSize(wide, high);
    }
    if (parser.isSet(virtualTime))
        platform::Clock::useVirtualTime();
    if (parser.isSet(dataDir)) {
        QDir().mkpath(parser.value(dataDir));
        platform::LocalStore::setDataDirectory(parser.value(dataDir));
    }
    platform::LocalStore::keepDataDirectory();
    // One program per data folder (this app, another, or a room): a second one would write
    // its older login and progress over the first's.
    if (QString error; !platform::LocalStore::claimDataDirectory(&error))
        return fail(error);
    if (parser.isSet(defaultHost)) {
        const QUrl host(parser.value(defaultHost));
        if (!host.isValid() || host.host().isEmpty()
            || (host.scheme() != u"http" && host.scheme() != u"https"))
            return fail(QStringLiteral("--default-host takes an address such as "
                                       "https://learn.example.com"));
        shell::State::setDefaultHost(parser.value(defaultHost));
    }
    if (parser.isSet(allowInsecure))
        shell::LoginState::setAllowInsecure(true);
    if (parser.isSet(noKeychain))
        platform::CredentialStore::useMemoryOnly();
    platform::RuntimeFacts::setPlayerType(
        QString::fromLatin1(platform::RuntimeFacts::INSTALLED_APP));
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
    const QString config = parser.isSet(appConfig)
        ? parser.value(appConfig)
        : QString::fromLatin1(shell::ConfigFile::BUILT_IN);
    platform::Fonts::install();
    templates::registerTemplates();
    quiz::registerTemplates();
    roomhost::setUpCertificates(parser.isSet(drive) || parser.isSet(offscreen)
                                    || parser.isSet(screenshot),
                                parser.value(dataDir));

    std::unique_ptr<lecternhost::AppDriver> driver;
    platform::StdinReader *reader = nullptr;
    if (parser.isSet(drive))
        platform::setLogSink(&lecternhost::AppDriver::collectLog);

    QQuickWindow window;
    window.setTitle(QStringLiteral("Lectern"));
    window.resize(windowSize);
    window.setColor(QColor(0xeef1f6));
    platform::Stage stage(&window);
    // The app's views follow the window: one point per window unit.
    stage.setScaleMode(platform::Stage::ScaleMode::NoScale);

    shell::App shellApp(&stage, config);
    shellApp.roomHost().setCourseFolder(parser.isSet(course) ? parser.value(course)
                                                             : QStringLiteral(LECTERN_APP_COURSE));
    if (parser.isSet(drive)) {
        driver = std::make_unique<lecternhost::AppDriver>(&window, &shellApp, stdout);
        // The browser and the mail program are not opened: the walk records what would be.
        for (const char *scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), driver.get(), "openUrl");
        shellApp.monitor()->setUseSystemHint(false);
    } else {
        shellApp.followApplicationState();
    }
    window.show();
    shellApp.start();

    if (parser.isSet(drive)) {
        QObject::connect(driver.get(), &lecternhost::AppDriver::finished, &app,
                         [](int code) { QCoreApplication::exit(code); });
        const QString script = parser.value(drive);
        if (script == u"-") {
            reader = new platform::StdinReader;
            QObject::connect(reader, &platform::StdinReader::line, driver.get(),
                             &lecternhost::AppDriver::addLine);
            QObject::connect(reader, &platform::StdinReader::ended, driver.get(),
                             &lecternhost::AppDriver::endOfInput);
            reader->start();
        } else {
            QFile file(script);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                return fail(QStringLiteral("cannot read the drive script ") + script);
            for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n'))
                driver->addLine(line);
            driver->endOfInput();
        }
    } else if (parser.isSet(screenshot)) {
        screenshotWhenShown(&window, &shellApp, parser.value(screenshot));
    }

    const int code = app.exec();
    // The learner closes the app: the course leaves the display and commits, as on a pause. Its
    // send gets the time the loader would give it.
    shellApp.roomHost().close();
    QElapsedTimer closing;
    closing.start();
    for (auto *tracking = tracking::SCORM::getInterface(); tracking && tracking->isExchanging()
         && closing.elapsed() < tracking::SCORMApi::TIMEOUT + 1000;)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    if (driver) {
        for (const char *scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    driver.reset();
    if (reader && reader->isFinished())
        delete reader;
    return code;
}
