#include "RoomHarness.h"

#include "platform/Clock.h"
#include "platform/ContentLoader.h"
#include "platform/MouseEvent.h"
#include "platform/MovieClip.h"
#include "platform/ShapeView.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "room/ContentWrapper.h"
#include "room/Room.h"
#include "room/ScreenNavigator.h"
#include "room/TemplateRegistry.h"
#include "widgets/ScrollBar.h"
#include "widgets/ScrollBarController.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QWheelEvent>

using room::ContentWrapper;
using room::ScreenNavigator;

namespace {
// A title and a body in the current geometry form.
QString boxes(const QString &titleAttributes, const QString &title,
              const QString &bodyAttributes = {}, const QString &body = QStringLiteral("Body"))
{
    return QStringLiteral(
               "<Title x=\"40\" y=\"70\" width=\"500\" height=\"40\" %1>%2</Title>"
               "<Content x=\"40\" y=\"140\" width=\"400\" height=\"200\" %3>%4</Content>")
        .arg(titleAttributes, title.toHtmlEscaped(), bodyAttributes, body.toHtmlEscaped());
}

// The character format at the first occurrence of `word` in the field's document.
QTextCharFormat formatOf(const platform::TextField *field, const QString &word)
{
    QTextDocument *document = field->document();
    const int at = document->toPlainText().indexOf(word);
    QTextCursor cursor(document);
    cursor.setPosition(at + 1);
    return cursor.charFormat();
}

constexpr auto MOVIE = R"(import QtQuick
import Lectern.Movie
MovieClip {
    width: 40; height: 30; totalFrames: 20
    labels: [ FrameLabel { name: "a"; frame: 5 }, FrameLabel { name: "b"; frame: 12 } ]
    Rectangle { width: 40; height: 30; color: "teal" }
}
)";
} // namespace

// Laying out a screen: text panels, their boxes, extra boxes, pictures, narrator decisions and
// the body's scroll bar.
class TestPresentation : public QObject
{
    Q_OBJECT

    std::unique_ptr<RoomHarness> _h;

    ScreenNavigator *nav() const { return _h->navigator(); }
    ContentWrapper *title() const { return nav()->titleField(); }
    ContentWrapper *body() const { return nav()->contentField(); }
    void wheel(const QPointF &windowPoint, int notches)
    {
        QWheelEvent event(windowPoint, _h->window()->mapToGlobal(windowPoint), QPoint(),
                          QPoint(0, notches * platform::Stage::WHEEL_NOTCH), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(_h->window(), &event);
    }
    QStringList pictureNames() const
    {
        QStringList names;
        for (QQuickItem *item : nav()->imageHolder()->childItems())
            names << item->objectName();
        return names;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Stand-ins for templates of each group the presentation treats apart.
        for (const char *name : {"FolderScreen", "BookScreen", "MultiContent", "SortableList"})
            room::TemplateRegistry::add(QLatin1String(name), [] { return new room::Screen; });
    }
    void init() { _h = std::make_unique<RoomHarness>(); }
    void cleanup() { _h.reset(); }

    void theTitleAndBodyTakeTheirPlaceAndText()
    {
        _h->writeCourse(
            screenXml("1", boxes({}, "<P><B>Hello</B> there</P>", {}, "<P>First line</P>")), {"1"});
        QVERIFY(_h->start());
        QCOMPARE(title()->position(), QPointF(40, 70));
        QCOMPARE(title()->width(), 500.0);
        QCOMPARE(title()->text(), QStringLiteral("Hello there"));
        QCOMPARE(body()->text(), QStringLiteral("First line"));
        QVERIFY(title()->isVisible() && body()->isVisible());
        // Assistive technology reads the texts without their markup.
        QCOMPARE(title()->accessibleName(), QStringLiteral("Hello there"));
        QCOMPARE(title()->accessibleDescription(), QStringLiteral("Title"));
        QCOMPARE(body()->accessibleDescription(), QStringLiteral("Content"));
        QCOMPARE(nav()->contentMask()->size(), QSizeF(400, 200));
    }

    void theLegacyGeometryIsReadAsIntegers()
    {
        _h->writeCourse(screenXml("1",
                                  "<Title x=\"12.5\">T</Title><Title_y>30.7</Title_y>"
                                  "<Title_Width>300</Title_Width>"),
                        {"1"});
        QVERIFY(_h->start());
        QCOMPARE(title()->position(), QPointF(12.5, 30));
        QCOMPARE(title()->width(), 300.0);
    }

    void geometryThatMakesNoSenseIsBroughtBackWithALogLine_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("no number") << "x=\"abc\" y=\"NaN\" width=\"300\"" << QRectF(0, 0, 300, 0)
                                   << "> ScreenNavigator > setTitleAndContent > Title x=\"abc\" "
                                      "is not a number; 0 is used";
        QTest::newRow("huge") << "x=\"-1e12\" y=\"10\" width=\"1e9\"" << QRectF(-3000, 10, 3000, 0)
                              << "> ScreenNavigator > setTitleAndContent > Title width=\"1e9\" "
                                 "is out of range";
        QTest::newRow("a negative size") << "x=\"5\" y=\"10\" width=\"-40\"" << QRectF(5, 10, 0, 0)
                                         << "width=\"-40\" is out of range";
    }
    void geometryThatMakesNoSenseIsBroughtBackWithALogLine()
    {
        QFETCH(QString, attributes);
        QFETCH(QRectF, box);
        QFETCH(QString, logLine);
        _h->writeCourse(screenXml("1", QStringLiteral("<Title %1>T</Title>").arg(attributes)),
                        {"1"});
        QVERIFY(_h->start());
        QCOMPARE(title()->position(), box.topLeft());
        QCOMPARE(title()->width(), box.width());
        QVERIFY(title()->height() < 100); // it follows its one line of text
        const QStringList log = _h->takeLog();
        QVERIFY2(!log.filter(logLine).isEmpty(), qPrintable(log.join('\n')));
    }

