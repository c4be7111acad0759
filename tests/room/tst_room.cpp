#include "common/Log.h"
#include "course/Log.h"
#include "hostilecourse.h"
#include "media/Log.h"

#include "room/Background.h"
#include "room/ErrorFilter.h"
#include "room/Log.h"
#include "room/Room.h"
#include "room/ScreenNavigator.h"
#include "room/SectionTitle.h"
#include "room/VariablesView.h"
#include "tracking/Log.h"

#include "course/MenuXMLData.h"
#include "course/ScreensList.h"
#include "course/XMLData.h"
#include "media/Alert.h"
#include "media/LoadingScreen.h"
#include "platform/Clock.h"
#include "platform/CourseFiles.h"
#include "platform/Fonts.h"
#include "platform/HttpLoader.h"
#include "platform/LocalStore.h"
#include "platform/Log.h"
#include "platform/MovieClip.h"
#include "platform/RuntimeFacts.h"
#include "platform/ScriptWatchdog.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "tracking/SCORM.h"
#include "tracking/SCORMSharedObject.h"
#include "tracking/Variables.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using platform::Clock;
using platform::RuntimeFacts;
using room::Room;

namespace {
// Notes what the room's loading screen shows as each narrator file is asked for.
class RecordingNetwork : public QNetworkAccessManager
{
public:
    // The test's room, made after the network is.
    explicit RecordingNetwork(const QPointer<Room> &room)
        : room(room)
    { }
    QStringList videoRequests;
    const QPointer<Room> &room;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *data) override
    {
        const QString name = request.url().fileName();
        if (name.endsWith(QLatin1String(".mp4")) || name.endsWith(QLatin1String(".flv"))) {
            media::LoadingScreen *screen = room ? room->loadingScreen() : nullptr;
            videoRequests << name + QLatin1Char(' ')
                    + (screen ? screen->preloader()->percentText() : QStringLiteral("-"));
        }
        return QNetworkAccessManager::createRequest(operation, request, data);
    }
};
// Keeps an address, as the server back-end does, and counts how it is reloaded.
class AddressedBackend : public tracking::SCORMSharedObject
{
public:
    QString address = QStringLiteral("http://h/a");
    int loads = 0;
    QStringList newAddresses;
    // False: a load never ends, as with a server that keeps silent.
    bool answers = true;

    void load() override
    {
        ++loads;
        if (answers)
            SCORMSharedObject::load();
    }
    QString apiUrl() const override { return address; }
    void setApiUrl(const QString &url) override
    {
        newAddresses << url;
        address = url;
        SCORMSharedObject::load();
    }
};

QStringList g_log;
void collectLog(const QString &line)
{
    g_log << line;
}
} // namespace

// The room in-process, in an offscreen window on virtual time.
class TestRoom : public QObject
{
    Q_OBJECT

    QTemporaryDir _data;
    std::unique_ptr<QQuickWindow> _window;
    std::unique_ptr<platform::Stage> _stage;
    QPointer<Room> _room;

    static QString fixture(const char *name)
    {
        return QStringLiteral(LECTERN_FIXTURES_DIR "/") + QLatin1String(name);
    }

    // Lets the room's fetches of local files finish and what is due now run.
    void settle()
    {
        for (int round = 0; round < 50; ++round) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            Clock::instance().advance(0);
            if (_room && !_room->isFetching() && round > 3)
                break;
        }
    }

    Room *start(const QString &folder, const QString &coursePath = {}, bool run = true)
    {
        platform::CourseFiles::setCurrent(
            platform::CourseFiles(coursePath.isEmpty() ? folder : QStringLiteral("/")));
        _room = Room::create();
        if (!_room)
            return nullptr;
        _room->setCoursePath(coursePath);
        _room->openPage = [](const QUrl &) {
        };
        _stage->addChild(_room);
        if (run)
            settle();
        return _room;
    }

