#include "FakeMedia.h"
#include "fixture.h"

#include "BuildSettings.h"
#include "course/XMLData.h"
#include "media/Narrator.h"
#include "media/VideoPlayer.h"
#include "platform/Clock.h"
#include "platform/MediaStatus.h"
#include "platform/MouseEvent.h"
#include "platform/ShapeView.h"
#include "platform/Stage.h"
#include "platform/Tween.h"

#include <QTest>

using media::Narrator;
using media::VideoPlayer;
using platform::Clock;

namespace {

const QVariantMap META_10_MIN = {{"width", 320}, {"height", 240}, {"duration", 600}};

// A course definition with the given video and settings sections.
std::shared_ptr<const course::XMLData> courseWith(const QByteArray &video = {},
                                                  const QByteArray &settings = {})
{
    const course::ParseResult parsed = course::XMLData::parse(
        "<screens><video>" + video + "</video><settings>" + settings + "</settings></screens>");
    return parsed.isOk() ? std::make_shared<course::XMLData>(parsed.xmlData()) : nullptr;
}

// A narration element kept alive with its document.
struct Element
{
    explicit Element(const char *xml) { document.load_string(xml); }
    pugi::xml_node node() const { return document.document_element(); }
    pugi::xml_document document;
};

void advance(qint64 ms)
{
    Clock::instance().advance(ms);
}

} // namespace

class TestNarrator : public QObject
{
    Q_OBJECT

    std::unique_ptr<StageFixture> _fixture;
    std::shared_ptr<FakeMediaFacility> _media;
    std::shared_ptr<const course::XMLData> _course;
    QStringList _synced;
    Narrator *_narrator = nullptr;

    Narrator *makeNarrator(bool visible = true)
    {
        auto *narrator = Narrator::create();
        if (!narrator)
            return nullptr;
        narrator->setVisible(visible);
        narrator->setHost({[this] { return _course; },
                           [this](const QString &label) {
                               _synced << label;
                           }});
        _fixture->stage()->addChild(narrator);
        return narrator;
    }
    VideoPlayer *player() const { return _narrator->videoPlayer(); }

private Q_SLOTS:
    void init()
    {
        _fixture = std::make_unique<StageFixture>();
        _media = std::make_shared<FakeMediaFacility>();
        platform::MediaFacility::install(_media);
        _course = courseWith();
        _synced.clear();
        _narrator = makeNarrator();
        QVERIFY(_narrator);
        QVERIFY(player());
    }
    void cleanup()
    {
        _fixture.reset();
        QVERIFY(!Narrator::self());
        platform::MediaFacility::install(nullptr);
        _media.reset();
    }

    void registersAsTheOneNarratorAndRefusesASecond()
    {
        QCOMPARE(Narrator::self(), _narrator);
        QVERIFY(player()->narrator());
        QVERIFY(_narrator->ignoresPointer());
        Narrator *second = makeNarrator();
        QVERIFY(second);
        QCOMPARE(Narrator::self(), _narrator);
        QVERIFY(StageFixture::log().contains(
            "> Narrator > addedToStage > Class Narrator is Singleton!"));
        const Element element(R"(<Narrator start="0" stop="4">n/a.mp4</Narrator>)");
        second->setup(element.node());
        QCOMPARE(_media->connections.size(), 0);
        // Off the display, the place is free again.
        _narrator->setParentItem(nullptr);
        QVERIFY(!Narrator::self());
        delete _narrator;
    }

    // A press on the narrator's place reaches what lies below it, its player's picture included.
    void thePointerPassesThroughTheNarrator()
    {
        auto *below = new platform::RectangleShape(_fixture->stage());
        below->setSize(QSizeF(1070, 650));
        below->setFillColor(Qt::white);
        below->stackBefore(_narrator);
        int presses = 0;
        below->addEventListener(QLatin1String(platform::MouseEvent::MOUSE_DOWN),
                                [&presses](platform::Event &) { ++presses; });
        _narrator->setPosition(QPointF(100, 100));
        _narrator->setSize(QSizeF(200, 150));
        const QPoint inside = _narrator->mapToScene(QPointF(100, 75)).toPoint();
        QTest::mouseClick(_fixture->window(), Qt::LeftButton, {}, inside);
        QCOMPARE(presses, 1);
    }

