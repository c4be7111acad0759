// Real media through Qt Multimedia: files made here with ffmpeg, and streams from a streaming
// server on loopback. Media plays in real time, so these tests wait for it (the clock is kept in
// step); the rules themselves are tested on the scripted facility in tst_media.
#include "FolderRelay.h"
#include "RtmpServer.h"
#include "fixture.h"

#include "course/XMLData.h"
#include "media/Narrator.h"
#include "media/VideoPlayer.h"
#include "platform/Clock.h"
#include "platform/CourseFiles.h"
#include "platform/FileRelay.h"
#include "platform/MediaFacility.h"
#include "platform/MediaPlayback.h"
#include "platform/MediaStatus.h"
#include "platform/MediaStream.h"
#include "platform/QtMediaFacility.h"
#include "platform/Sound.h"
#include "platform/Stage.h"
#include "platform/VideoSurface.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using media::Narrator;
using media::VideoPlayer;
using platform::Clock;
using platform::MediaPlayback;

namespace {

constexpr int MEDIA_SECONDS = 10;

// Lets real time pass until done() holds (or the time is up), moving the clock along with it.
bool pump(const std::function<bool()> &done, int timeoutMs, bool moveClock = true)
{
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 told = 0;
    while (!done() && elapsed.elapsed() < timeoutMs) {
        QTest::qWait(10);
        if (moveClock) {
            const qint64 now = elapsed.elapsed();
            Clock::instance().advance(now - told);
            told = now;
        }
    }
    return done();
}

// Ten seconds of each kind of media the course may hold.
bool makeMedia(const QString &folder, QString *error)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        *error = QStringLiteral("ffmpeg is not installed (./dev setup installs it)");
        return false;
    }
    const QString seconds = QString::number(MEDIA_SECONDS);
    const QStringList picture = {"-f", "lavfi", "-i", "testsrc=size=320x180:rate=25"};
    const QStringList tone = {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100"};
    const QList<QStringList> runs = {
        picture + tone
            + QStringList {"-t", seconds, "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac",
                           "-shortest", "video/clip.mp4"},
        picture + tone
            + QStringList {"-t", seconds, "-c:v", "flv", "-c:a", "libmp3lame", "-shortest",
                           "video/clip.flv"},
        picture + tone
            + QStringList {"-t", "4", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac",
                           "-shortest", "video/short.mp4"},
        tone + QStringList {"-t", seconds, "narrator/voice.mp3"},
        tone + QStringList {"-t", seconds, "-c:a", "aac", "narrator/voice.aac"},
    };
    QDir(folder).mkpath(QStringLiteral("video"));
    QDir(folder).mkpath(QStringLiteral("narrator"));
    for (const QStringList &arguments : runs) {
        QProcess run;
        run.setWorkingDirectory(folder);
        run.start(ffmpeg, QStringList {"-hide_banner", "-loglevel", "error", "-y"} + arguments);
        if (!run.waitForFinished(60000) || run.exitCode() != 0) {
            *error = QStringLiteral("ffmpeg failed on %1: %2")
                         .arg(arguments.last(), QString::fromUtf8(run.readAllStandardError()));
            return false;
        }
    }
    return true;
}

} // namespace

class TestPlayback : public QObject
{
    Q_OBJECT

    QTemporaryDir _course;
    QString _noMedia;
    std::unique_ptr<StageFixture> _fixture;
    std::unique_ptr<RtmpServer> _server;