private Q_SLOTS:
    void initTestCase()
    {
        Clock::useVirtualTime();
        platform::Fonts::install();
        platform::LocalStore::setDataDirectory(_data.path());
        platform::setLogSink(collectLog);
    }

    void init()
    {
        _window = std::make_unique<QQuickWindow>();
        _window->resize(1070, 650);
        _stage = std::make_unique<platform::Stage>(_window.get());
        _window->show();
    }

    void cleanup()
    {
        delete _room;
        _stage.reset();
        _window.reset();
        tracking::SCORM::reset();
        tracking::Variables::reset();
        RuntimeFacts::clearOverride();
        g_log.clear();
        // Every test starts without stored progress: the room restores what it finds.
        platform::LocalStore::closeAll();
        for (const QString &file : QDir(_data.path()).entryList(QDir::Files))
            QFile::remove(QDir(_data.path()).filePath(file));
    }

    // Puts a back-end with an address in place of the one the room chose.
    AddressedBackend *useAddressedBackend()
    {
        auto backend = std::make_unique<AddressedBackend>();
        AddressedBackend *kept = backend.get();
        tracking::SCORM::initializeWith(std::move(backend));
        return kept;
    }

    void introNeverPlaysInAnInstalledApp()
    {
        RuntimeFacts facts = RuntimeFacts::current();
        facts.playerType = QString::fromLatin1(RuntimeFacts::INSTALLED_APP);
        RuntimeFacts::override(facts);
        Room *room = start(fixture("ok-room-intro"));
        QVERIFY(room);
        QCOMPARE(room->phase(), Room::Phase::Running);
        QVERIFY(room->xmlData());
        QVERIFY(room->xmlData()->intro().showIntro());
    }

    void introPlaysInTheStandalonePlayer()
    {
        Room *room = start(fixture("ok-room-intro"));
        QVERIFY(room);
        QCOMPARE(room->phase(), Room::Phase::Intro);
        QCOMPARE(room->introHolder()->childItems().size(), 1);
        Clock::instance().advance(2000);
        settle();
        QCOMPARE(room->phase(), Room::Phase::Running);
        QVERIFY(room->introHolder()->childItems().isEmpty());
    }

    // An intro whose script never returns is given up, and the course starts as if skipped.
    // (The watchdog's limit is lowered so that this takes a moment; nothing here waits.)
    void introThatNeverReturnsIsSkipped_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("while it is made") << "Component.onCompleted: { while (true) { } }";
        QTest::newRow("on a frame") << "FrameScript { frame: 2; onEntered: { for (;;) { } } }";
    }
    void introThatNeverReturnsIsSkipped()
    {
        QFETCH(QString, body);
        QTemporaryDir course;
        QDir().mkpath(course.filePath("xml"));
        QVERIFY(QFile::copy(fixture("ok-room-intro/xml/information.xml"),
                            course.filePath("xml/information.xml")));
        QFile intro(course.filePath("intro.qml"));
        QVERIFY(intro.open(QIODevice::WriteOnly));
        intro.write("import QtQuick\nimport Lectern.Movie\nMovieClip { totalFrames: 30\n"
                    + body.toUtf8() + "\n}\n");
        intro.close();
        platform::ScriptWatchdog::setLimit(200);
        const auto restore = qScopeGuard([] { platform::ScriptWatchdog::setLimit(1000); });

        Room *room = start(course.path());
        QVERIFY(room);
        Clock::instance().advance(100);
        settle();
        QVERIFY(room->phase() >= Room::Phase::Menu);
        QVERIFY(room->introHolder()->childItems().isEmpty());
    }

    // The host may take the room away at any moment of its start-up: nothing of it goes on,
    // and late completions (the document's, the intro's) find nothing to do.
    void removalStopsTheStartUp_data()
    {
        QTest::addColumn<bool>("run");
        QTest::addColumn<int>("phase");
        QTest::newRow("while the document is fetched") << false << int(Room::Phase::Loading);
        QTest::newRow("during the intro") << true << int(Room::Phase::Intro);
    }
    void removalStopsTheStartUp()
    {
        QFETCH(bool, run);
        QFETCH(int, phase);
        Room *room = start(fixture("ok-room-intro"), {}, run);
        QVERIFY(room);
        QCOMPARE(int(room->phase()), phase);
        room->setParentItem(nullptr);
        QVERIFY(room->introHolder()->childItems().isEmpty());
        Clock::instance().advance(2000); // the intro would have completed by now
        settle();
        QCOMPARE(int(room->phase()), phase);
        QVERIFY(!room->xmlData());
        QVERIFY(!room->background()->isStarted());
    }

    // The loading screen counts the file being fetched; files that cannot be had are skipped.
    void narratorVideosArePreloadedOneByOne_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("all there")
            << "ok-room-preload" << QStringList {"intro.mp4 1 / 2", "basics.flv 2 / 2"};
        QTest::newRow("one missing")
            << "ok-room-preload-missing" << QStringList {"missing.mp4 1 / 2", "present.mp4 2 / 2"};
    }
    void narratorVideosArePreloadedOneByOne()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, requests);
        RecordingNetwork network(_room);
        platform::HttpLoader::setNetwork(&network);
        const auto restore = qScopeGuard([] { platform::HttpLoader::setNetwork(nullptr); });
        Room *room = start(fixture(qPrintable(folder)));
        QVERIFY(room);
        QCOMPARE(network.videoRequests, requests);
        QVERIFY(room->phase() >= Room::Phase::Menu);
        QVERIFY(!room->loadingScreen());
    }

    // Every narrator file but the last leaves the course folder: each refusal is passed over
    // without the preload calling itself again.
    void manyRefusedNarratorFilesAreSkipped()
    {
        QTemporaryDir course;
        QVERIFY(hostilecourse::writeRefusedNarrators(course.path(), 40000,
                                                     fixture("ok-room-preload/video/intro.mp4")));

        RecordingNetwork network(_room);
        platform::HttpLoader::setNetwork(&network);
        const auto restore = qScopeGuard([] { platform::HttpLoader::setNetwork(nullptr); });
        Room *room = start(course.path());
        QVERIFY(room);
        QCOMPARE(network.videoRequests, QStringList {"intro.mp4 40001 / 40001"});
        QVERIFY(room->phase() >= Room::Phase::Menu);
        QVERIFY(!room->loadingScreen());
    }

    // The document past the reader's limit is refused before it is read (the file is sparse).
    void aDocumentPastTheSizeLimitIsNotRead()
    {
        QTemporaryDir course;
        QDir().mkpath(course.filePath("xml"));
        QFile document(course.filePath("xml/information.xml"));
        QVERIFY(document.open(QIODevice::WriteOnly));
        QVERIFY(document.resize(course::XMLData::MAX_DOCUMENT_SIZE + 1));
        document.close();
        Room *room = start(course.path());
        QVERIFY(room);
        QVERIFY(media::Alert::isShowing());
        const QString text = media::Alert::instance()->bodyPlainText();
        QVERIFY2(text.contains("is larger than 256 MB"), qPrintable(text));
        QCOMPARE(room->phase(), Room::Phase::Loading);
        media::Alert::instance()->close();
    }

    // A course file that links outside the folder, or is a FIFO, fails like a missing one; the
    // room neither follows the link nor waits for a writer. The folder is made here: a copy of
    // a fixture in course/, with `file` replaced by a FIFO or by a link to a copy in outside/.
    void hostileCourseFilesFailLikeMissingOnes_data()
    {
        QTest::addColumn<QString>("fixtureName");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("fifo");
        QTest::addColumn<bool>("alert");
        QTest::newRow("document is a FIFO") << "ok-room-intro"
                                            << "xml/information.xml" << true << true;
        QTest::newRow("document links outside") << "ok-room-intro"
                                                << "xml/information.xml" << false << true;
        QTest::newRow("intro is a FIFO") << "ok-room-intro"
                                         << "intro.qml" << true << false;
        QTest::newRow("intro links outside") << "ok-room-intro"
                                             << "intro.qml" << false << false;
        QTest::newRow("narrator file is a FIFO") << "ok-room-preload"
                                                 << "video/intro.mp4" << true << false;
        QTest::newRow("narrator folder links outside") << "ok-room-preload"
                                                       << "video" << false << false;
    }
    void hostileCourseFilesFailLikeMissingOnes()
    {
        QFETCH(QString, fixtureName);
        QFETCH(QString, file);
        QFETCH(bool, fifo);
        QFETCH(bool, alert);
        QTemporaryDir top;
        const QDir dir(top.path());
        QProcess copy;
        copy.start("cp", {"-r", fixture(qPrintable(fixtureName)), dir.filePath("course")});
        QVERIFY(copy.waitForFinished() && copy.exitCode() == 0);
        const QString target = dir.filePath("course/" + file);
        QVERIFY(dir.mkpath("outside/" + QFileInfo(file).path()));
        QVERIFY(QFile::rename(target, dir.filePath("outside/" + file)));
        if (fifo)
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(dir.filePath("outside/" + file), target));

        RecordingNetwork network(_room);
        platform::HttpLoader::setNetwork(&network);
        const auto restore = qScopeGuard([] { platform::HttpLoader::setNetwork(nullptr); });
        Room *room = start(dir.filePath("course"));
        QVERIFY(room);
        QVERIFY(room->introHolder()->childItems().isEmpty());
        QCOMPARE(media::Alert::isShowing(), alert);
        if (alert) {
            QCOMPARE(room->phase(), Room::Phase::Loading);
            media::Alert::instance()->close();
        } else {
            QCOMPARE(room->phase(), Room::Phase::Running);
            QVERIFY(!network.videoRequests.join(' ').contains("intro.mp4"));
        }
    }

    void coursePathPutsTheRoomInsideTheAuthoringTool()
    {
        const QString folder = fixture("ok-room-intro");
        Room *room = start(folder, folder);
        QVERIFY(room);
        QCOMPARE(room->absoluteCoursePath(), folder + QLatin1Char('/'));
        QVERIFY(room->insideTessel());
        QVERIFY(room->showSecondMenu());
        QCOMPARE(room->phase(), Room::Phase::Running); // no intro inside the authoring tool
    }

    void controlsStartHiddenAndTheOtherPartsShowThem()
    {
        // Before the course document has arrived and the first screen shows them.
        Room *room = start(fixture("ok-room-preload"), {}, false);
        QVERIFY(room);
        for (const char *name : {"offlineDataAlert", "fastMenuBtn", "RefreshBtn", "toggleNarrator",
                                 "HomeBtn", "progress", "sectionTitle"})
            QVERIFY2(!room->child<QQuickItem>(QLatin1String(name))->isVisible(), name);
        QVERIFY(room->child<QQuickItem>(QStringLiteral("HelpBtn"))->isVisible());

        room->setProgress(45);
        QCOMPARE(room->progressText(), QStringLiteral("45%"));
        QCOMPARE(room->find(QStringLiteral("progress/p"))->property("scaleX").toDouble(), 0.45);

        room->setSectionTitle(QStringLiteral("Basics"));
        for (const char *name : {"RefreshBtn", "toggleNarrator", "HomeBtn", "sectionTitle"})
            QVERIFY2(room->child<QQuickItem>(QLatin1String(name))->isVisible(), name);
        QCOMPARE(room->sectionTitle()->title(), QStringLiteral("Basics"));
        QCOMPARE(room->sectionTitle()->titleField()->text(), QStringLiteral("Basics"));
        // The banner springs back in from the left over 1.5 s (again when the course's first
        // screen sets its own title meanwhile).
        QVERIFY(room->sectionTitle()->x() < 0);
        Clock::instance().advance(1600);
        settle();
        Clock::instance().advance(1600);
        QCOMPARE(room->sectionTitle()->x(), 20.0);
        QCOMPARE(room->toggleNarrator()->currentFrame(), 1);
    }

    // Messages go through the process's real handler: what reaches the handler the room found
    // installed is what was not dropped.
    void streamErrorsAreDroppedWhileTheRoomRuns_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("missing picture")
            << "qml"
            << "qrc:/x.qml:3:5: QML Image: Cannot open: file:///c/images/4.jpg" << true;
        QTest::newRow("unreachable file")
            << "default"
            << "Error transferring http://h/c/v.mp4 - server replied: Not Found" << true;
        QTest::newRow("the room's own line quoting one")
            << "lectern.room"
            << "> Room > preloadNarratorVideos > v.mp4: Error transferring file:///c/v.mp4"
            << false;
        QTest::newRow("quoted further in") << "default"
                                           << "A course note: Cannot open: the lid" << false;
        QTest::newRow("other error") << "qml"
                                     << "TypeError: Cannot read property 'x' of null" << false;
        QTest::newRow("plain warning") << "default"
                                       << "Clock: switching to virtual time" << false;
    }
    void streamErrorsAreDroppedWhileTheRoomRuns()
    {
        QFETCH(QString, category);
        QFETCH(QString, message);
        QFETCH(bool, dropped);
        static QStringList received;
        received.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { received << text; });
        const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
        const QByteArray name = category.toUtf8();
        const QLoggingCategory logCategory(name.constData());
        const auto send = [&] {
            QMessageLogger().warning(logCategory).noquote() << message;
        };

        Room *room = start(fixture("ok-room-preload"));
        QVERIFY(room);
        QVERIFY(room::ErrorFilter::isInstalled());
        received.clear();
        send();
        QCOMPARE(received.contains(message), !dropped);

        room->setParentItem(nullptr);
        QVERIFY(!room::ErrorFilter::isInstalled());
        received.clear();
        send();
        QVERIFY(received.contains(message)); // the filter went with the room
    }

    void resumeReloadsTrackingOnce_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("loads");
        QTest::addColumn<QStringList>("newAddresses");
        QTest::newRow("no address") << QString() << 1 << QStringList {};
        QTest::newRow("same address") << "http://h/a" << 1 << QStringList {};
        QTest::newRow("other address") << "http://h/b" << 0 << QStringList {"http://h/b"};
    }
    void resumeReloadsTrackingOnce()
    {
        QFETCH(QString, address);
        QFETCH(int, loads);
        QFETCH(QStringList, newAddresses);
        Room *room = start(fixture("ok-room-preload"));
        QVERIFY(room);
        QCOMPARE(room->phase(), Room::Phase::Running);
        AddressedBackend *backend = useAddressedBackend();
        room->resumeFromHost(address);
        settle();
        QCOMPARE(backend->loads, loads);
        QCOMPARE(backend->newAddresses, newAddresses);
        QVERIFY(g_log.contains("> Room > showLoadingScreen > REFRESHING USER DATA"));
        QVERIFY(!room->loadingScreen());
    }

    // The learner closes the course while it waits for the server: the answer that comes later
    // finds no listener of the room.
    void aRoomGoneBeforeTheReloadLeavesNoListener()
    {
        Room *room = start(fixture("ok-room-preload"));
        QVERIFY(room);
        AddressedBackend *backend = useAddressedBackend();
        backend->answers = false;
        const int listeners = backend->signalSet().loaded().numListeners();
        room->resumeFromHost({});
        room->resumeFromHost({});
        settle();
        QCOMPARE(backend->signalSet().loaded().numListeners(), listeners + 1);
        delete _room;
        QCOMPARE(backend->signalSet().loaded().numListeners(), listeners);
        backend->signalSet().loaded().dispatch(true);
    }

    // The stored main screen ID is read by the integer rule of lesson locations.
    void resumeRestoresWhenTheStoredScreenIsAhead_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("restore");
        QTest::newRow("ahead") << "2" << true;
        QTest::newRow("ahead, with a fraction") << "2.0" << true;
        QTest::newRow("the current one") << "1" << false;
        QTest::newRow("not a number") << "two" << false;
    }
    void resumeRestoresWhenTheStoredScreenIsAhead()
    {
        QFETCH(QString, stored);
        QFETCH(bool, restore);
        Room *room = start(fixture("ok-room-preload"));
        QVERIFY(room);
        QCOMPARE(room->screenNavigator()->currentMainScreenId(), QStringLiteral("1"));
        AddressedBackend *backend = useAddressedBackend();
        backend->setNewLessonLocation(stored);
        backend->setLessonLocation(QStringLiteral("0"));
        room->resumeFromHost({});
        settle();
        QCOMPARE(g_log.contains("> Room > resume > restore progress"), restore);
        QCOMPARE(g_log.contains("> Room > resume > carry on"), !restore);
    }

    // Stored by another version of the course: a resume does not send the learner to the start.
    void resumeStaysWhenTheStoredScreenIsNotInTheCourse()
    {
        Room *room = start(fixture("ok-room-preload"));
        QVERIFY(room);
        room->screenNavigator()->setScreenIndex(2);
        QCOMPARE(room->screenNavigator()->currentMainScreenId(), QStringLiteral("2"));
        AddressedBackend *backend = useAddressedBackend();
        backend->setNewLessonLocation(QStringLiteral("99"));
        backend->setLessonLocation(QStringLiteral("9"));
        room->resumeFromHost({});
        settle();
        QCOMPARE(room->screenNavigator()->currentMainScreenId(), QStringLiteral("2"));
        QCOMPARE(room->screenNavigator()->visitedScreens(), QList<int>({0, 2}));
        QVERIFY(
            g_log.contains("> Room > resume > the stored position (99, 9) is not in this course"));
        QVERIFY(g_log.contains("> Room > resume > carry on"));
    }

    // Before the course has started, the start-up loads the tracking data itself.
    void resumeDuringTheIntroRestoresNothing()
    {
        Room *room = start(fixture("ok-room-intro"));
        QVERIFY(room);
        QCOMPARE(room->phase(), Room::Phase::Intro);
        AddressedBackend *backend = useAddressedBackend();
        room->resumeFromHost(QStringLiteral("http://h/b"));
        settle();
        QCOMPARE(backend->loads, 0);
        QCOMPARE(backend->newAddresses, QStringList {"http://h/b"}); // the new session is kept
        QVERIFY(!room->loadingScreen());
        QVERIFY(!g_log.contains("> Room > resume > restore progress"));
        QCOMPARE(room->phase(), Room::Phase::Intro);
    }

    // Debug lines are for whoever asks for them with QT_LOGGING_RULES, in every module.
    void debugLinesAreOffUnlessAskedFor()
    {
        if (!qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
            QSKIP("QT_LOGGING_RULES is set");
        for (const QLoggingCategory *category :
             {&lcRoom(), &lcMedia(), &lcTracking(), &lcCourse(), &lcCommon(), &lcPlatform()}) {
            QVERIFY2(!category->isDebugEnabled(), category->categoryName());
            QVERIFY2(category->isWarningEnabled(), category->categoryName());
        }
    }

    void keepAliveDotOnPepperOnly()
    {
        RuntimeFacts facts = RuntimeFacts::current();
        facts.manufacturer = QStringLiteral("Google Pepper");
        RuntimeFacts::override(facts);
        Room *room = start(fixture("ok-room-preload"));
        QVERIFY(room);
        QQuickItem *dot = nullptr;
        for (QQuickItem *item : room->childItems()) {
            if (item->width() == 1 && item->height() == 1)
                dot = item;
        }
        QVERIFY(dot);
        Clock::instance().advance(30000);
        QCOMPARE(dot->y(), 325.0);
        Clock::instance().advance(30000);
        QCOMPARE(dot->y(), 0.0); // round again, from the top
        room->setParentItem(nullptr);
        Clock::instance().advance(30000);
        QCOMPARE(dot->y(), 0.0);
    }

    void variablesViewShowsTheDeclaredVariablesOnceTheMenuIsReady()
    {
        Room *room = start(fixture("ok-room-preload"), {}, false);
        QVERIFY(room);
        auto *view = room->child<room::VariablesView>(QStringLiteral("variables"));
        QVERIFY(view);
        QVERIFY(!view->isVisible());
        // The menu coordinator loads tracking once its thumbnails are in, then tells the view.
        settle();
        QVERIFY(room->background()->isCourseStarted());
        QVERIFY(view->isVisible());
        auto *txt = view->child<platform::TextField>(QStringLiteral("txt"));
        QCOMPARE(txt->text(), QStringLiteral("found:3, label:NaN"));
        tracking::Variables::getInstance().setAll(
            {{QStringLiteral("found"), 4}, {QStringLiteral("label"), 1}});
        QCOMPARE(txt->text(), QStringLiteral("found:4, label:1"));
    }

    // A course may keep its variables off the learner's screen; the authoring tool shows them.
    void variablesViewCanBeKeptOffTheScreen_data()
    {
        QTest::addColumn<bool>("authoring");
        QTest::newRow("learner") << false;
        QTest::newRow("authoring tool") << true;
    }
    void variablesViewCanBeKeptOffTheScreen()
    {
        QFETCH(bool, authoring);
        QTemporaryDir course;
        QVERIFY(QDir().mkpath(course.filePath(QStringLiteral("xml"))));
        QFile source(fixture("ok-room-preload") + QStringLiteral("/xml/information.xml"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray document = source.readAll();
        QVERIFY(document.contains("<settings>"));
        document.replace("<settings>", "<settings><variables_view>false</variables_view>");
        QFile copy(course.filePath(QStringLiteral("xml/information.xml")));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(document);
        copy.close();
        Room *room = start(course.path(), authoring ? course.path() : QString(), false);
        QVERIFY(room);
        settle();
        QVERIFY(room->background()->isCourseStarted());
        auto *view = room->child<room::VariablesView>(QStringLiteral("variables"));
        QVERIFY(view);
        QCOMPARE(view->isVisible(), authoring);
    }

    void variablesViewStaysHiddenWithoutVariables()
    {
        Room *room = start(fixture("ok-room-intro"));
        QVERIFY(room);
        auto *view = room->child<room::VariablesView>(QStringLiteral("variables"));
        tracking::SCORM::load();
        view->thumbsLoaded();
        QVERIFY(!view->isVisible());
    }

    void removalLetsTheRoomsValuesGo()
    {
        const QString folder = fixture("ok-room-preload");
        Room *room = start(folder, folder);
        QVERIFY(room);
        QVERIFY(room->stage());
        const std::weak_ptr<const course::XMLData> document = room->xmlData();
        room->setParentItem(nullptr);
        QVERIFY(!room->stage());
        QVERIFY(!room->xmlData());
        QCOMPARE(room->absoluteCoursePath(), QString());
        QCOMPARE(platform::CourseFiles::current().absoluteCoursePath(), QString());
        // What the navigator and the menu coordinator were given outlives the room's document.
        QCOMPARE(room->screenNavigator()->screensList()->getScreenID(2), QStringLiteral("2"));
        QCOMPARE(room->background()->menuData()->getItemIndex(QStringLiteral("2")), 1);
        // They share its ownership rather than point into it; with them it goes.
        QVERIFY(!document.expired());
        delete room;
        QVERIFY(document.expired());
    }

    // A host may start a room while another is still there: each works on its own course, and
    // the first one's removal leaves the second's alone.
    void aSecondRoomOutlivesTheFirstsRemoval()
    {
        const QPointer<Room> first = start(fixture("ok-room-menu"));
        QVERIFY(first);
        Room *second = start(fixture("ok-room-menu"));
        QVERIFY(second && second != first);
        QCOMPARE(second->phase(), Room::Phase::Running);
        delete first;
        QVERIFY(second->xmlData());
        room::ScreenNavigator *navigator = second->screenNavigator();
        QCOMPARE(navigator->room(), static_cast<room::RoomContext *>(second));
        Clock::instance().advance(1000); // the screen's start
        settle();
        const int menu = navigator->menuIndex();
        navigator->next();
        settle();
        QCOMPARE(navigator->menuIndex(), menu + 1);
        QVERIFY(second->progressText().endsWith(QLatin1Char('%')));
    }
};

QTEST_MAIN(TestRoom)
#include "tst_room.moc"