    void playsTheStretchAndPausesAtTheStopBookmark()
    {
        const Element element(
            R"(<Narrator x="0" y="200" start="0" stop="200">video/talk.flv</Narrator>)");
        _narrator->setup(element.node());
        FakeStream *stream = _media->lastStream();
        QVERIFY(stream);
        QCOMPARE(stream->calls.first(), "play video/talk.flv");
        QCOMPARE(stream->volume(), 1.0); // the narrator's player is never muted
        stream->sendMetaData(META_10_MIN);
        QVERIFY(!stream->isPlaying());
        // Faded out over 1 s, then in after 0.1 s over 1 s; the player resumes when it is in.
        advance(1000);
        QCOMPARE(_narrator->opacity(), 0.0);
        QCOMPARE(_narrator->position(), QPointF(0, 200));
        QVERIFY(!stream->isPlaying());
        advance(1100);
        QVERIFY(stream->isPlaying());
        QCOMPARE(_narrator->opacity(), 1.0);
        QVERIFY(_narrator->isPlaying());
        advance(199000);
        QVERIFY(stream->isPlaying());
        advance(2000);
        QVERIFY(!stream->isPlaying());
        QVERIFY(!_narrator->isPlaying());
        QVERIFY(stream->time() >= 200);
        QVERIFY(stream->time() < 200 + 0.6 + 0.04); // one progress step and a frame
        QVERIFY(player()->isStopped());
    }

    void syncBookmarksFireOncePerResume()
    {
        const Element element(
            R"(<Narrator start="2" stop="12" sync1="4" sync2="9">n/talk.mp4</Narrator>)");
        // Hidden and faded out: it fades in at once, without fading out first.
        _narrator->setVisible(false);
        _narrator->setOpacity(0);
        _narrator->setup(element.node());
        FakeStream *stream = _media->lastStream();
        stream->sendMetaData(META_10_MIN);
        advance(100); // fade-in delay
        advance(1000);
        QVERIFY(stream->isPlaying());
        QCOMPARE(stream->time(), 2.0);
        advance(1999);
        QVERIFY(_synced.isEmpty());
        advance(700);
        QCOMPARE(_synced, QStringList({"sync1"}));
        advance(5000);
        QCOMPARE(_synced, QStringList({"sync1", "sync2"}));
        advance(5000);
        QCOMPARE(_synced, QStringList({"sync1", "sync2"}));
        QVERIFY(!stream->isPlaying());

        // The host resumes after the app came back: the stretch starts over, bookmarks too.
        _narrator->resume();
        QCOMPARE(stream->time(), 2.0);
        advance(8000);
        QCOMPARE(_synced, QStringList({"sync1", "sync2", "sync1", "sync2"}));
    }

    void withoutAStopBookmarkItStaysPausedAndHidden_data()
    {
        QTest::addColumn<QString>("stop");
        QTest::newRow("missing") << "";
        QTest::newRow("zero") << R"(stop="0")";
        QTest::newRow("not a number") << R"(stop="soon")";
    }
    void withoutAStopBookmarkItStaysPausedAndHidden()
    {
        QFETCH(QString, stop);
        const QByteArray xml = R"(<Narrator start="1" )" + stop.toUtf8() + ">n/talk.mp4</Narrator>";
        const Element element(xml.constData());
        _narrator->setup(element.node());
        FakeStream *stream = _media->lastStream();
        stream->sendMetaData(META_10_MIN);
        advance(5000);
        QVERIFY(!stream->isPlaying());
        QCOMPARE(_narrator->opacity(), 0.0);
        QVERIFY(!_narrator->isPlaying());
    }

    void anAudioNarrationPlaysWithTheViewHidden()
    {
        const Element element(R"(<Narrator start="1.5" stop="3">narrator/why.mp3</Narrator>)");
        _narrator->setup(element.node());
        QVERIFY(!_media->lastStream());
        advance(1000); // the fade out, then the stretch starts at its start bookmark
        FakeSound *sound = _media->lastSound();
        QVERIFY(sound);
        QCOMPARE(sound->calls.last(), "play 1500");
        QVERIFY(_narrator->isPlaying());
        advance(3000);
        QCOMPARE(_narrator->opacity(), 0.0);
        QVERIFY(!_narrator->isPlaying());
        QVERIFY(sound->channel);
        QVERIFY(sound->channel->isStopped());
        QVERIFY(player()->soundPausedTime() >= 3);
        QVERIFY(player()->soundPausedTime() < 3.1);
    }

