/*
 * Runs the course movies on virtual time in a real window, and compares the XML built by the
 * component templates with expected text. Each test gets a fresh window and stage; load() makes a
 * folder the current course, hangs the loader on the stage and waits for it to complete or fail.
 * The test then drives the returned movie by clock steps, mouse events or named operations and
 * reads back its frame, properties or child items. The course folder, the clock, the sound volume
 * and the media facility are shared by the whole process, so a test sets what it depends on before
 * it loads.
 */
#include "FakeMedia.h"
#include "templates/ComponentData.h"

#include "platform/Clock.h"
#include "platform/ContentLoader.h"
#include "platform/CourseFiles.h"
#include "platform/Log.h"
#include "platform/MediaFacility.h"
#include "platform/MovieButton.h"
#include "platform/MovieClip.h"
#include "platform/SoundVolume.h"
#include "platform/Stage.h"

#include <QDir>
#include <QFile>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sstream>

using namespace platform;

namespace {
// The macro has to expand to a string literal, since it is joined to the path at compile time.
// Tests that need extra files copy from here into a temporary folder and leave the source tree as
// it is.
const QString KIT = QStringLiteral(LECTERN_SOURCE_DIR "/examples/kit");
const QString SAMPLE = QStringLiteral(LECTERN_SOURCE_DIR "/examples/sample-course");

// Works on what lies beneath the node, so a whole document can be passed and its top-level
// elements are compared without any wrapper.
QString xmlOf(const pugi::xml_node &parent)
{
    return templates::components::childrenToXml(parent);
}
} // namespace

// What the component templates hand their components, and the course movies of the kit and the
// sample course with behaviour of their own: the intro, the fog and the content animation, and
// the book's corner drag.
class TestComponentMovies : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQuickWindow> _window;
    // Made in init() on the window and deleted by hand in cleanup(), so it is valid for the length
    // of one test.
    Stage *_stage = nullptr;

    // Repeats the pass because an event handled in one round may post another for the next. It
    // does not move the virtual clock.
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // Gives back whatever the loader holds at the end, after a failure or a timeout too, so each
    // caller checks the result for null before using it. The folder stays the current course until
    // cleanup().
    MovieClip *load(ContentLoader &loader, const QString &folder, const QString &path)
    {
        CourseFiles::setCurrent(CourseFiles(folder));
        // Both spies are in place before load(), so a signal raised during that call is counted as
        // well.
        QSignalSpy completed(&loader, &ContentLoader::completed);
        QSignalSpy failed(&loader, &ContentLoader::failed);
        loader.setParentItem(_stage);
        loader.load(path);
        // The limit of 100 rounds makes a loader that gives no answer end in a failed check in the
        // caller instead of a hanging test.
        for (int i = 0; i < 100 && completed.isEmpty() && failed.isEmpty(); ++i)
            settle();
        // Printed here because the caller's check would only report a missing movie, not the
        // reason for it.
        if (!failed.isEmpty())
            qWarning() << failed.first().first().toString();
        return loader.movie();
    }

    static pugi::xml_document screens(const QString &xml)
    {
        pugi::xml_document document;
        // pugixml parses a copy of the text, so the temporary UTF-8 buffer may go at the end of
        // this statement.
        document.load_string(xml.toUtf8().constData());
        return document;
    }

    // The nodes are handles into the document and keep nothing alive, so the document must outlast
    // the list. The first child is the <s> wrapper the tests put around their screens; an empty
    // wrapper gives an empty list.
    static QList<pugi::xml_node> children(const pugi::xml_document &document)
    {
        QList<pugi::xml_node> list;
        for (const pugi::xml_node node : document.first_child().children("screen"))
            list << node;
        return list;
    }

