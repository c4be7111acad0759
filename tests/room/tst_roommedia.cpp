#include "FakeMedia.h"
#include "RoomHarness.h"

#include "media/Narrator.h"
#include "media/VideoPlayer.h"
#include "platform/Clock.h"
#include "platform/ContentLoader.h"
#include "platform/CourseFiles.h"
#include "platform/MouseEvent.h"
#include "platform/MovieButton.h"
#include "platform/MovieClip.h"
#include "platform/Tween.h"
#include "room/Room.h"
#include "room/Screen.h"
#include "room/ScreenNavigator.h"
#include "room/TemplateRegistry.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using media::Narrator;
using media::VideoPlayer;

namespace {

const QVariantMap META = {{"width", 320}, {"height", 240}, {"duration", 60}};
const QString NARRATED = "<video><video_file_visible>true</video_file_visible></video>";

// A template with a content movie of its own, as the component and movie templates have.
class MovieScreen : public room::Screen
{
protected:
    void onInit() override
    {
        auto *own = new platform::ContentLoader(this);
        setLoader(own);
        own->load(QStringLiteral("movie.qml"));
    }
};

constexpr auto MOVIE = R"(import QtQuick
import Lectern.Movie
MovieClip {
    id: movie
    width: 40; height: 30; totalFrames: 20
    FrameScript { frame: 1; onEntered: movie.stop() }
    labels: [ FrameLabel { name: "sync1"; frame: 5 }, FrameLabel { name: "sync2"; frame: 12 } ]
}
)";

} // namespace

// The room's media: the screen video set up from each screen, the narrator started after each
// layout and stopped when the screen goes, its cues reaching the screen's movie, and the room's
// narrator toggle, pause and resume.
class TestRoomMedia : public QObject
{
    Q_OBJECT

    std::unique_ptr<RoomHarness> _h;
    std::shared_ptr<FakeMediaFacility> _media;