    VideoPlayer *makePlayer()
    {
        auto *player = VideoPlayer::create();
        if (player)
            _fixture->stage()->addChild(player);
        return player;
    }
    void useFacility(MediaPlayback::Timing timing)
    {
        platform::MediaFacility::install(std::make_shared<platform::QtMediaFacility>(timing));
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!makeMedia(_course.path(), &_noMedia))
            qWarning("%s", qPrintable(_noMedia));
    }
    void init()
    {
        if (!_noMedia.isEmpty())
            QSKIP(qPrintable(_noMedia));
        _fixture = std::make_unique<StageFixture>();
        platform::CourseFiles::setCurrent(platform::CourseFiles(_course.path()));
        useFacility(MediaPlayback::Timing::Real);
    }
    void cleanup()
    {
        _fixture.reset();
        _server.reset();
        platform::MediaFacility::install(nullptr);
        platform::MediaFacility::setLocalServer({});
        // Streams and sounds are deleted later; let them go before the next test.
        QTest::qWait(0);
    }

    void filesPlay_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("picture");
        QTest::newRow("mp4") << "video/clip.mp4" << QSize(320, 180);
        QTest::newRow("flv") << "video/clip.flv" << QSize(320, 180);
        QTest::newRow("mp3") << "narrator/voice.mp3" << QSize();
        QTest::newRow("aac") << "narrator/voice.aac" << QSize();
    }
    void filesPlay()
    {
        QFETCH(QString, path);
        QFETCH(QSize, picture);
        VideoPlayer *player = makePlayer();
        QVERIFY(player);
        player->keepAspectRatio = false;
        player->playVideo(path, {}, true);
        QVERIFY(pump([&] { return player->currentTime() > 1; }, 10000));
        if (picture.isValid()) {
            QVERIFY(player->videoInfo());
            QCOMPARE(QSize(player->videoInfo()->width, player->videoInfo()->height), picture);
            QVERIFY(qAbs(player->videoInfo()->duration - MEDIA_SECONDS) < 0.3);
            QCOMPARE(QSizeF(player->videoWidth(), player->videoHeight()), QSizeF(picture));
            QVERIFY(player->surface()->hasPicture());
            QCOMPARE(player->stream()->bytesLoaded(), player->stream()->bytesTotal());
            QVERIFY(player->stream()->bytesTotal() > 0);
        } else {
            QVERIFY(player->sound());
            QVERIFY(qAbs(player->sound()->length() - MEDIA_SECONDS * 1000) < 300);
            QVERIFY(!player->videoInfo());
        }
        // Paused, it stays where it was.
        player->pause();
        const double pausedAt = player->currentTime();
        pump([] { return false; }, 300);
        QVERIFY(qAbs(player->currentTime() - pausedAt) < 0.05);
    }

    void theNarratorPlaysAStretchOfARealFile()
    {
        const auto parsed = course::XMLData::parse("<screens><settings/></screens>");
        QVERIFY(parsed.isOk());
        const auto data = std::make_shared<const course::XMLData>(parsed.xmlData());
        QStringList synced;
        Narrator *narrator = Narrator::create();
        QVERIFY(narrator);
        narrator->setOpacity(0);
        narrator->setHost({[data] { return data; },
                           [&synced](const QString &label) {
                               synced << label;
                           }});
        _fixture->stage()->addChild(narrator);
        pugi::xml_document document;
        document.load_string(R"(<Narrator x="0" y="200" start="2" stop="6" sync1="4">)"
                             "video/clip.mp4</Narrator>");
        narrator->setup(document.document_element());
        QVERIFY(pump([&] { return narrator->isPlaying(); }, 10000));
        QVERIFY(pump([&] { return !narrator->isPlaying(); }, 10000));
        const double stoppedAt = narrator->mediaPosition();
        QVERIFY2(stoppedAt >= 6 && stoppedAt < 6.3, qPrintable(QString::number(stoppedAt)));
        QCOMPARE(synced, QStringList({"sync1"}));
        QCOMPARE(narrator->opacity(), 1.0);
        pump([] { return false; }, 400);
        QVERIFY(qAbs(narrator->mediaPosition() - stoppedAt) < 0.05);
        QCOMPARE(synced, QStringList({"sync1"}));
    }

    void aMissingFilePlaysNothing()
    {
        VideoPlayer *player = makePlayer();
        QVERIFY(player);
        player->playVideo("video/gone.mp4");
        player->pause();
        QSignalSpy reports(player->stream(), &platform::MediaStream::status);
        QVERIFY(pump([&] { return !reports.isEmpty(); }, 2000));
        QCOMPARE(reports.first().first().toString(),
                 QString::fromLatin1(platform::MediaStatus::PLAY_STREAM_NOT_FOUND));
        QVERIFY(
            StageFixture::log().contains("> MediaStream > play > video/gone.mp4: no such file"));
        QVERIFY(!player->videoInfo());
        // Nothing waits for metadata that will never come, and nothing plays.
        QVERIFY(player->failed());
        QVERIFY(player->pendingCommands().isEmpty());
        QVERIFY(!player->isPlaying());
    }

    void onTheClocksTimeAFileMovesWithTheClock()
    {
        useFacility(MediaPlayback::Timing::Clock);
        VideoPlayer *player = makePlayer();
        QVERIFY(player);
        player->playVideo("video/clip.mp4", {}, true);
        // Loading takes real time, the position does not move meanwhile.
        QVERIFY(pump([&] { return player->videoInfo() && MediaPlayback::busyCount() == 0; }, 10000,
                     false));
        QCOMPARE(player->currentTime(), 0.0);
        QVERIFY(player->surface()->hasPicture());
        const QImage first = player->surface()->image();
        Clock::instance().advance(3000);
        QCOMPARE(player->currentTime(), 3.0);
        // The picture is the one of that moment.
        QVERIFY(pump([] { return MediaPlayback::pendingPictures() == 0; }, 3000, false));
        QVERIFY(player->surface()->image() != first);
        player->pause();
        Clock::instance().advance(1000);
        QCOMPARE(player->currentTime(), 3.0);
        player->resume();
        Clock::instance().advance(MEDIA_SECONDS * 1000);
        QCOMPARE(player->currentTime(), double(MEDIA_SECONDS));
        // The end shows the rewind button of the screen video.
        QVERIFY(pump([&] { return player->rewindBtn()->isVisible(); }, 2000, false));
    }

    // Unloading keeps the last file paused in Qt's player (emptying it and soon after giving it
    // a source can hang the room), but nothing of that file answers any more: not its length,
    // not its picture, not its late "loaded". A learner hurrying through the screens unloads and
    // loads the narration many times in a row.
    void anUnloadedFileAnswersForNothing()
    {
        const auto file = [this](const char *name) {
            return QUrl::fromLocalFile(_course.filePath(QLatin1String(name)));
        };
        MediaPlayback playback(MediaPlayback::Timing::Real);
        QSignalSpy loaded(&playback, &MediaPlayback::loaded);
        QSignalSpy frames(&playback, &MediaPlayback::videoFrame);
        playback.setSource(file("video/clip.mp4"));
        playback.unload(); // while it still opens
        pump([] { return false; }, 500);
        QCOMPARE(loaded.size(), 0);
        QCOMPARE(frames.size(), 0);
        QVERIFY(!playback.isLoaded());
        QCOMPARE(playback.duration(), 0);
        QVERIFY(!playback.hasVideo());

        for (int i = 0; i < 40; ++i) {
            playback.setSource(file(i % 2 ? "narrator/voice.mp3" : "video/short.mp4"));
            QTest::qWait(i % 3);
            playback.unload();
        }
        playback.setSource(file("video/short.mp4"));
        QVERIFY2(pump(
                     [&] {
                         return playback.isLoaded() && playback.hasVideo()
                             && qAbs(playback.duration() - 4000) < 200;
                     },
                     10000),
                 qPrintable(QString::number(playback.duration())));
    }

    // An item let go leaves its player, paused on its file, to the next one: that one hears
    // only of its own file (its length, picture and end), and one asking for the very file the
    // waiting player holds gets a player of its own, which Qt would not load again.
    void aPlayerLetGoServesTheNextItem()
    {
        const auto file = [this](const char *name) {
            return QUrl::fromLocalFile(_course.filePath(QLatin1String(name)));
        };
        const auto loads = [&](const char *name, qint64 length, bool video) {
            MediaPlayback playback(MediaPlayback::Timing::Real);
            QSignalSpy frames(&playback, &MediaPlayback::videoFrame);
            playback.setSource(file(name));
            const bool ok = pump(
                [&] {
                    return playback.isLoaded() && playback.hasVideo() == video
                        && qAbs(playback.duration() - length) < 200
                        && (!video || !frames.isEmpty());
                },
                10000);
            if (!ok)
                qWarning() << name << playback.isLoaded() << playback.duration();
            return ok;
        };
        QVERIFY(loads("video/clip.mp4", MEDIA_SECONDS * 1000, true));
        QVERIFY(loads("video/short.mp4", 4000, true));
        QVERIFY(loads("video/short.mp4", 4000, true));
        QVERIFY(loads("narrator/voice.mp3", MEDIA_SECONDS * 1000, false));

        // The file's end reaches the item that plays it, not the one that had the player.
        MediaPlayback first(MediaPlayback::Timing::Real);
        first.setSource(file("video/short.mp4"));
        QVERIFY(pump([&] { return first.isLoaded(); }, 10000));
        {
            MediaPlayback gone(MediaPlayback::Timing::Real);
            gone.setSource(file("narrator/voice.mp3"));
            QVERIFY(pump([&] { return gone.isLoaded(); }, 10000));
        }
        MediaPlayback next(MediaPlayback::Timing::Real);
        QSignalSpy ended(&next, &MediaPlayback::ended);
        QSignalSpy firstEnded(&first, &MediaPlayback::ended);
        next.setSource(file("video/short.mp4"));
        QVERIFY(pump([&] { return next.isLoaded(); }, 10000));
        next.setPosition(3500);
        next.play();
        QVERIFY(pump([&] { return !ended.isEmpty(); }, 10000));
        QCOMPARE(firstEnded.size(), 0);
    }

    // A course on an LMS that gives its files only to its signed-in browser: the video comes
    // through the file relay and plays from the run's copy, which the next playing reads again.
    void aFileThroughTheRelayPlaysFromItsCopy()
    {
        const QUrl folder(QStringLiteral("https://lms.example.com/pkg/7/course/"));
        auto relay = std::make_shared<FolderRelay>(_course.path(), 64 * 1024);
        platform::FileRelay::install(relay, folder);
        const auto uninstall = qScopeGuard([] { platform::FileRelay::install(nullptr, {}); });
        platform::CourseFiles::setCurrent(platform::CourseFiles(folder.toString()));
        for (int run = 0; run < 2; ++run) {
            VideoPlayer *player = makePlayer();
            QVERIFY(player);
            player->playVideo(QStringLiteral("video/short.mp4"), {}, true);
            QVERIFY(pump([&] { return player->currentTime() > 1; }, 10000));
            QVERIFY(player->videoInfo());
            QCOMPARE(QSize(player->videoInfo()->width, player->videoInfo()->height),
                     QSize(320, 180));
            delete player;
        }
        QCOMPARE(relay->asked, QStringList {QStringLiteral("video/short.mp4")});
    }

    void aStreamPlaysFromTheLoopbackServer()
    {
        if (const QString reason = RtmpServer::unavailableReason(); !reason.isEmpty())
            QSKIP(qPrintable(reason));
        _server = std::make_unique<RtmpServer>();
        QVERIFY2(_server->start(_course.path() + "/video"), qPrintable(_server->error()));
        platform::MediaFacility::setLocalServer(_server->hostAndPort());

        VideoPlayer *player = makePlayer();
        QVERIFY(player);
        player->keepAspectRatio = false;
        player->playVideo(Narrator::LOCAL_SERVER, "short.mp4", true);
        QVERIFY(pump([&] { return player->videoInfo().has_value(); }, 15000));
        QCOMPARE(QSize(player->videoInfo()->width, player->videoInfo()->height), QSize(320, 180));
        QCOMPARE(player->videoInfo()->duration, 0.0);
        QCOMPARE(player->stream()->bufferTime(), 0.0);
        QVERIFY(pump([&] { return player->currentTime() > 1.5; }, 10000));
        QVERIFY(player->surface()->hasPicture());

        // The server goes away mid-stream: what was received plays out, the stream ends, and
        // the room keeps answering all along.
        QSignalSpy reports(player->stream(), &platform::MediaStream::status);
        _server->stop();
        int answers = 0;
        const auto ticker = Clock::instance().repeating(100, [&answers] { ++answers; });
        const auto ended = [&] {
            for (const QVariantList &report : reports) {
                const QString code = report.first().toString();
                if (code == QLatin1String(platform::MediaStatus::PLAY_STOP)
                    || code == QLatin1String(platform::MediaStatus::PLAY_FAILED))
                    return true;
            }
            return false;
        };
        QElapsedTimer waited;
        waited.start();
        QVERIFY(pump(ended, 15000));
        Clock::instance().cancel(ticker);
        QVERIFY(answers >= waited.elapsed() / 100 - 2);
        player->playVideo("video/clip.mp4", {}, true);
        QVERIFY(pump([&] { return player->videoInfo().has_value(); }, 10000));
    }

    void anUnreachableServerFailsTheConnection()
    {
        // A port nobody listens on.
        platform::MediaFacility::setLocalServer(QStringLiteral("127.0.0.1:1"));
        VideoPlayer *player = makePlayer();
        QVERIFY(player);
        player->playVideo(Narrator::LOCAL_SERVER, "clip.mp4");
        QSignalSpy reports(player->connection(), &platform::MediaConnection::status);
        QVERIFY(pump([&] { return !reports.isEmpty(); }, 5000));
        QCOMPARE(reports.first().first().toString(),
                 QString::fromLatin1(platform::MediaStatus::CONNECT_FAILED));
        QVERIFY(!player->stream());
        QVERIFY(player->closed());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    platform::Clock::useVirtualTime();
    TestPlayback test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_playback.moc"