private Q_SLOTS:
    // Movies and animations then advance by the amounts a test asks for, which is what makes exact
    // frame numbers and positions possible.
    void initTestCase() { Clock::useVirtualTime(); }

    void init()
    {
        _window = std::make_unique<QQuickWindow>();
        _window->resize(Stage::DEFAULT_WIDTH, Stage::DEFAULT_HEIGHT);
        _stage = new Stage(_window.get());
        _window->show();
        // The mouse tests send their events through this window, so it has to be on screen before
        // a test starts.
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
    }

    void cleanup()
    {
        // The stage goes while the window it was built on still exists. The course is reset last,
        // so the next test does not start on a temporary folder that is gone.
        delete _stage;
        _window.reset();
        CourseFiles::setCurrent(CourseFiles());
    }

    // One asset per sub-screen, its picture the first present of Image, Flash, img (an empty
    // one still counts), after the course path.
    void theGalleryAssetList_data()
    {
        QTest::addColumn<QString>("subScreens");
        QTest::addColumn<QString>("expected");
        const QString asset = QStringLiteral(
            "<asset><media type=\"image\" tooltip=\"\" url=\"\" target=\"\">%1</media>"
            "<about title=\"\"/></asset>");
        // In the second screen img stands before Flash, yet b.png is expected: the order of the
        // element names decides, not their order in the document.
        QTest::newRow("pictures") << "<screen><Image>a.png</Image></screen>"
                                     "<screen><img>c.png</img><Flash>b.png</Flash></screen>"
                                  << asset.arg("/c/a.png") + asset.arg("/c/b.png");
        QTest::newRow("an empty Image wins")
            << "<screen><Image/><Flash>b.png</Flash></screen>" << asset.arg("/c/");
        QTest::newRow("no picture: the course path alone")
            << "<screen><Title>t</Title></screen>" << asset.arg("/c/");
        // No screens give no output at all, not even an empty element.
        QTest::newRow("no sub-screens") << ""
                                        << "";
    }
    void theGalleryAssetList()
    {
        QFETCH(QString, subScreens);
        QFETCH(QString, expected);
        // The wrapper gives the document a single root, whether the row holds two screens, one or
        // none.
        const pugi::xml_document document = screens("<s>" + subScreens + "</s>");
        pugi::xml_document assets;
        templates::components::appendAssetList(assets, children(document), "/c/");
        QCOMPARE(xmlOf(assets), expected);
    }

    void theBookData_data()
    {
        QTest::addColumn<QString>("subScreen");
        QTest::addColumn<QString>("page");
        // The content is dropped entirely, while the picture still fills src beside the video.
        QTest::newRow("video wins over content")
            << "<screen><video>v.mp4</video><Content>text</Content><Image>p.png</Image></screen>"
            << "<page type=\"video\" src=\"/c/p.png\" videosrc=\"/c/v.mp4\"/>";
        // Width 300 from the attribute beats the 9 of Content_Width. Without a picture src is the
        // bare course path, and the markup stays escaped because it is the text of the page.
        QTest::newRow("content sized by its attributes")
            << "<screen><Content width=\"300\" height=\"120\">&lt;P&gt;Hi&lt;/P&gt;</Content>"
               "<Content_Width>9</Content_Width></screen>"
            << "<page type=\"content\" src=\"/c/\" width=\"300\" height=\"120\">&lt;P&gt;Hi&lt;/"
               "P&gt;</page>";
        // The elements serve when Content has no attributes of its own. 250.7 is cut to 250, not
        // rounded to 251.
        QTest::newRow("content sized by the screen's elements")
            << "<screen><Content>x</Content><Content_Width>250.7</Content_Width>"
               "<Content_Height>80</Content_Height><img>q.png</img></screen>"
            << "<page type=\"content\" src=\"/c/q.png\" width=\"250\" height=\"80\">x</page>";
        // With neither a video nor content the page carries no type attribute.
        QTest::newRow("an empty video is none") << "<screen><video/><Image>p.png</Image></screen>"
                                                << "<page src=\"/c/p.png\"/>";
    }
    void theBookData()
    {
        QFETCH(QString, subScreen);
        QFETCH(QString, page);
        const pugi::xml_document document = screens("<s>" + subScreen + "</s>");
        pugi::xml_document book;
        templates::components::appendBookData(book, children(document), "/c/");
        const QString xml = xmlOf(book);
        // This part does not depend on the screens, so all rows share it and differ in the page
        // alone. The comparison is by text, so the order of the attributes counts too.
        const QString head = QStringLiteral(
            "<flipbook width=\"700\" height=\"500\" proportion=\"0.7\" boarder=\"5\" "
            "middleboarder=\"0.5\" boardercolor=\"0x000000\" title=\"Features Book\" load=\"3\" "
            "bitmapsmoothing=\"true\" doubleclick=\"true\" resizeswf=\"true\" reverse=\"false\">"
            "<alert/><shadows><inner src=\"0\"/><curveglow src=\"0\"/><pageshadow src=\"0\"/>"
            "<innerpageshadow src=\"0\"/></shadows>");
        QCOMPARE(xml, head + page + "</flipbook>");
    }

    // The sample course's intro: it turns the sound to full on its first frame, its skip button
    // jumps to "end", and it raises "complete" once, on frame 114 and not before.
    void theIntroKeepsItsContract_data()
    {
        QTest::addColumn<QString>("course");
        QTest::addColumn<bool>("skip");
        QTest::newRow("sample, played through") << SAMPLE << false;
        QTest::newRow("sample, skipped") << SAMPLE << true;
        QTest::newRow("kit, skipped") << KIT << true;
    }
    void theIntroKeepsItsContract()
    {
        QFETCH(QString, course);
        QFETCH(bool, skip);
        // Starts from a quiet value, so that the 1.0 expected after loading can only come from the
        // intro.
        SoundVolume::instance().setVolume(0.25);
        ContentLoader loader;
        MovieClip *intro = load(loader, course, "intro.swf");
        QVERIFY(intro);
        // The loop further down waits for frame 113, which a shorter movie would not reach.
        QVERIFY(intro->totalFrames() >= 114);
        QCOMPARE(SoundVolume::instance().volume(), 1.0);
        const int end = intro->frameOfLabel("end");
        // The label must lie past the first frame and before 114, so that skipping is a jump
        // forward that still has the completing frame ahead of it.
        QVERIFY(end > 1 && end < 114);
        int completes = 0;
        intro->addEventListener("complete", [&](Event &) { ++completes; });
        if (skip) {
            Clock::instance().advanceFrames(5);
            auto *button = qobject_cast<MovieButton *>(intro->childByName("skip_button"));
            QVERIFY(button);
            // The button's middle is turned into scene coordinates, which are the window
            // coordinates mouseClick() expects.
            const QPoint centre
                = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
            QTest::mouseClick(_window.get(), Qt::LeftButton, {}, centre);
            QCOMPARE(intro->currentFrame(), end);
        }
        // Single steps show the exact frame of the event: a longer step could pass an early
        // "complete" unnoticed. The loop leaves the movie on 113, one step before the end.
        while (intro->currentFrame() < 113) {
            Clock::instance().advanceFrames(1);
            QCOMPARE(completes, 0);
        }
        Clock::instance().advanceFrames(1);
        QCOMPARE(intro->currentFrame(), 114);
        QCOMPARE(completes, 1);
        // Thirty frames more show that the movie stays on its last frame and neither starts over
        // nor raises the event again.
        Clock::instance().advanceFrames(30);
        QCOMPARE(completes, 1);
        QCOMPARE(intro->currentFrame(), 114);
    }

    // A fog layer 1000 wide moves from 0 to -1000 in 20 s, linearly, and starts again at 0,
    // showing the same picture.
    void theFogDriftsWithoutASeam()
    {
        QTemporaryDir course;
        // The test movie uses Fog by its bare type name, which QML finds in the movie's own
        // folder, so the components are copied beside it.
        QFile::copy(KIT + "/movies/Fog.qml", course.filePath("Fog.qml"));
        QFile::copy(KIT + "/movies/Fog1.qml", course.filePath("Fog1.qml"));
        QFile test(course.filePath("fogtest.qml"));
        QVERIFY(test.open(QIODevice::WriteOnly));
        // The alias lets the test reach the layer through readProperty(). The offset of 30 comes
        // back below as the vertical position of both copies.
        test.write("import QtQuick\nimport Lectern.Movie\nMovieClip { property alias fog: fog\n"
                   "Fog { id: fog; duration: 20; offset: 30\n"
                   "artwork: Component { Item { width: 1000; height: 40 } } } }\n");
        // Closing writes the buffered text to disk before the loader reads the file.
        test.close();
        ContentLoader loader;
        MovieClip *movie = load(loader, course.path(), "fogtest.swf");
        QVERIFY(movie);
        auto *fog = qvariant_cast<QQuickItem *>(movie->readProperty("fog"));
        QVERIFY(fog);
        QCOMPARE(fog->width(), 2000.0);
        // Two copies side by side fill the width of 2000. When the layer stands at -1000 the
        // second copy is where the first began, so the return to 0 changes nothing on screen.
        const auto copies = fog->childItems();
        QCOMPARE(copies.size(), 2);
        QCOMPARE(copies.at(0)->position(), QPointF(0, 30));
        QCOMPARE(copies.at(1)->position(), QPointF(1000, 30));
        QCOMPARE(fog->x(), 0.0);
        // 5 s of 20 s is a quarter of the way, so x should be near -250; the tolerance of 2 allows
        // for the animation's steps.
        Clock::instance().advance(5000);
        QVERIFY2(qAbs(fog->x() + 250) < 2, qPrintable(QString::number(fog->x())));
        Clock::instance().advance(5000);
        QVERIFY2(qAbs(fog->x() + 500) < 2, qPrintable(QString::number(fog->x())));
        // Now 19.9 s in all, which puts the layer near -995, just before it starts again.
        Clock::instance().advance(9900);
        QVERIFY2(fog->x() < -990, qPrintable(QString::number(fog->x())));
        // At 20.1 s the second round is 0.1 s old, so x is near -5.
        Clock::instance().advance(200);
        QVERIFY2(fog->x() > -10 && fog->x() <= 0, qPrintable(QString::number(fog->x())));
    }

    // The content animation stops at its eleven rest frames, each time until it is played on,
    // and its fog layer stands second from the top.
    void theContentAnimationRestsElevenTimes()
    {
        ContentLoader loader;
        MovieClip *movie = load(loader, KIT + "/movies", "evacuation.swf");
        QVERIFY(movie);
        QList<int> rests;
        // Twelve rounds for eleven rests, so that a surplus stop would appear in the list instead
        // of being cut off.
        for (int i = 0; i < 12 && movie->currentFrame() < movie->totalFrames(); ++i) {
            movie->play();
            // The longest stretch between two rests is 44 frames, from 196 to 240, so 60 is enough
            // and still ends the loop for a movie that does not stop.
            for (int frame = 0; frame < 60 && movie->isPlaying(); ++frame)
                Clock::instance().advanceFrames(1);
            rests << movie->currentFrame();
            // It stays where it stopped.
            Clock::instance().advanceFrames(10);
            QCOMPARE(movie->currentFrame(), rests.last());
        }
        // A list of eleven also shows that 454 is the last frame, since the loop would otherwise
        // have added a twelfth entry.
        QCOMPARE(rests, (QList<int> {33, 75, 115, 155, 196, 240, 282, 325, 368, 411, 454}));
        auto *fog = qvariant_cast<QQuickItem *>(movie->readProperty("fog1"));
        QVERIFY(fog);
        // Siblings of equal z are painted in list order, the last one on top, so the index size -
        // 2 is second from the top.
        const auto stacked = movie->childItems();
        QCOMPARE(stacked.indexOf(fog), stacked.size() - 2);
        QCOMPARE(fog->property("duration").toDouble(), 20.0);
        QCOMPARE(fog->property("offset").toDouble(), -900.0);
    }

    // Both galleries follow their settings file: the kit's sounds by default, the files named,
    // none when the sound is off (each sound loaded once and played at every open and close),
    // and the block size.
    void theGallerySoundsAsItsSettingsSay_data()
    {
        QTest::addColumn<QString>("gallery");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("sounds");
        QTest::addColumn<qreal>("tileWidth");
        // One entry per sound, its calls joined in order. Opening twice and closing once gives two
        // plays of the first sound and one of the second.
        const QStringList kit {"load sounds/block_open.mp3 play 0 play 0",
                               "load sounds/block_close.mp3 play 0"};
        for (const char *gallery : {"Blocks3D.swf", "Block3Dv2.swf"}) {
            const QString name = QString::fromLatin1(gallery);
            // The second version shows its blocks larger.
            const qreal scale = name == u"Block3Dv2.swf" ? 1.4 : 1;
            // The empty byte array tells the test to write no file, so the gallery falls back on
            // its defaults: a width of 150, or 210 in the larger version.
            QTest::newRow(qPrintable(name + ": no settings file"))
                << name << QByteArray() << kit << 150 * scale;
            QTest::newRow(qPrintable(name + ": other files"))
                << name
                << QByteArray("<gallery><open_sound>s/a.mp3</open_sound>"
                              "<close_sound>s/b.mp3</close_sound><tile_width>100</tile_width>"
                              "</gallery>")
                << QStringList {"load s/a.mp3 play 0 play 0", "load s/b.mp3 play 0"} << 100 * scale;
            QTest::newRow(qPrintable(name + ": sound off"))
                << name << QByteArray("<gallery><sound>False</sound></gallery>") << QStringList()
                << 150 * scale;
        }
    }
    void theGallerySoundsAsItsSettingsSay()
    {
        QFETCH(QString, gallery);
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, sounds);
        QFETCH(qreal, tileWidth);
        QTemporaryDir course;
        // The course names the movie as .swf while the file on disk is .qml. replace() changes its
        // string in place, hence the copies of the name.
        QVERIFY(QFile::copy(KIT + "/" + QString(gallery).replace(".swf", ".qml"),
                            course.filePath(QString(gallery).replace(".swf", ".qml"))));
        if (!settings.isEmpty()) {
            // Opening a file for writing does not create its folder.
            QDir(course.path()).mkpath("xml");
            QFile file(course.filePath("xml/data.xml"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(settings);
        }
        // Installed before the movie is loaded, so that sounds it asks for while it is being
        // created are recorded too.
        auto facility = std::make_shared<FakeMediaFacility>();
        MediaFacility::install(facility);
        ContentLoader loader;
        MovieClip *movie = load(loader, course.path(), gallery);
        QVERIFY(movie);
        settle();
        QVariantList assets;
        for (int i = 0; i < 2; ++i)
            assets << QVariantMap {{"name", "asset"}, {"children", QVariantList {}}};
        movie->callOperation("setData", {assets, course.path() + "/"});
        QCOMPARE(movie->readProperty("tileWidth").toReal(), tileWidth);
        // Open the first, close it, open the second.
        movie->callOperation("open", {0});
        // Closing in between makes the sequence open, close, open, the one the expected calls are
        // written for.
        movie->callOperation("close");
        movie->callOperation("open", {1});
        QStringList heard;
        // Entries may be null and are passed over. A sound without calls counts as not heard, so
        // "sound off" compares with an empty list.
        for (const FakeSound *sound : std::as_const(facility->sounds)) {
            if (sound && !sound->calls.isEmpty())
                heard << sound->calls.join(' ');
        }
        // Comes before the comparison, because a failing QCOMPARE returns at once and the fake
        // would stay installed.
        MediaFacility::install(nullptr);
        // Both lists are sorted, since the order in which the gallery creates its sounds does not
        // matter here.
        heard.sort();
        QStringList expected = sounds;
        expected.sort();
        QCOMPARE(heard, expected);
    }

    // The book turns a page dragged from its outer corner past the middle, and lets one that
    // was let go before the middle fall back.
    void theBookTurnsADraggedCorner_data()
    {
        QTest::addColumn<qreal>("to");
        QTest::addColumn<int>("page");
        // The middle is at 350: letting go at 200 turns the page, and the current page goes from 0
        // to 2. Letting go at 560 leaves it at 0.
        QTest::newRow("past the middle") << 200.0 << 2;
        QTest::newRow("not far enough") << 560.0 << 0;
    }
    void theBookTurnsADraggedCorner()
    {
        QFETCH(qreal, to);
        QFETCH(int, page);
        ContentLoader loader;
        MovieClip *book = load(loader, KIT, "Book.swf");
        QVERIFY(book);
        QVariantList pages;
        for (int i = 0; i < 4; ++i)
            pages << QVariantMap {{"name", "page"},
                                  {"attributes", QVariantMap {{"src", ""}}},
                                  {"text", ""},
                                  {"children", QVariantList {}}};
        book->callOperation("setData",
                            {QVariantMap {{"name", "flipbook"},
                                          {"attributes", QVariantMap {}},
                                          {"children", pages}}});
        QCOMPARE(book->callOperation("getFlipBookCurrentPage").toInt(), 0);
        const auto at = [&](qreal x, qreal y) {
            return book->mapToScene(QPointF(x, y)).toPoint();
        };
        QTest::mousePress(_window.get(), Qt::LeftButton, {}, at(690, 480));
        // The drag moves left in steps of 40, as a real pointer passes through many places. The
        // move after the loop ends on the target even where the steps would miss it.
        for (qreal x = 680; x >= to; x -= 40)
            QTest::mouseMove(_window.get(), at(x, 470));
        QTest::mouseMove(_window.get(), at(to, 470));
        // Read while the button is still down. With the pointer at 560 the fold is expected at
        // 630, at 200 it is 450, and the lower bound keeps it from passing the middle at 350.
        QVERIFY(book->readProperty("turning").toBool());
        // The corner follows the pointer: the fold is halfway between the edge and it.
        QCOMPARE(book->readProperty("fold").toReal(), std::max(350.0, (700 + to) / 2));
        QTest::mouseRelease(_window.get(), Qt::LeftButton, {}, at(to, 470));
        // One second of virtual time lets the page finish turning or falling back before its final
        // state is read.
        Clock::instance().advance(1000);
        QVERIFY(!book->readProperty("turning").toBool());
        QCOMPARE(book->callOperation("getFlipBookCurrentPage").toInt(), page);
    }

    // The sample course carries the kit's components as they are.
    void theSampleCourseHasTheKitsComponents_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *file :
             {"Blocks3D.qml", "Block3Dv2.qml", "Book.qml", "SortableList.qml", "xml/data.xml",
              "movies/Fog.qml", "movies/Fog1.qml", "movies/evacuation.qml", "sounds/block_open.mp3",
              "sounds/block_close.mp3"})
            QTest::newRow(file) << QString::fromLatin1(file);
    }
    void theSampleCourseHasTheKitsComponents()
    {
        QFETCH(QString, file);
        QFile kit(KIT + "/" + file);
        QFile sample(SAMPLE + "/" + file);
        QVERIFY(kit.open(QIODevice::ReadOnly));
        QVERIFY2(sample.open(QIODevice::ReadOnly), qPrintable(file));
        // Compared as one truth value, so a failure names the file instead of printing its bytes.
        QVERIFY2(kit.readAll() == sample.readAll(), qPrintable(file + " differs from the kit's"));
    }
};

QTEST_MAIN(TestComponentMovies)
#include "tst_componentmovies.moc"