    void backgroundBoxes_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("box");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<double>("alpha");
        QTest::newRow("a colour") << "hasBackground=\"true\" bgColor=\"#336699\""
                                  << "Text" << true << QColor(0x336699) << 0.75;
        QTest::newRow("no colour: white") << "hasBackground=\"true\""
                                          << "Text" << true << QColor(Qt::white) << 1.0;
        QTest::newRow("not asked for") << "hasBackground=\"false\" bgColor=\"#336699\""
                                       << "Text" << false << QColor() << 0.0;
        QTest::newRow("an empty text") << "hasBackground=\"true\" bgColor=\"#336699\""
                                       << "" << false << QColor() << 0.0;
    }
    void backgroundBoxes()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, text);
        QFETCH(bool, box);
        QFETCH(QColor, color);
        QFETCH(double, alpha);
        _h->writeCourse(screenXml("1", boxes(attributes, text, attributes, text)), {"1"});
        QVERIFY(_h->start());
        for (ContentWrapper *panel : {title(), body()}) {
            platform::RectangleShape *background = panel->backgroundBox();
            QCOMPARE(background != nullptr, box);
            if (!box)
                continue;
            QCOMPARE(background->fillColor().rgb(), color.rgb());
            QVERIFY(qAbs(background->fillColor().alphaF() - alpha) < 0.005);
            QVERIFY(background->shadow()->enabled);
            QCOMPARE(background->shadow()->distance, 0.0);
            QCOMPARE(background->shadow()->color, QColor(0x666666));
            QCOMPARE(background->position(), QPointF(-20, -20));
            QCOMPARE(background->width(), panel->width() + 40);
            QCOMPARE(background->height(), panel->height() + 40);
        }
    }

    void hidingAPanelTakesItsBoxAway()
    {
        _h->writeCourse(screenXml("1", boxes("hasBackground=\"true\"", "One")) + screenXml("2"),
                        {"1", "2"});
        QVERIFY(_h->start());
        QVERIFY(title()->backgroundBox());
        nav()->hideText();
        QVERIFY(!title()->backgroundBox());
    }

    void extraBoxes_data()
    {
        QTest::addColumn<QString>("children");
        QTest::addColumn<int>("templateNumber");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("two boxes") << "<Content_1>a</Content_1><Content_2>b</Content_2>" << 0
                                   << QStringList {"Content_1", "Content_2"};
        QTest::newRow("a gap ends them")
            << "<Content_1>a</Content_1><Content_3>c</Content_3>" << 0 << QStringList {"Content_1"};
        QTest::newRow("none without Content_1")
            << "<Content_2>b</Content_2>" << 0 << QStringList {};
        QTest::newRow("not on template 12") << "<Content_1>a</Content_1>" << 12 << QStringList {};
        QTest::newRow("not on template 14") << "<Content_1>a</Content_1>" << 14 << QStringList {};
        QString many;
        QStringList first;
        for (int n = 1; n <= 150; ++n) {
            many += QStringLiteral("<Content_%1>b</Content_%1>").arg(n);
            if (n <= 100)
                first << QStringLiteral("Content_%1").arg(n);
        }
        QTest::newRow("at most a hundred") << many << 0 << first;
    }
    void extraBoxes()
    {
        QFETCH(QString, children);
        QFETCH(int, templateNumber);
        QFETCH(QStringList, names);
        _h->writeCourse(screenXml("1", children, templateNumber), {"1"});
        QVERIFY(_h->start());
        if (templateNumber == 12)
            nav()->onContentMovieLoaded(); // as its template does once its movie is in
        QStringList made;
        for (QQuickItem *box : nav()->subcontHolder()->childItems())
            made << box->objectName();
        QCOMPARE(made, names);
    }

    void anExtraBoxTakesItsPlaceAndItsOpaqueBox_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QRectF>("field");
        QTest::addColumn<QColor>("background");
        QTest::newRow("defaults") << "<Content_1>a</Content_1>" << QRectF(100, 100, 200, 50)
                                  << QColor();
        QTest::newRow("placed, with a colour")
            << "<Content_1 x=\"500\" y=\"150\" width=\"220\" height=\"60\" hasBackground=\"true\" "
               "bgColor=\"#FFF2CC\">a</Content_1>"
            << QRectF(500, 150, 220, 60) << QColor(0xFFF2CC);
        QTest::newRow("no colour: white") << "<Content_1 hasBackground=\"true\">a</Content_1>"
                                          << QRectF(100, 100, 200, 50) << QColor(Qt::white);
    }
    void anExtraBoxTakesItsPlaceAndItsOpaqueBox()
    {
        QFETCH(QString, element);
        QFETCH(QRectF, field);
        QFETCH(QColor, background);
        _h->writeCourse(screenXml("1", element), {"1"});
        QVERIFY(_h->start());
        auto *box = nav()->subcontHolder()->child<platform::View>(QStringLiteral("Content_1"));
        QVERIFY(box);
        QVERIFY(box->ignoresPointer());
        auto *txt = box->child<platform::TextField>(QStringLiteral("txt"));
        QCOMPARE(QRectF(box->position(), txt->size()), field);
        auto *back = box->child<platform::RectangleShape>(QStringLiteral("background"));
        QCOMPARE(back != nullptr, background.isValid());
        if (back) {
            QCOMPARE(back->fillColor(), background); // opaque
            QVERIFY(!back->shadow()->enabled);
            QCOMPARE(QRectF(back->position(), back->size()),
                     QRectF(-20, -20, field.width() + 40, field.height() + 40));
        }
    }

    void boldAndItalicRunsGetTheirFonts_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("mapped");
        QTest::newRow("upper case bold") << "<B>bold</B>"
                                         << "<SPAN class=\"b\">bold</SPAN>";
        QTest::newRow("lower case italic") << "<i>slanted</i>"
                                           << "<SPAN class=\"i\">slanted</SPAN>";
        QTest::newRow("lower case bold") << "<b>bold</b>"
                                         << "<SPAN class=\"b\">bold</SPAN>";
        QTest::newRow("upper case italic, mixed closing") << "<I>slanted</i>"
                                                          << "<SPAN class=\"i\">slanted</SPAN>";
        QTest::newRow("a tag with attributes") << "<B id=\"x\">bold</B >"
                                               << "<SPAN class=\"b\">bold</SPAN>";
        QTest::newRow("tags that only begin with b or i stay")
            << "<IMG src=\"a.png\"><big>x</big><body>"
            << "<IMG src=\"a.png\"><big>x</big><body>";
        QTest::newRow("line breaks and other tags stay") << "<P>a<BR>b <U>u</U></P>"
                                                         << "<P>a<BR>b <U>u</U></P>";
    }
    void boldAndItalicRunsGetTheirFonts()
    {
        QFETCH(QString, html);
        QFETCH(QString, mapped);
        QCOMPARE(ContentWrapper::mapStyles(html), mapped);
    }

    void boldAndItalicAreShownInTheirFaces()
    {
        _h->writeCourse(
            screenXml("1", boxes({}, "T", {}, "<P>plain <B>heavy</B> and <i>slanted</i></P>")),
            {"1"});
        QVERIFY(_h->start());
        const platform::TextField *field = body()->contentField();
        QCOMPARE(formatOf(field, "heavy").fontWeight(), int(QFont::Bold));
        QVERIFY(!formatOf(field, "heavy").fontItalic());
        QVERIFY(formatOf(field, "slanted").fontItalic());
        QVERIFY(formatOf(field, "plain").fontWeight() != int(QFont::Bold));
    }

    void markupIsStrippedForTheAccessibleNames_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("tags") << "<P ALIGN=\"LEFT\"><font color='#fff'>Hi</font></P>"
                              << "Hi";
        QTest::newRow("a lone angle stays") << "a < b"
                                            << "a < b";
        QTest::newRow("nested") << "<p><B>x</B><i>y</i></p>"
                                << "xy";
    }
    void markupIsStrippedForTheAccessibleNames()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(ContentWrapper::stripMarkup(html), text);
    }

    void theBodyScrollsOnlyWhenTallerThanItsMask_data()
    {
        QTest::addColumn<int>("paragraphs");
        QTest::addColumn<QString>("height");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("fits") << 2 << "height=\"200\"" << false;
        QTest::newRow("taller") << 30 << "height=\"200\"" << true;
        // A body without a height has no mask to scroll in: it shows whole.
        QTest::newRow("no height") << 30 << "" << false;
    }
    void theBodyScrollsOnlyWhenTallerThanItsMask()
    {
        QFETCH(int, paragraphs);
        QFETCH(QString, height);
        QFETCH(bool, scrolls);
        QString text;
        for (int i = 0; i < paragraphs; ++i)
            text += QStringLiteral("<P>Line %1 of the body.</P>").arg(i);
        _h->writeCourse(screenXml("1",
                                  QStringLiteral("<Title x=\"40\" y=\"70\" width=\"500\">T</Title>"
                                                 "<Content x=\"40\" y=\"140\" width=\"400\" %1>%2"
                                                 "</Content>")
                                      .arg(height, text.toHtmlEscaped())),
                        {"1"});
        QVERIFY(_h->start());
        QCOMPARE(nav()->isBodyScrolling(), scrolls);
        QCOMPARE(nav()->scrollBar()->isVisible(), scrolls);
        QCOMPARE(nav()->contentMask()->isVisible(), scrolls);
        widgets::ScrollBar *bar = nav()->scrollBar();
        QCOMPARE(body()->mask(), scrolls ? nav()->contentMask() : nullptr);
        QCOMPARE(bar->controller() != nullptr, scrolls);
        if (!scrolls)
            return;
        QCOMPARE(bar->x(), 40.0 + 400 + 5);
        QCOMPARE(bar->y() + bar->height() / 2, 140.0 + 100);
        QCOMPARE(bar->track()->height(), 200 - 2 * bar->track()->y());
        QVERIFY(bar->thumb()->isVisible());

        // A wheel notch towards the learner over the body moves it one line up its mask, and
        // the thumb down its track.
        widgets::ScrollBarController *controller = bar->controller();
        const qreal thumbTop = bar->thumb()->y();
        QCOMPARE(body()->y(), 140.0);
        wheel(body()->mapToScene(QPointF(100, 50)), -1);
        _h->advance(250);
        QCOMPARE(body()->y(), 140.0 - 20);
        QCOMPARE(controller->scrollOffset(), 20.0);
        QVERIFY(bar->thumb()->y() > thumbTop);
        // Nothing of the text shows above the mask.
        const QImage shot = _h->window()->grabWindow();
        const QPointF maskTop = nav()->contentMask()->mapToScene(QPointF(0, 0));
        int inked = 0;
        for (int y = int(maskTop.y()) - 12; y < int(maskTop.y()); ++y) {
            for (int x = int(maskTop.x()); x < int(maskTop.x()) + 400; ++x)
                inked += qGray(shot.pixel(x, y)) < 128;
        }
        QCOMPARE(inked, 0);
        // The next screen's body starts at its top again, unclipped when it fits.
        nav()->hideText();
        QCOMPARE(body()->y(), 140.0);
        QCOMPARE(body()->mask(), nullptr);
        QCOMPARE(bar->controller(), nullptr);
    }

    void picturesLoadOneAfterAnotherOnPictureTemplates_data()
    {
        QTest::addColumn<QString>("children");
        QTest::addColumn<int>("templateNumber");
        QTest::addColumn<QStringList>("pictures");
        const QString three = "<Image x=\"500\" y=\"100\">a.png</Image>"
                              "<Image_1 x=\"10\" y=\"20\">b.png</Image_1><Image_2>c.png</Image_2>";
        QTest::newRow("a picture template: in order")
            << three << 7 << QStringList {"Image", "Image_1", "Image_2"};
        QTest::newRow("the plain screen loads none") << three << 0 << QStringList {};
        QTest::newRow("an empty path ends them")
            << "<Image>a.png</Image><Image_1></Image_1><Image_2>c.png</Image_2>" << 7
            << QStringList {"Image"};
        QTest::newRow("a missing picture is left out")
            << "<Image>a.png</Image><Image_1>gone.png</Image_1><Image_2>c.png</Image_2>" << 7
            << QStringList {"Image", "Image_2"};
        QTest::newRow("img when there is no Image")
            << "<img>b.png</img>" << 7 << QStringList {"img"};
        QTest::newRow("a main screen's Flash is not a picture")
            << "<Flash>a.png</Flash>" << 7 << QStringList {};
    }
    void picturesLoadOneAfterAnotherOnPictureTemplates()
    {
        QFETCH(QString, children);
        QFETCH(int, templateNumber);
        QFETCH(QStringList, pictures);
        for (const char *name : {"a.png", "b.png", "c.png"})
            _h->writePicture(QLatin1String(name));
        _h->writeCourse(screenXml("1", children, templateNumber), {"1"});
        QVERIFY(_h->start());
        _h->settle();
        QCOMPARE(pictureNames(), pictures);
        if (pictures.size() == 3) {
            QVERIFY(nav()->imageHolder()->isVisible());
            QCOMPARE(nav()->imageHolder()->childItems().first()->position(), QPointF(500, 100));
        }
    }

    void syncMovesTheSubScreensMovieToACueLabel()
    {
        QFile movie(_h->courseDir() + QStringLiteral("/m.qml"));
        QVERIFY(movie.open(QIODevice::WriteOnly));
        movie.write(MOVIE);
        movie.close();
        _h->writeCourse(screenXml("1", "<Title>Main</Title>", 7)
                            + screenXml("101", "<Title>Sub</Title><Flash>m.swf</Flash>"),
                        {"1"});
        QVERIFY(_h->start());
        nav()->setScreenIndex(1);
        _h->settle();
        QCOMPARE(pictureNames(), QStringList {"Flash"});
        auto *clip = nav()->screenImages().first()->movie();
        QVERIFY(clip);
        nav()->sync(QStringLiteral("b"));
        QCOMPARE(clip->currentFrame(), 12);
        QVERIFY(!clip->isPlaying());
        nav()->sync(QStringLiteral("missing"));
        QCOMPARE(clip->currentFrame(), 12);
    }

    void theNarratorStartsOnceAfterABurstOfLayouts_data()
    {
        QTest::addColumn<QString>("children");
        QTest::addColumn<int>("templateNumber");
        QTest::addColumn<QString>("video");
        QTest::addColumn<QStringList>("calls");
        const QString visible = "<video><video_file_visible>true</video_file_visible></video>";
        QTest::newRow("a body: the Narrator element")
            << "<Content>Body</Content><Narrator>n.mp3</Narrator>" << 0 << visible
            << QStringList {"Narrator"};
        QTest::newRow("no Narrator: the screen itself")
            << "<Content>Body</Content>" << 0 << visible << QStringList {"screen"};
        QTest::newRow("extra boxes count as content")
            << "<Content_1>Box</Content_1>" << 0 << visible << QStringList {"screen"};
        QTest::newRow("an empty screen stops it") << "" << 0 << visible << QStringList {"none"};
        QTest::newRow("template 12 starts it without a body")
            << "" << 12 << visible << QStringList {"screen"};
        QTest::newRow("video_file_visible absent: never")
            << "<Content>Body</Content>" << 0 << "" << QStringList {};
    }
    void theNarratorStartsOnceAfterABurstOfLayouts()
    {
        QFETCH(QString, children);
        QFETCH(int, templateNumber);
        QFETCH(QString, video);
        QFETCH(QStringList, calls);
        _h->writeCourse(screenXml("1", children, templateNumber), {"1"}, video);
        QVERIFY(_h->start());
        _h->takeLog();
        for (int i = 0; i < 3; ++i) {
            nav()->setTitleAndContent();
            _h->advance(50);
        }
        _h->advance(200);
        QStringList made;
        for (const QString &line : _h->takeLog().filter("> ScreenNavigator > setupNarrator > "))
            made << line.section(QStringLiteral(" > "), 2);
        // The stop is immediate at every layout; the start waits 100 ms and only the last runs.
        if (calls == QStringList {"none"})
            QCOMPARE(made, (QStringList {"none", "none", "none"}));
        else
            QCOMPARE(made, calls);
    }

    void theNarratorToggleStopsIt()
    {
        _h->writeCourse(screenXml("1", "<Content>Body</Content>"), {"1"},
                        "<video><video_file_visible>true</video_file_visible></video>");
        QVERIFY(_h->start());
        _h->advance(200);
        _h->takeLog();
        _h->room()->toggleNarrator()->dispatchEvent(
            platform::MouseEvent(QLatin1String(platform::MouseEvent::MOUSE_DOWN)));
        _h->advance(200);
        QCOMPARE(_h->takeLog().filter("setupNarrator"),
                 (QStringList {"> ScreenNavigator > setupNarrator > none"}));
    }

    void revealedLaterContentWaitsAndShowsOnce()
    {
        _h->writePicture(QStringLiteral("a.png"));
        QString longBody;
        for (int i = 0; i < 30; ++i)
            longBody += QStringLiteral("<P>Line %1 of the body.</P>").arg(i);
        _h->writeCourse(screenXml("1", boxes({}, "T", {}, longBody) + "<Image>a.png</Image>", 3),
                        {"1"});
        QVERIFY(_h->start());
        _h->settle();
        QVERIFY(!title()->isVisible());
        QVERIFY(!body()->isVisible());
        QVERIFY(!nav()->imageHolder()->isVisible());
        // The body scrolls, but its scroll bar waits with it.
        QVERIFY(nav()->isBodyScrolling());
        QVERIFY(!nav()->scrollBar()->isVisible());
        _h->takeLog();
        nav()->revealContent();
        QVERIFY(title()->isVisible() && body()->isVisible());
        QVERIFY(nav()->imageHolder()->isVisible());
        QVERIFY(nav()->scrollBar()->isVisible());
        nav()->revealContent();
        QCOMPARE(_h->takeLog().filter("setupVideo").size(), 1);
        nav()->hideTitleContentAndPictures();
        QVERIFY(!nav()->scrollBar()->isVisible());
    }
};

QTEST_MAIN(TestPresentation)
#include "tst_presentation.moc"
