#include "FakeMedia.h"
#include "fixture.h"

#include "media/VideoInfo.h"
#include "media/VideoPlayer.h"
#include "platform/Clock.h"
#include "platform/Event.h"
#include "platform/MediaStatus.h"
#include "platform/MovieButton.h"
#include "platform/Stage.h"
#include "platform/VideoSurface.h"

#include <QTest>

#include <cmath>

using media::VideoInfo;
using media::VideoPlayer;
using platform::Clock;
using platform::MediaStatus;

namespace {
const QVariantMap META_640x360 = {{"width", 640}, {"height", 360}, {"duration", 30.0}};

// The notifications of one type that a player raised, with their payload.
struct Notifications
{
    Notifications(VideoPlayer *player, const char *type)
    {
        player->addEventListener(QString::fromLatin1(type), [this](platform::Event &event) {
            payloads << QPair<double, double>(event.value("current").toDouble(),
                                              event.value("total").toDouble());
        });
    }
    QList<QPair<double, double>> payloads;
};
} // namespace

class TestVideoPlayer : public QObject
{
    Q_OBJECT

    std::unique_ptr<StageFixture> _fixture;
    std::shared_ptr<FakeMediaFacility> _media;

    VideoPlayer *makePlayer(bool narrator = false)
    {
        auto *player = VideoPlayer::create();
        if (!player)
            return nullptr;
        player->setNarrator(narrator);
        _fixture->stage()->addChild(player);
        return player;
    }
    static void frames(int count = 1) { Clock::instance().advanceFrames(count); }

private Q_SLOTS:
    void init()
    {
        _fixture = std::make_unique<StageFixture>();
        _media = std::make_shared<FakeMediaFacility>();
        platform::MediaFacility::install(_media);
    }
    void cleanup()
    {
        _fixture.reset();
        platform::MediaFacility::install(nullptr);
        _media.reset();
    }