    VideoPlayer *player() const { return _h->room()->videoPlayer(); }
    platform::View *videoScreen() const { return _h->room()->videoScreen(); }
    Narrator *narrator() const { return _h->room()->narrator(); }
    // The stream of the player, the latest one it made.
    FakeStream *streamOf(const VideoPlayer *owner) const
    {
        for (qsizetype i = _media->connections.size() - 1; i >= 0; --i) {
            FakeConnection *connection = _media->connections.at(i);
            if (connection && connection->parent() == owner && !connection->streams.isEmpty())
                return connection->streams.last();
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        room::TemplateRegistry::add(QStringLiteral("BookScreen"), [] { return new MovieScreen; });
    }
    void init()
    {
        _media = std::make_shared<FakeMediaFacility>();
        platform::MediaFacility::install(_media);
        _h = std::make_unique<RoomHarness>();
    }
    void cleanup()
    {
        _h.reset();
        platform::MediaFacility::install(nullptr);
        _media.reset();
    }

    void theScreenVideoIsPlacedAndStarted_data()
    {
        QTest::addColumn<QString>("video");
        QTest::addColumn<QString>("sections");
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<bool>("autostart");
        QTest::newRow("0, 0 is the default place; slides in")
            << R"(<Video x="0" y="0" width="320" height="240">v/a.mp4</Video>)"
            << "<video><video_slides_in>true</video_slides_in></video>" << QPointF(150, 350)
            << QPointF(300, 350) << true;
        QTest::newRow("waits for play")
            << R"(<video x="480" y="140" width="320" height="240" autostart="false">v/a.mp4</video>)"
            << "" << QPointF(480, 140) << QPointF(480, 140) << false;
        QTest::newRow("without fades at once")
            << R"(<Video x="500" y="100" width="320" height="240" autostart="true">v/a.mp4</Video>)"
            << "<settings><video_fades_in>false</video_fades_in></settings>" << QPointF(500, 100)
            << QPointF(500, 100) << true;
    }
    void theScreenVideoIsPlacedAndStarted()
    {
        QFETCH(QString, video);
        QFETCH(QString, sections);
        QFETCH(QPointF, from);
        QFETCH(QPointF, at);
        QFETCH(bool, autostart);
        _h->writeCourse(screenXml("1", "<Content>Body</Content>" + video), {"1"}, sections);
        QVERIFY(_h->start());
        FakeStream *stream = streamOf(player());
        QVERIFY(stream);
        QVERIFY(stream->calls.contains("play v/a.mp4"));
        QCOMPARE(stream->volume(), autostart ? 1.0 : 0.0);
        QCOMPARE(videoScreen()->position(), from);
        QVERIFY(videoScreen()->isVisible());
        QCOMPARE(QSizeF(player()->videoWidth(), player()->videoHeight()), QSizeF(320, 240));
        stream->sendMetaData(META);
        _h->advance(300);
        QCOMPARE(videoScreen()->position(), at);
        QCOMPARE(videoScreen()->opacity(), 1.0);
        QVERIFY(!player()->keepAspectRatio);
        QCOMPARE(stream->isPlaying(), autostart);
        QCOMPARE(player()->playBtn()->isVisible(), !autostart);
        QCOMPARE(stream->volume(), 1.0);
        QVERIFY(stream->calls.contains("seek 0"));
    }

    void leavingTheScreenStopsItsMedia_data()
    {
        QTest::addColumn<QString>("sections");
        QTest::addColumn<int>("hiddenAfter");
        QTest::newRow("fading") << NARRATED << 300;
        QTest::newRow("without fades") << NARRATED
                + "<settings><video_fades_in>false</video_fades_in>"
                  "<fade_narrator>false</fade_narrator></settings>"
                                       << 0;
    }
    void leavingTheScreenStopsItsMedia()
    {
        QFETCH(QString, sections);
        QFETCH(int, hiddenAfter);
        _h->writeCourse(
            screenXml("1",
                      R"(<Content>One</Content><Video x="400" y="100">v/a.mp4</Video>)"
                      R"(<Narrator x="850" y="430" start="0" stop="30">n/a.mp4</Narrator>)")
                + screenXml("2", "<Content>Two</Content>"),
            {"1", "2"}, sections);
        QVERIFY(_h->start());
        streamOf(player())->sendMetaData(META);
        _h->advance(150);
        FakeStream *voice = streamOf(narrator()->videoPlayer());
        QVERIFY(voice);
        QCOMPARE(voice->calls.first(), "play n/a.mp4");
        voice->sendMetaData(META);
        _h->advance(3000);
        QVERIFY(narrator()->isPlaying());
        QVERIFY(narrator()->isVisible());

        FakeStream *video = streamOf(player());
        _h->navigator()->setScreenIndex(1);
        QVERIFY(player()->isStopped());
        QCOMPARE(video->calls.last(), "pause");
        QVERIFY(narrator()->videoPlayer()->closed());
        QCOMPARE(voice->calls.last(), "close");
        _h->advance(hiddenAfter);
        QVERIFY(!videoScreen()->isVisible());
        // The next screen's narration has no stretch: the presenter stays out of sight.
        _h->advance(1200);
        QVERIFY(!narrator()->isVisible() || narrator()->opacity() == 0);
        QVERIFY(!narrator()->isPlaying());
    }

    void narratorCuesMoveTheScreensMovie()
    {
        QFile movie(_h->courseDir() + "/movie.qml");
        QVERIFY(movie.open(QIODevice::WriteOnly));
        movie.write(MOVIE);
        movie.close();
        _h->writeCourse(
            screenXml("1",
                      R"(<Content>Body</Content><Narrator start="0" stop="20" sync1="2" sync2="5">)"
                      "n/a.mp3</Narrator>",
                      room::ScreenNavigator::BOOK),
            {"1"}, NARRATED);
        QVERIFY(_h->start());
        _h->advance(100);
        FakeSound *sound = _media->lastSound();
        QVERIFY(sound);
        QCOMPARE(sound->calls.first(), "load n/a.mp3");
        _h->advance(300); // the template starts after the pause of a screen without background
        room::Screen *screen = _h->navigator()->currentScreen();
        QVERIFY(screen && screen->loader());
        QVERIFY(QTest::qWaitFor([&] { return screen->loader()->movie() != nullptr; }, 2000));
        platform::MovieClip *clip = screen->loader()->movie();
        // The voice starts after the presenter's fade (1 s); the first cue is 2 s into it.
        _h->advance(1500);
        QCOMPARE(clip->currentFrame(), 1);
        _h->advance(1500);
        QCOMPARE(clip->currentLabel(), "sync1");
        QVERIFY(!clip->isPlaying());
        _h->advance(3000);
        QCOMPARE(clip->currentLabel(), "sync2");
    }

    void theNarratorToggleStopsAndRestartsIt()
    {
        _h->writeCourse(screenXml("1",
                                  R"(<Content>Body</Content><Narrator start="1" stop="30">)"
                                  "n/a.mp4</Narrator>"),
                        {"1"}, NARRATED);
        QVERIFY(_h->start());
        _h->advance(150);
        streamOf(narrator()->videoPlayer())->sendMetaData(META);
        _h->advance(3000);
        QVERIFY(narrator()->isPlaying());
        auto press = [this] {
            _h->room()->toggleNarrator()->dispatchEvent(
                platform::MouseEvent(QLatin1String(platform::MouseEvent::MOUSE_DOWN)));
        };
        press();
        QVERIFY(!narrator()->isPlaying());
        QVERIFY(narrator()->element().empty());
        press();
        _h->advance(150);
        FakeStream *again = streamOf(narrator()->videoPlayer());
        QCOMPARE(again->calls.first(), "play n/a.mp4");
        again->sendMetaData(META);
        _h->advance(3000);
        QVERIFY(narrator()->isPlaying());
    }

    void theHostsPauseAndResumeTheNarrator()
    {
        _h->writeCourse(screenXml("1",
                                  R"(<Content>Body</Content><Narrator start="1" stop="30">)"
                                  "n/a.mp4</Narrator>"),
                        {"1"}, NARRATED);
        QVERIFY(_h->start());
        _h->advance(150);
        FakeStream *voice = streamOf(narrator()->videoPlayer());
        voice->sendMetaData(META);
        _h->advance(5000);
        QVERIFY(voice->time() > 3);
        _h->room()->pauseFromHost();
        QVERIFY(!voice->isPlaying());
        _h->advance(1000);
        _h->room()->resumeFromHost({});
        _h->advance(500);
        // Back in the foreground the stretch starts over from its start bookmark.
        QVERIFY(voice->isPlaying());
        QVERIFY(voice->time() < 1.6);
    }

    // The course path goes in front of a course file's path once, where the file is fetched:
    // a relative one put in front twice would name a folder inside the course folder.
    void mediaAndPicturesAreFoundUnderTheCoursePath_data()
    {
        QTest::addColumn<bool>("authoring");
        QTest::addColumn<bool>("relative");
        QTest::newRow("the player's own folder") << false << false;
        QTest::newRow("an absolute course path") << true << false;
        QTest::newRow("a relative course path") << true << true;
    }
    void mediaAndPicturesAreFoundUnderTheCoursePath()
    {
        QFETCH(bool, authoring);
        QFETCH(bool, relative);
        _h->writePicture("p/a.png");
        QFile movie(_h->courseDir() + "/movie.qml");
        QVERIFY(movie.open(QIODevice::WriteOnly));
        movie.write(MOVIE);
        movie.close();
        _h->writeCourse(screenXml("1",
                                  R"(<Content>Body</Content><Image>p/a.png</Image>)"
                                  R"(<Video x="400" y="100">v/a.mp4</Video>)"
                                  R"(<Narrator start="0" stop="30">n/a.mp4</Narrator>)",
                                  room::ScreenNavigator::BOOK),
                        {"1"}, NARRATED);
        QVERIFY(_h->start(authoring, relative));
        QVERIFY(streamOf(player()));
        streamOf(player())->sendMetaData(META);
        _h->advance(500);
        QCOMPARE(_h->navigator()->imageHolder()->childItems().size(), 1); // the picture loaded
        // The media facility resolves what it is given as the real one does.
        const auto fileOf = [](FakeStream *stream) {
            const QStringList plays
                = stream ? stream->calls.filter(QRegularExpression("^play .+")) : QStringList();
            const auto url = plays.isEmpty()
                ? std::nullopt
                : platform::CourseFiles::current().resolve(plays.last().mid(5));
            return url ? url->toLocalFile() : QString();
        };
        QCOMPARE(fileOf(streamOf(player())), _h->courseDir() + "/v/a.mp4");
        QCOMPARE(fileOf(streamOf(narrator()->videoPlayer())), _h->courseDir() + "/n/a.mp4");
    }
};

QTEST_MAIN(TestRoomMedia)
#include "tst_roommedia.moc"