    void withoutFadesTheViewSwitches()
    {
        _course = courseWith({}, "<fade_narrator>false</fade_narrator>");
        const Element element(R"(<Narrator start="0" stop="4">n/talk.mp4</Narrator>)");
        _narrator->setup(element.node());
        QVERIFY(!_narrator->fade());
        QCOMPARE(_narrator->opacity(), 0.0);
        _media->lastStream()->sendMetaData(META_10_MIN);
        advance(99);
        QCOMPARE(_narrator->opacity(), 0.0);
        advance(1);
        QCOMPARE(_narrator->opacity(), 1.0);
        QVERIFY(_narrator->isVisible());
        QVERIFY(_media->lastStream()->isPlaying());
        QVERIFY(!platform::Tween::isTweening(_narrator));
        // For good: a later course saying otherwise does not bring fades back.
        _course = courseWith();
        _narrator->setup(element.node());
        QVERIFY(!_narrator->fade());
    }

    void theLocalStreamingServerPlaysTheCourseStream()
    {
        _course = courseWith("<server>localfms</server><vid>welcome</vid>"
                             "<video_width>160</video_width><video_height>120</video_height>");
        const Element element(R"(<Narrator start="0" stop="4"></Narrator>)");
        _narrator->setup(element.node());
        FakeConnection *connection = _media->lastConnection();
        QCOMPARE(connection->address, "rtmp:/vod/");
        connection->succeed();
        QCOMPARE(_media->lastStream()->calls.last(), "play welcome");
        advance(1000);
        // The stream is sized by the course settings, the file by its own size.
        const auto &pending = player()->pendingCommands();
        QVERIFY(!pending.isEmpty());
        QCOMPARE(pending.last().funct, VideoPlayer::Command::SetSize);
        QCOMPARE(pending.last().params, QVariantList({160.0, 120.0}));
        // "zel" is the hosted service the build names.
        QCOMPARE(Narrator::serverAddress("zel"), QString::fromLatin1(build::STREAMING_SERVICE));
        QVERIFY(Narrator::serverAddress("other").isEmpty());
    }

    void noElementAndNoServerClosesThePlayer()
    {
        const Element element(R"(<Narrator start="0" stop="4">n/talk.mp4</Narrator>)");
        _narrator->setup(element.node());
        FakeStream *first = _media->lastStream();
        first->sendMetaData(META_10_MIN);
        advance(3000);
        QVERIFY(_narrator->isPlaying());
        _narrator->setup(pugi::xml_node());
        QCOMPARE(first->calls.last(), "close");
        QCOMPARE(_media->lastStream()->calls.first(), "play ");
        advance(3000);
        QVERIFY(!_narrator->isPlaying());
        QVERIFY(_narrator->elementId().isEmpty());
    }