    void audioAddressesPlayAsSound_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("audio");
        QTest::newRow("mp3 at the end") << "narrator/why.mp3" << true;
        QTest::newRow("aac anywhere") << "voice.aac?v=2" << true;
        QTest::newRow("mp4 video") << "video/clip.mp4" << false;
        QTest::newRow("flv video") << "video/clip.flv" << false;
    }
    void audioAddressesPlayAsSound()
    {
        QFETCH(QString, url);
        QFETCH(bool, audio);
        VideoPlayer *player = makePlayer();
        QVERIFY(player);
        player->playVideo(url);
        QCOMPARE(player->sound() != nullptr, audio);
        QCOMPARE(player->stream() != nullptr, !audio);
        if (audio) {
            QCOMPARE(_media->lastSound()->calls, QStringList({"load " + url, "play 0"}));
            QCOMPARE(player->soundURL(), url);
        } else {
            QCOMPARE(_media->lastConnection()->address, QString());
            QVERIFY(_media->lastStream()->calls.contains("play " + url));
            QVERIFY(!player->closed());
        }
    }

    void callsBeforeTheMetadataWaitAndReplayInOrder()
    {
        VideoPlayer *player = makePlayer();
        QVERIFY(player);
        Notifications executed(player, VideoPlayer::PENDING_COMMANDS_EXECUTED);
        Notifications metaData(player, VideoPlayer::ON_META_DATA);
        player->playVideo("video/clip.mp4");
        FakeStream *stream = _media->lastStream();
        player->pause();
        player->seek(12);
        player->setSize(400, 300);
        QCOMPARE(player->pendingCommands().size(), 3);
        // Until the metadata comes the file plays from its start, silent.
        frames(15);
        QVERIFY(stream->isPlaying());
        QCOMPARE(stream->calls, QStringList({"volume 0", "play video/clip.mp4"}));

        stream->sendMetaData(META_640x360);
        QCOMPARE(stream->calls,
                 QStringList({"volume 0", "play video/clip.mp4", "pause", "seek 12"}));
        QVERIFY(player->pendingCommands().isEmpty());
        QCOMPARE(player->videoHeight(), 300.0);
        QCOMPARE(executed.payloads.size(), 1);
        QCOMPARE(metaData.payloads.size(), 1);
        QVERIFY(player->isStopped());
        QVERIFY(!stream->isPlaying());
        QCOMPARE(stream->time(), 12.0);
    }

    void theStreamIsMutedUnlessAutoOrNarrator_data()
    {
        QTest::addColumn<bool>("autoStart");
        QTest::addColumn<bool>("narrator");
        QTest::addColumn<bool>("muted");
        QTest::newRow("screen video") << false << false << true;
        QTest::newRow("auto start") << true << false << false;
        QTest::newRow("narrator") << false << true << false;
    }
    void theStreamIsMutedUnlessAutoOrNarrator()
    {
        QFETCH(bool, autoStart);
        QFETCH(bool, narrator);
        QFETCH(bool, muted);
        VideoPlayer *player = makePlayer(narrator);
        QVERIFY(player);
        player->playVideo("video/clip.mp4", {}, autoStart);
        QCOMPARE(_media->lastStream()->volume(), muted ? 0.0 : 1.0);
        player->unmute();
        QCOMPARE(_media->lastStream()->volume(), 1.0);
        player->mute();
        QCOMPARE(_media->lastStream()->volume(), 0.0);
    }

    void bufferTimeIsTheDurationUpToTenSeconds_data()
    {
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("bufferTime");
        QTest::newRow("5 s") << 5.0 << 5.0;
        QTest::newRow("600 s") << 600.0 << 10.0;
        QTest::newRow("live stream") << 0.0 << 0.0;
    }
    void bufferTimeIsTheDurationUpToTenSeconds()
    {
        QFETCH(double, duration);
        QFETCH(double, bufferTime);
        VideoPlayer *player = makePlayer();
        QVERIFY(player);
        player->playVideo("video/clip.mp4");
        FakeStream *stream = _media->lastStream();
        QCOMPARE(stream->bufferTime(), 0.0);
        stream->sendMetaData({{"width", 320}, {"height", 240}, {"duration", duration}});
        QCOMPARE(stream->bufferTime(), bufferTime);
        QCOMPARE(stream->maxPauseBufferTime(), 0.0);
    }

    void sizing_data()
    {
        QTest::addColumn<bool>("keepAspectRatio");
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<QSizeF>("surface");
        QTest::newRow("height wins") << true << 400.0 << 300.0 << QSizeF(533.333, 300);
        QTest::newRow("no aspect keeping") << false << 400.0 << 300.0 << QSizeF(400, 300);
        QTest::newRow("own size") << false << VideoPlayer::NaN << VideoPlayer::NaN
                                  << QSizeF(640, 360);
        QTest::newRow("own width, set height")
            << true << VideoPlayer::NaN << 180.0 << QSizeF(320, 180);
    }
    void sizing()
    {
        QFETCH(bool, keepAspectRatio);
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(QSizeF, surface);
        VideoPlayer *player = makePlayer();
        QVERIFY(player);
        player->keepAspectRatio = keepAspectRatio;
        player->playVideo("video/clip.mp4");
        _media->lastStream()->sendMetaData(META_640x360);
        player->setSize(w, h);
        QCOMPARE(std::round(player->videoWidth() * 1000) / 1000, surface.width());
        QCOMPARE(player->videoHeight(), surface.height());
        QCOMPARE(player->explicitHeight(), surface.height());
        // The buttons sit on the middle of the picture.
        const QRectF play(player->playBtn()->position(), player->playBtn()->size());
        QCOMPARE(play.center(), QPointF(player->videoWidth() / 2, player->videoHeight() / 2));
    }

    void aSizeSetBeforeTheMetadataIsKept()
    {
        VideoPlayer *player = makePlayer();
        QVERIFY(player);
        player->keepAspectRatio = false;
        player->setVideoWidth(200);
        player->setVideoHeight(150);
        player->playVideo("video/clip.mp4");
        _media->lastStream()->sendMetaData(META_640x360);
        QCOMPARE(QSizeF(player->videoWidth(), player->videoHeight()), QSizeF(200, 150));
        // The narrator's player is never resized by the metadata.
        VideoPlayer *narrator = makePlayer(true);
        narrator->setVideoWidth(160);
        narrator->setVideoHeight(120);
        narrator->playVideo("narrator/presenter.mp4");
        _media->lastStream()->sendMetaData(META_640x360);
        QCOMPARE(QSizeF(narrator->videoWidth(), narrator->videoHeight()), QSizeF(160, 120));
    }

    void theRewindButtonShowsAtTheEndOfAScreenVideoOnly_data()
    {
        QTest::addColumn<bool>("narrator");
        QTest::addColumn<double>("stoppedAt");
        QTest::addColumn<bool>("rewind");
        QTest::newRow("screen video at its end") << false << 30.4 << true;
        QTest::newRow("screen video stopped early") << false << 12.0 << false;
        QTest::newRow("narrator at its end") << true << 30.4 << false;
    }
    void theRewindButtonShowsAtTheEndOfAScreenVideoOnly()
    {
        QFETCH(bool, narrator);
        QFETCH(double, stoppedAt);
        QFETCH(bool, rewind);
        VideoPlayer *player = makePlayer(narrator);
        QVERIFY(player);
        player->playVideo("video/clip.mp4");
        FakeStream *stream = _media->lastStream();
        stream->sendMetaData({{"width", 320}, {"height", 240}, {"duration", 30.9}});
        stream->setTime(stoppedAt);
        stream->pause();
        frames(); // the picture moved: the buttons are wired
        QCOMPARE(player->buttonsIsSetup(), !narrator);
        stream->sendStatus(MediaStatus::PLAY_STOP);
        QVERIFY(!player->isPlaying());
        QCOMPARE(player->rewindBtn()->isVisible(), rewind);
        if (!rewind)
            return;
        Q_EMIT player->rewindBtn()->clicked();
        QVERIFY(!player->rewindBtn()->isVisible());
        QVERIFY(player->isPlaying());
        QCOMPARE(stream->calls.mid(stream->calls.size() - 2), QStringList({"seek 0", "resume"}));
    }

    void theButtonsAreWiredOnceThePictureMoves()
    {
        VideoPlayer *player = makePlayer();
        QVERIFY(player);
        player->playVideo("video/clip.mp4");
        FakeStream *stream = _media->lastStream();
        frames(3);
        QVERIFY(!player->buttonsIsSetup());
        stream->sendMetaData(META_640x360);
        frames(30);
        QVERIFY(player->buttonsIsSetup());
        QVERIFY(!player->playBtn()->isVisible());

        // Pointer over the picture shows pause; pause shows play and stops the stream.
        player->rollOver({10, 10});
        QVERIFY(player->pauseBtn()->isVisible());
        Q_EMIT player->pauseBtn()->clicked();
        QVERIFY(player->playBtn()->isVisible());
        QVERIFY(!player->pauseBtn()->isVisible());
        QVERIFY(player->isStopped());
        QCOMPARE(stream->calls.last(), "pause");
        // While stopped, the pointer leaves the buttons as they are.
        player->rollOut({10, 10});
        player->rollOver({10, 10});
        QVERIFY(!player->pauseBtn()->isVisible());
        Q_EMIT player->playBtn()->clicked();
        QVERIFY(player->pauseBtn()->isVisible());
        QVERIFY(!player->playBtn()->isVisible());
        QCOMPARE(stream->calls.last(), "resume");
        player->rollOut({10, 10});
        QVERIFY(!player->pauseBtn()->isVisible());
    }

    void aCallerShowsThePlayButtonAtOnce()
    {
        VideoPlayer *player = makePlayer();
        QVERIFY(player);
        player->playVideo("video/clip.mp4");
        player->setupButtons();
        QVERIFY(player->buttonsIsSetup());
        QVERIFY(player->playBtn()->isVisible());
        // The narrator's buttons are never wired by the player itself.
        VideoPlayer *narrator = makePlayer(true);
        narrator->playVideo("narrator/presenter.mp4");
        _media->lastStream()->sendMetaData(META_640x360);
        frames(60);
        QVERIFY(!narrator->buttonsIsSetup());
    }

    void playProgressIsToldWhenTheThirdDecimalChanges()
    {
        VideoPlayer *player = makePlayer();
        QVERIFY(player);
        Notifications played(player, VideoPlayer::PLAY_PROGRESS);
        player->playVideo("video/clip.mp4");
        FakeStream *stream = _media->lastStream();
        stream->pause();
        frames();
        QVERIFY(played.payloads.isEmpty()); // nothing before the metadata
        stream->sendMetaData({{"width", 320}, {"height", 240}, {"duration", 100}});
        frames();
        QCOMPARE(played.payloads.size(), 1); // the first value always
        stream->setTime(0.04); // 0.0004 reads 0.000
        frames();
        QCOMPARE(played.payloads.size(), 1);
        stream->setTime(0.06); // 0.0006 reads 0.001
        frames();
        QCOMPARE(played.payloads.size(), 2);
        const QPair<double, double> last(60.0, 100000.0);
        QCOMPARE(played.payloads.last(), last);
    }

    void downloadProgressIsToldInBytes()
    {
        VideoPlayer *player = makePlayer();
        QVERIFY(player);
        Notifications loaded(player, VideoPlayer::PROGRESS);
        player->playVideo("video/clip.mp4");
        FakeStream *stream = _media->lastStream();
        stream->total = 100000;
        stream->loaded = 50000;
        frames();
        stream->loaded = 50040; // 0.5004 reads 0.500
        frames();
        stream->loaded = 100000;
        frames();
        QCOMPARE(loaded.payloads,
                 (QList<QPair<double, double>> {{50000, 100000}, {100000, 100000}}));
        QCOMPARE(player->downloadProgress(), 1.0);
    }

    void aStreamPlaysOnceTheServerAnswers()
    {
        VideoPlayer *player = makePlayer();
        QVERIFY(player);
        Notifications buffered(player, VideoPlayer::PROGRESS);
        Notifications played(player, VideoPlayer::PLAY_PROGRESS);
        player->playVideo("rtmp://media.example.com/vod/", "lesson1");
        FakeConnection *connection = _media->lastConnection();
        QCOMPARE(connection->address, "rtmp://media.example.com/vod/");
        QVERIFY(player->isStreaming());
        QVERIFY(connection->streams.isEmpty());
        QVERIFY(player->closed());
        connection->succeed();
        FakeStream *stream = _media->lastStream();
        QVERIFY(stream);
        QCOMPARE(stream->calls.last(), "play lesson1");
        QCOMPARE(stream->bufferTime(), 0.0);
        QVERIFY(!player->closed());

        // A live stream has no duration: its position is still told, by the tenth of a second.
        stream->sendMetaData({{"width", 640}, {"height", 360}, {"duration", 0}});
        frames();
        const qsizetype first = played.payloads.size();
        QVERIFY(first >= 1);
        Clock::instance().advance(1000);
        QVERIFY(played.payloads.size() >= first + 9);
        QVERIFY(buffered.payloads.isEmpty());
    }

    void anEarlierPictureIsClearedUntilTheMetadataComes()
    {
        VideoPlayer *player = makePlayer();
        QVERIFY(player);
        player->playVideo("video/one.mp4");
        _media->lastStream()->sendMetaData(META_640x360);
        QImage picture(64, 36, QImage::Format_RGB32);
        picture.fill(Qt::red);
        player->surface()->showFrame(picture);
        frames();
        QVERIFY(player->surface()->hasPicture());
        player->playVideo("video/two.mp4");
        QCOMPARE(player->surface()->stream(), _media->lastStream());
        player->surface()->showFrame(picture); // a stale frame from the old item
        frames();
        QVERIFY(!player->surface()->hasPicture());
        _media->lastStream()->sendMetaData(META_640x360);
        player->surface()->showFrame(picture);
        frames();
        QVERIFY(player->surface()->hasPicture());
    }

    void audioPausedResumesWhereItStopped()
    {
        VideoPlayer *player = makePlayer();
        QVERIFY(player);
        player->playAudio("narrator/why.mp3");
        FakeSound *sound = _media->lastSound();
        Clock::instance().advance(12500);
        player->pause();
        QCOMPARE(player->soundPausedTime(), 12.5);
        QVERIFY(player->isStopped());
        Clock::instance().advance(3000);
        player->resume();
        QVERIFY(!player->isStopped());
        QCOMPARE(sound->calls.last(), "play 12500");
        Clock::instance().advance(500);
        QCOMPARE(player->currentTime(), 13.0);

        // The same address again changes nothing.
        FakeChannel *channel = sound->channel;
        player->playAudio("narrator/why.mp3");
        QCOMPARE(_media->sounds.size(), 1);
        QCOMPARE(sound->channel, channel);
        QVERIFY(!channel->isStopped());

        // A seek plays from there.
        player->seek(3);
        QCOMPARE(sound->calls.last(), "play 3000");
        QCOMPARE(player->soundPausedTime(), 3.0);
    }

    void audioPlayProgressIsInMilliseconds()
    {
        VideoPlayer *player = makePlayer();
        QVERIFY(player);
        Notifications played(player, VideoPlayer::PLAY_PROGRESS);
        player->playAudio("narrator/why.mp3");
        _media->lastSound()->lengthMs = 10000;
        Clock::instance().advance(1000);
        QVERIFY(!played.payloads.isEmpty());
        QCOMPARE(played.payloads.last().second, 10000.0);
        QVERIFY(std::abs(played.payloads.last().first - 1000) <= 34);
    }

    void closeBeforeTheMetadataClosesTheNextStream_data()
    {
        QTest::addColumn<bool>("clearFirst");
        QTest::newRow("queued close") << false;
        QTest::newRow("queue cleared") << true;
    }
    void closeBeforeTheMetadataClosesTheNextStream()
    {
        QFETCH(bool, clearFirst);
        VideoPlayer *player = makePlayer();
        QVERIFY(player);
        player->playVideo("video/one.mp4");
        player->close();
        QVERIFY(player->closed());
        if (clearFirst)
            player->clearPendingCommands();
        player->playVideo("video/two.mp4");
        FakeStream *second = _media->lastStream();
        second->sendMetaData(META_640x360);
        QCOMPARE(second->calls.contains("close"), !clearFirst);
        QCOMPARE(player->closed(), !clearFirst);
    }

    void runningTheQueueBeforeTheMetadataLeavesItWaiting()
    {
        // Commands that cannot act yet go back into the queue; running it must not replay them
        // again and again.
        VideoPlayer *player = makePlayer();
        QVERIFY(player);
        Notifications executed(player, VideoPlayer::PENDING_COMMANDS_EXECUTED);
        player->playVideo("video/clip.mp4");
        player->pause();
        player->seek(4);
        player->executePendingCommands();
        QCOMPARE(executed.payloads.size(), 1);
        QCOMPARE(player->pendingCommands().size(), 2);
        QCOMPARE(player->pendingCommands().at(0).funct, VideoPlayer::Command::Pause);
        QCOMPARE(player->pendingCommands().at(1).funct, VideoPlayer::Command::Seek);
        _media->lastStream()->sendMetaData(META_640x360);
        QVERIFY(player->pendingCommands().isEmpty());
        QCOMPARE(_media->lastStream()->time(), 4.0);
    }

    void aStreamThatFailsStopsAndOffersItsPlayButton_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("narrator");
        const QString notFound = QString::fromLatin1(MediaStatus::PLAY_STREAM_NOT_FOUND);
        QTest::newRow("not found") << notFound << false;
        QTest::newRow("undecodable") << QString::fromLatin1(MediaStatus::PLAY_FAILED) << false;
        QTest::newRow("narrator's, not found") << notFound << true;
    }
    void aStreamThatFailsStopsAndOffersItsPlayButton()
    {
        QFETCH(QString, code);
        QFETCH(bool, narrator);
        VideoPlayer *player = makePlayer(narrator);
        QVERIFY(player);
        Notifications failed(player, VideoPlayer::FAILED);
        player->playVideo("video/clip.mp4", {}, true);
        FakeStream *stream = _media->lastStream();
        player->seek(0);
        player->resume();
        frames(3);
        QVERIFY(player->isPlaying());
        stream->sendStatus(code.toLatin1().constData());
        QCOMPARE(failed.payloads.size(), 1);
        QVERIFY(player->failed());
        QVERIFY(!player->isPlaying());
        // What waited for this item's metadata can never run for it.
        QVERIFY(player->pendingCommands().isEmpty());
        QCOMPARE(player->videoURL(), "video/clip.mp4");
        if (narrator) {
            // The narrator decides what its view does; its player shows no buttons.
            QVERIFY(!player->playBtn()->isVisible());
            QVERIFY(!player->buttonsIsSetup());
            return;
        }
        QVERIFY(player->playBtn()->isVisible());
        QVERIFY(!player->pauseBtn()->isVisible());
        // It stays stopped, whatever a caller asks: the pointer shows no pause button over play.
        player->resume();
        QVERIFY(player->isStopped());
        QVERIFY(player->pendingCommands().isEmpty());
        player->rollOver({10, 10});
        QVERIFY(!player->pauseBtn()->isVisible());
        // Play tries the file again, with its sound.
        Q_EMIT player->playBtn()->clicked();
        FakeStream *again = _media->lastStream();
        QVERIFY(again != stream);
        QVERIFY(!player->failed());
        QCOMPARE(again->calls.first(), "play video/clip.mp4");
        QVERIFY(!again->calls.contains("volume 0"));
        again->sendMetaData(META_640x360);
        QVERIFY(player->isPlaying());
        QVERIFY(player->pauseBtn()->isVisible());
        QVERIFY(!player->playBtn()->isVisible());
    }

    // An item that neither loads nor fails (a server that holds the file, a stream server that
    // never answers) is given up after the load time-out, as a failed one is; one whose bytes
    // keep coming is given its time.
    void anItemThatNeitherLoadsNorFailsIsGivenUp_data()
    {
        QTest::addColumn<bool>("narrator");
        QTest::addColumn<bool>("streaming");
        QTest::addColumn<bool>("progressing");
        QTest::newRow("screen video") << false << false << false;
        QTest::newRow("narrator's") << true << false << false;
        QTest::newRow("stream server") << false << true << false;
        QTest::newRow("a download that goes on") << false << false << true;
    }
    void anItemThatNeitherLoadsNorFailsIsGivenUp()
    {
        QFETCH(bool, narrator);
        QFETCH(bool, streaming);
        QFETCH(bool, progressing);
        VideoPlayer *player = makePlayer(narrator);
        QVERIFY(player);
        Notifications failed(player, VideoPlayer::FAILED);
        if (streaming)
            player->playVideo("rtmp://media.example.com/vod/", "lesson1", true);
        else
            player->playVideo("video/clip.mp4", {}, true);
        FakeStream *stream = streaming ? nullptr : _media->lastStream();
        player->pause();
        const qint64 limit = VideoPlayer::LOAD_TIMEOUT_MS;
        for (int step = 1; step <= 3; ++step) {
            if (stream && progressing)
                stream->loaded = step * 1000;
            Clock::instance().advance(limit / 2);
        }
        if (progressing) {
            QVERIFY(!player->failed());
            QVERIFY(failed.payloads.isEmpty());
            // Once the bytes stop, the next look that sees nothing new gives it up.
            Clock::instance().advance(limit * 2);
        }
        QCOMPARE(failed.payloads.size(), 1);
        QVERIFY(player->failed());
        QVERIFY(!player->isPlaying());
        QVERIFY(player->pendingCommands().isEmpty());
        QCOMPARE(player->playBtn()->isVisible(), !narrator);
        // Given up once; the play button tries again, under a time-out of its own.
        Clock::instance().advance(limit * 2);
        QCOMPARE(failed.payloads.size(), 1);
        if (narrator)
            return;
        Q_EMIT player->playBtn()->clicked();
        QVERIFY(!player->failed());
        Clock::instance().advance(limit - 1);
        QVERIFY(!player->failed());
        Clock::instance().advance(1);
        QVERIFY(player->failed());
        QCOMPARE(failed.payloads.size(), 2);
    }

    void anItemThatLoadsOrGoesIsNotGivenUp_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("metadata") << "metadata";
        QTest::newRow("closed") << "close";
        QTest::newRow("another item") << "another";
        QTest::newRow("failed at once") << "failed";
    }
    void anItemThatLoadsOrGoesIsNotGivenUp()
    {
        QFETCH(QString, what);
        VideoPlayer *player = makePlayer();
        QVERIFY(player);
        Notifications failed(player, VideoPlayer::FAILED);
        player->playVideo("video/clip.mp4", {}, true);
        FakeStream *stream = _media->lastStream();
        Clock::instance().advance(1000);
        if (what == "metadata")
            stream->sendMetaData(META_640x360);
        else if (what == "close")
            player->close();
        else if (what == "failed")
            stream->sendStatus(MediaStatus::PLAY_STREAM_NOT_FOUND);
        else
            player->playVideo("video/other.mp4", {}, true);
        // To the first item's time-out, short of another item's.
        Clock::instance().advance(VideoPlayer::LOAD_TIMEOUT_MS - 1000);
        QCOMPARE(failed.payloads.size(), what == "failed" ? 1 : 0);
        QCOMPARE(player->failed(), what == "failed");
    }

    void anErrorWhileItPlaysLeavesTheItemPlaying()
    {
        // A decoder's hiccup in the middle of a file that plays is no failed item.
        VideoPlayer *player = makePlayer(true);
        QVERIFY(player);
        player->playVideo("narrator/presenter.mp4");
        FakeStream *stream = _media->lastStream();
        stream->sendMetaData(META_640x360);
        player->resume();
        stream->sendStatus(MediaStatus::PLAY_FAILED);
        QVERIFY(!player->failed());
        QVERIFY(player->isPlaying());
    }

    void aNewVideoDropsTheSound()
    {
        VideoPlayer *player = makePlayer();
        QVERIFY(player);
        player->playAudio("narrator/why.mp3");
        QPointer<FakeChannel> channel = _media->lastSound()->channel;
        player->playVideo("video/clip.mp4");
        QVERIFY(!player->sound());
        QVERIFY(player->soundURL().isEmpty());
        QVERIFY(!channel || channel->isStopped());
        QCOMPARE(_media->lastSound()->calls.last(), "close");
    }

    void videoInfoExtract_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QString>("text");
        QTest::newRow("numbers")
            << QVariantMap {{"width", 640.9},  {"height", 360},        {"duration", 12.5},
                            {"framerate", 25}, {"canSeekToEnd", true}, {"audiocodecid", 2}}
            << "{ width: 640, height: 360, duration: 12.5, framerate: 25, canSeekToEnd: true, "
               "videodatarate: 0, videocodecid: 0 }";
        QTest::newRow("texts")
            << QVariantMap {{"width", "320"},
                            {"height", "abc"},
                            {"duration", " 7 "},
                            {"canSeekToEnd", "false"},
                            {"videocodecid", -4.7}}
            << "{ width: 320, height: 0, duration: 7, framerate: 0, canSeekToEnd: false, "
               "videodatarate: 0, videocodecid: -4 }";
        QTest::newRow("empty") << QVariantMap()
                               << "{ width: 0, height: 0, duration: 0, framerate: 0, "
                                  "canSeekToEnd: false, videodatarate: 0, videocodecid: 0 }";
    }
    void videoInfoExtract()
    {
        QFETCH(QVariantMap, record);
        QFETCH(QString, text);
        const VideoInfo info = VideoInfo::extract(record);
        QCOMPARE(info.toString(), text);
        const QVariantMap exported = VideoInfo::exportInfo(info);
        QCOMPARE(QStringList(exported.keys()).size(), VideoInfo::PROPERTIES_LIST.size());
        QCOMPARE(VideoInfo::extract(exported).toString(), text);
    }

    void videoInfoConstructorFillsInFieldOrder()
    {
        const VideoInfo info(320, 240, 9.5);
        QCOMPARE(info.toString(),
                 "{ width: 320, height: 240, duration: 9.5, framerate: 0, "
                 "canSeekToEnd: false, videodatarate: 0, videocodecid: 0 }");
        QCOMPARE(VideoInfo::PROPERTIES_LIB.value("canSeekToEnd"), QVariant(false));
        QCOMPARE(VideoInfo::PROPERTIES_LIST.first(), "width");
        QCOMPARE(VideoInfo::PROPERTIES_LIST.last(), "videocodecid");
    }

    void removalFromTheWindowCloses()
    {
        VideoPlayer *player = makePlayer();
        QVERIFY(player);
        player->playVideo("video/clip.mp4");
        FakeStream *stream = _media->lastStream();
        stream->sendMetaData(META_640x360);
        player->setParentItem(nullptr);
        QVERIFY(player->closed());
        QCOMPARE(stream->calls.last(), "close");
        delete player;
    }
};

int runVideoPlayerTests(int argc, char **argv)
{
    TestVideoPlayer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_videoplayer.moc"