    void elementForms_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("media");
        QTest::addColumn<double>("start");
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<QString>("screen");
        QTest::newRow("Narrator element")
            << R"(<screen><screen_id>3</screen_id><Narrator x="12" y="34" start="1" stop="3">n/a.mp4</Narrator></screen>)"
            << "n/a.mp4" << 1.0 << QPointF(12, 34) << "3";
        QTest::newRow("older form")
            << "<screen><screen_id>5</screen_id><narrator_flv>n/b.flv</narrator_flv>"
               "<n><narrator_start>2</narrator_start></n><narrator_stop>4</narrator_stop>"
               "<narrator_x>10</narrator_x><narrator_y>20</narrator_y></screen>"
            << "n/b.flv" << 2.0 << QPointF(10, 20) << "5";
        QTest::newRow("attribute wins")
            << R"(<screen start="1.5" x="7"><screen_id>6</screen_id><narrator_flv>n/c.flv</narrator_flv><narrator_start>9</narrator_start><narrator_stop>4</narrator_stop><narrator_x>99</narrator_x></screen>)"
            << "n/c.flv" << 1.5 << QPointF(7, 0) << "6";
    }
    void elementForms()
    {
        QFETCH(QString, xml);
        QFETCH(QString, media);
        QFETCH(double, start);
        QFETCH(QPointF, position);
        QFETCH(QString, screen);
        const QByteArray bytes = xml.toUtf8();
        const Element document(bytes.constData());
        pugi::xml_node element = document.node();
        if (element.child("Narrator"))
            element = element.child("Narrator");
        _narrator->setVisible(false);
        _narrator->setup(element);
        FakeStream *stream = _media->lastStream();
        QCOMPARE(stream->calls.first(), "play " + media);
        stream->sendMetaData(META_10_MIN);
        QCOMPARE(_narrator->startPosition(), start);
        QCOMPARE(stream->time(), start);
        QCOMPARE(_narrator->position(), position);
        QCOMPARE(_narrator->elementId(), screen);
    }

    void pauseStopsAFadeBeforeItResumesThePlayer()
    {
        const Element element(R"(<Narrator start="0" stop="40">n/talk.mp4</Narrator>)");
        _narrator->setup(element.node());
        FakeStream *stream = _media->lastStream();
        stream->sendMetaData(META_10_MIN);
        advance(1500); // fading in
        _narrator->pause();
        advance(3000);
        QVERIFY(!stream->isPlaying());
        QVERIFY(_narrator->opacity() < 1);
        QVERIFY(player()->isStopped());
    }

    void stopAndHideClosesAndFadesOut()
    {
        const Element element(R"(<Narrator start="0" stop="40">n/talk.mp4</Narrator>)");
        _narrator->setup(element.node());
        FakeStream *stream = _media->lastStream();
        stream->sendMetaData(META_10_MIN);
        advance(3000);
        QCOMPARE(_narrator->opacity(), 1.0);
        _narrator->stopAndHide();
        QCOMPARE(stream->calls.last(), "close");
        QVERIFY(player()->closed());
        advance(150);
        QVERIFY(_narrator->opacity() > 0 && _narrator->opacity() < 1);
        advance(150);
        QCOMPARE(_narrator->opacity(), 0.0);
        QVERIFY(!_narrator->isVisible());
        QVERIFY(!_narrator->isPlaying());
    }

    void aVideoThatCannotBePlayedHidesThePresenter()
    {
        const Element element(R"(<Narrator start="0" stop="40">n/broken.mp4</Narrator>)");
        _narrator->setup(element.node());
        advance(1500); // faded out, and on its way in again
        QVERIFY(_narrator->isVisible());
        QVERIFY(_narrator->opacity() > 0);
        _media->lastStream()->sendStatus(platform::MediaStatus::PLAY_FAILED);
        QVERIFY(!_narrator->isVisible());
        QVERIFY(!_narrator->isPlaying());
        QVERIFY(StageFixture::log().contains(
            "> Narrator > failed > n/broken.mp4: the presenter is hidden"));
        // Neither the fade that was under way nor a later resume brings an empty card back.
        advance(3000);
        _narrator->resume();
        advance(3000);
        QVERIFY(!_narrator->isVisible());
        QCOMPARE(_narrator->opacity(), 0.0);
        // The next narration plays as usual.
        const Element next(R"(<Narrator start="0" stop="40">n/talk.mp4</Narrator>)");
        _narrator->setup(next.node());
        _media->lastStream()->sendMetaData(META_10_MIN);
        advance(2000);
        QVERIFY(_narrator->isVisible());
        QCOMPARE(_narrator->opacity(), 1.0);
        QVERIFY(_narrator->isPlaying());
    }

    void aNewSetupDropsWhatWasQueuedForTheOldStretch()
    {
        const Element first(R"(<Narrator start="30" stop="40">n/one.mp4</Narrator>)");
        const Element second(R"(<Narrator start="5" stop="9">n/two.mp4</Narrator>)");
        _narrator->setVisible(false);
        _narrator->setup(first.node());
        _narrator->setup(second.node());
        FakeStream *stream = _media->lastStream();
        QCOMPARE(stream->calls.first(), "play n/two.mp4");
        stream->sendMetaData(META_10_MIN);
        QVERIFY(!stream->calls.contains("seek 30"));
        QCOMPARE(stream->time(), 5.0);
    }
};

int runNarratorTests(int argc, char **argv)
{
    TestNarrator test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_narrator.moc"
