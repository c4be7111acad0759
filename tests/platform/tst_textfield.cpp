#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/Log.h"
#include "platform/RichText.h"
#include "platform/Stage.h"
#include "platform/StyleSheet.h"
#include "platform/TextField.h"
#include "platform/TextLimits.h"

#include <QFontInfo>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace platform;

namespace {

// The format of the first character of `word` in the field's document.
struct Found
{
    QTextCharFormat format;
    QTextBlockFormat block;
    bool ok = false;
};

Found formatOf(QTextDocument *doc, const QString &word)
{
    QTextCursor cursor = doc->find(word);
    if (cursor.isNull())
        return {};
    QTextCursor at(doc);
    at.setPosition(cursor.selectionStart() + 1);
    return {at.charFormat(), at.blockFormat(), true};
}

QString alignmentName(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return "center";
    if (alignment & Qt::AlignRight)
        return "right";
    if (alignment & Qt::AlignJustify)
        return "justify";
    return "left";
}

bool near(QRgb a, QColor b, int tolerance = 30)
{
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance
        && std::abs(qBlue(a) - b.blue()) <= tolerance;
}

void type(QWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

QStringList g_log;
void collect(const QString &line)
{
    g_log << line;
}

} // namespace

class TestTextField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Clock::useVirtualTime();
        Fonts::install();
    }

    // What each piece of the course HTML subset becomes in the document. Sizes are scene points,
    // which are item units: the font's pixel size.
    void htmlSubset_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("css");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QVariantMap>("expected");
        QTest::addColumn<QString>("plain");

        QTest::newRow("paragraph and font")
            << R"(<P ALIGN="center"><FONT FACE="Arial" SIZE="14" COLOR="#FF0000">Alpha</FONT></P>)"
            << ""
            << "Alpha"
            << QVariantMap {{"size", 14},
                            {"color", "#ff0000"},
                            {"align", "center"},
                            {"family", "Liberation Sans"}}
            << "Alpha";
        QTest::newRow("any letter case")
            << "<p align='RIGHT'><font face='Verdana' size='20' color='#00aa00'>Beta</FONT></P>"
            << ""
            << "Beta"
            << QVariantMap {{"size", 20},
                            {"color", "#00aa00"},
                            {"align", "right"},
                            {"family", "DejaVu Sans"}}
            << "Beta";
        QTest::newRow("letter spacing and kerning")
            << R"(<FONT LETTERSPACING="2.5" KERNING="0">Gamma</FONT>)"
            << ""
            << "Gamma" << QVariantMap {{"spacing", 2.5}, {"kerning", false}} << "Gamma";
        QTest::newRow("kerning on") << R"(<FONT KERNING="1">Gamma</FONT>)"
                                    << ""
                                    << "Gamma" << QVariantMap {{"kerning", true}} << "Gamma";
        QTest::newRow("bold") << "<B>Delta</B> <I>eps</I>"
                              << ""
                              << "Delta" << QVariantMap {{"bold", true}, {"italic", false}}
                              << "Delta eps";
        QTest::newRow("italic") << "<b>x</b> <i>Eps</i>"
                                << ""
                                << "Eps" << QVariantMap {{"bold", false}, {"italic", true}}
                                << "x Eps";
        QTest::newRow("underline") << "<U>Zeta</U>"
                                   << ""
                                   << "Zeta" << QVariantMap {{"underline", true}} << "Zeta";
        QTest::newRow("bold through a class")
            << R"(plain <SPAN class="b">Eta</SPAN>)"
            << R"(.b { font-family: "Arial Bold" })"
            << "Eta"
            << QVariantMap {{"bold", true}, {"italic", false}, {"family", "Liberation Sans"}}
            << "plain Eta";
        QTest::newRow("italic through a class, upper-case name")
            << R"(<SPAN class="I">Iota</SPAN>)"
            << R"(.i { font-family: "Arial Italic" })"
            << "Iota"
            << QVariantMap {{"bold", false}, {"italic", true}, {"family", "Liberation Sans"}}
            << "Iota";
        QTest::newRow("class with colour and size")
            << R"(<p><span class="title">Theta</span> text</p>)"
            << ".title { color: #00FF00; font-size: 30px; }"
            << "Theta" << QVariantMap {{"size", 30}, {"color", "#00ff00"}} << "Theta text";
        QTest::newRow("class does not leak")
            << R"(<span class="title">a</span> Theta)"
            << ".title { color: #00FF00; font-size: 30px; }"
            << "Theta" << QVariantMap {{"size", 12}, {"color", "#000000"}} << "a Theta";
        QTest::newRow("tag style")
            << "<p>Kappa</p>"
            << "p { text-align: center; color: #123456 }"
            << "Kappa" << QVariantMap {{"align", "center"}, {"color", "#123456"}} << "Kappa";
        QTest::newRow("align attribute wins over the style")
            << "<p align='left'>Kappa</p>"
            << "p { text-align: center }"
            << "Kappa" << QVariantMap {{"align", "left"}} << "Kappa";
        QTest::newRow("link keeps the text's colour")
            << R"(<FONT COLOR="#0000FF"><A HREF="event:next">Lambda</A></FONT>)"
            << ""
            << "Lambda"
            << QVariantMap {{"href", "event:next"}, {"color", "#0000ff"}, {"underline", false}}
            << "Lambda";
        QTest::newRow("relative size") << R"(<font size="20">a<font size="-4">Mu</font></font>)"
                                       << ""
                                       << "Mu" << QVariantMap {{"size", 16}} << "aMu";
        QTest::newRow("unknown tag keeps its text")
            << "<blink>Nu</blink> <TEXTFORMAT LEADING='2'>xi</TEXTFORMAT>"
            << ""
            << "Nu" << QVariantMap {{"size", 12}} << "Nu xi";
        QTest::newRow("unknown tag styled by the sheet")
            << "<heading>Nu</heading>"
            << "heading { color: #ff00ff }"
            << "Nu" << QVariantMap {{"color", "#ff00ff"}} << "Nu";
        QTest::newRow("unclosed tags")
            << "<b>Omicron <i>Pi"
            << ""
            << "Pi" << QVariantMap {{"bold", true}, {"italic", true}} << "Omicron Pi";
        QTest::newRow("stray closing tags") << "</i></p>Rho</b>"
                                            << ""
                                            << "Rho" << QVariantMap {{"bold", false}} << "Rho";
        QTest::newRow("font around paragraphs")
            << "<font color='#ff0000'><p>Sigma</p><p align='center'>Tau</p></font>"
            << ""
            << "Tau" << QVariantMap {{"color", "#ff0000"}, {"align", "center"}} << "Sigma\nTau";
        QTest::newRow("entities and a stray <")
            << "Tom &amp; Jerry &lt;3 &nbsp;a < b & c>d"
            << ""
            << "Tom" << QVariantMap {} << "Tom & Jerry <3  a < b & c>d";
        QTest::newRow("line breaks and spaces")
            << "one\ntwo<br>three  four"
            << ""
            << "one" << QVariantMap {} << "one\ntwo\nthree  four";
        QTest::newRow("empty paragraph") << "<p>a</p><p></p><p>b</p>"
                                         << ""
                                         << "a" << QVariantMap {} << "a\n\nb";
        QTest::newRow("list item")
            << "<li>Upsilon</li>"
            << ""
            << "Upsilon" << QVariantMap {} << QString::fromUtf8("\u2022 Upsilon");
    }

    void htmlSubset()
    {
        QFETCH(QString, html);
        QFETCH(QString, css);
        QFETCH(QString, word);
        QFETCH(QVariantMap, expected);
        QFETCH(QString, plain);
        TextField field;
        field.setWidth(400);
        field.setStyleSheetCss(css);
        field.setHtmlText(html);
        QCOMPARE(field.htmlText(), html);
        QCOMPARE(field.text(), plain);
        const Found found = formatOf(field.document(), word);
        QVERIFY2(found.ok, qPrintable(field.documentHtml()));
        const QFont font = found.format.font();
        const QString info = field.documentHtml();
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const QString &key = it.key();
            if (key == "size")
                QVERIFY2(font.pixelSize() == it->toInt(), qPrintable(info));
            else if (key == "color")
                QCOMPARE(found.format.foreground().color().name(), it->toString());
            else if (key == "align")
                QCOMPARE(alignmentName(found.block.alignment()), it->toString());
            else if (key == "family")
                QCOMPARE(QFontInfo(font).family(), it->toString());
            else if (key == "bold")
                QCOMPARE(font.bold(), it->toBool());
            else if (key == "italic")
                QCOMPARE(font.italic(), it->toBool());
            else if (key == "underline")
                QCOMPARE(found.format.fontUnderline(), it->toBool());
            else if (key == "spacing")
                QCOMPARE(found.format.fontLetterSpacing(), it->toReal());
            else if (key == "kerning")
                QCOMPARE(found.format.fontKerning(), it->toBool());
            else if (key == "href")
                QCOMPARE(found.format.anchorHref(), it->toString());
            else
                QFAIL(qPrintable("unknown check " + key));
        }
    }

    // Whatever the text, the converter ends, keeps the text and writes balanced markup.
    void badHtmlNeverBreaks()
    {
        QStringList inputs = {
            "<",
            "<<<>>>",
            "<p",
            "<p align=\"center",
            "<font size=>x</font>",
            "</>",
            "<!-- open",
            "<a href='x>y'>link</a>",
            "<b><i><u></b></i></u>end",
            "<p><p><p>x",
            QString(5000, '<'),
            QStringLiteral("<b>").repeated(3000) + "deep",
            "<font size='-100'>tiny</font>",
            "<font size='99999999999'>huge</font>",
            "&#99999999; &bogus; &",
            "<\u00e9t\u00e9>\u00e9t\u00e9</\u00e9t\u00e9>",
            // Tags that never close, many times over: the work stays linear.
            QStringLiteral("<a href=\"x ").repeated(20000),
            QStringLiteral("<p a b c d ").repeated(20000),
        };
        QRandomGenerator random(7);
        const QStringList pieces
            = {"<p>",  "</p>", "<b>", "</b>",  "<font size='",     "'>",      "<",  ">",
               "text", " ",    "\n",  "&amp;", "<span class='b'>", "</span>", "\"", "<a href="};
        for (int i = 0; i < 300; ++i) {
            QString input;
            for (int j = 0; j < 30; ++j)
                input += pieces.at(random.bounded(int(pieces.size())));
            inputs << input;
        }
        const StyleSheet styles = StyleSheet::fromCss(".b { font-weight: bold }");
        for (const QString &input : std::as_const(inputs)) {
            const QString html = RichText::toDocumentHtml(input, styles);
            // Every element opened in the output is closed, in order.
            QStringList open;
            static const QRegularExpression tag("<(/?)(p|span|a|b|i|u)\\b[^>]*>");
            auto matches = tag.globalMatch(html);
            while (matches.hasNext()) {
                const auto match = matches.next();
                if (match.captured(1).isEmpty()) {
                    open << match.captured(2);
                } else {
                    QVERIFY2(!open.isEmpty() && open.last() == match.captured(2),
                             qPrintable(input));
                    open.removeLast();
                }
            }
            QVERIFY2(open.isEmpty(), qPrintable(input));
        }
        TextField field;
        field.setHtmlText(QStringLiteral("<b>").repeated(3000) + "deep");
        QCOMPARE(field.text(), QStringLiteral("deep"));
        field.setHtmlText("<a href='x>y'>link</a>");
        QCOMPARE(field.text(), QStringLiteral("link"));
    }

    void styleSheets()
    {
        StyleSheet sheet
            = StyleSheet::fromCss("/* course styles */ .b, .strong { font-family: 'Arial Bold'; }\n"
                                  "P { TEXT-ALIGN: center; color:#333 } broken { color }");
        QCOMPARE(sheet.style(".b").value("font-family"), QStringLiteral("Arial Bold"));
        QCOMPARE(sheet.style(".STRONG").value("font-family"), QStringLiteral("Arial Bold"));
        QCOMPARE(sheet.style("p").value("text-align"), QStringLiteral("center"));
        QCOMPARE(sheet.resolve("p", "b").value("color"), QStringLiteral("#333"));
        QVERIFY(sheet.style("broken").isEmpty());
        sheet.setStyle(".i", QVariantMap {{"fontFamily", "Arial Italic"}, {"fontSize", 14}});
        QCOMPARE(sheet.style(".i").value("font-family"), QStringLiteral("Arial Italic"));
        QCOMPARE(sheet.style(".i").value("font-size"), QStringLiteral("14"));
        QCOMPARE(StyleSheet::fromCss(sheet.toCss()), sheet);

        // A new sheet restyles the text already shown.
        TextField field;
        field.setHtmlText("<span class='b'>Bold</span>");
        QVERIFY(!formatOf(field.document(), "Bold").format.font().bold());
        field.setStyleSheet(sheet);
        QVERIFY(formatOf(field.document(), "Bold").format.font().bold());
    }

    void fontsStandInForTheCourseFamilies_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("shownAs");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::newRow("Arial") << "Arial"
                               << "Liberation Sans" << false << false;
        QTest::newRow("Arial Bold") << "Arial Bold"
                                    << "Liberation Sans" << true << false;
        QTest::newRow("Arial Italic") << "\"Arial Italic\""
                                      << "Liberation Sans" << false << true;
        QTest::newRow("Verdana") << "verdana"
                                 << "DejaVu Sans" << false << false;
    }

    void fontsStandInForTheCourseFamilies()
    {
        QFETCH(QString, family);
        QFETCH(QString, shownAs);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        const Fonts::Face face = Fonts::resolve(family);
        QCOMPARE(face.family, shownAs);
        QCOMPARE(face.bold, bold);
        QCOMPARE(face.italic, italic);
        const QFontInfo info(Fonts::font(family, 12));
        QCOMPARE(info.family(), shownAs);
        QCOMPARE(info.bold(), bold);
        QCOMPARE(info.italic(), italic);
        QCOMPARE(info.pixelSize(), 12);
        // Families named directly are substituted too.
        QCOMPARE(QFontInfo(QFont(family.remove('"'))).family(), shownAs);
    }

    void autoSize_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("wrap");
        QTest::newRow("none") << int(TextField::None) << false;
        QTest::newRow("left") << int(TextField::Left) << false;
        QTest::newRow("center") << int(TextField::Center) << false;
        QTest::newRow("right") << int(TextField::Right) << false;
        QTest::newRow("left, wrapping") << int(TextField::Left) << true;
    }

    void autoSize()
    {
        QFETCH(int, mode);
        QFETCH(bool, wrap);
        TextField field;
        field.setPosition(QPointF(100, 50));
        field.setSize(QSizeF(200, 100));
        field.setWordWrap(wrap);
        field.setAutoSize(TextField::AutoSize(mode));
        field.setHtmlText("<font size='14'>A short line of text that is quite a bit longer than "
                          "two hundred points</font>");
        const qreal textWidth = field.textWidth();
        const qreal lineHeight = 14 * 1.1;
        QVERIFY(textWidth > 0);
        if (mode == TextField::None) {
            QCOMPARE(field.size(), QSizeF(200, 100));
            QCOMPARE(field.x(), 100.0);
        } else if (wrap) {
            QCOMPARE(field.width(), 200.0);
            QCOMPARE(field.x(), 100.0);
            QVERIFY(field.numLines() >= 2);
            QCOMPARE(field.height(), field.textHeight() + 2 * TextField::GUTTER);
            QVERIFY(field.height() > 2 * lineHeight);
        } else {
            QCOMPARE(field.width(), textWidth + 2 * TextField::GUTTER);
            QVERIFY(field.width() > 300);
            QCOMPARE(field.numLines(), 1);
            QVERIFY(field.height() >= lineHeight && field.height() < 2 * lineHeight + 4);
            const qreal grown = field.width() - 200;
            const qreal expectedX = mode == TextField::Left ? 100
                : mode == TextField::Center                 ? 100 - grown / 2
                                                            : 100 - grown;
            QCOMPARE(field.x(), expectedX);
        }
    }

    void plainText()
    {
        TextField field;
        field.setText("<b>not bold</b>\nsecond  line");
        QCOMPARE(field.text(), QStringLiteral("<b>not bold</b>\nsecond  line"));
        QVERIFY(!formatOf(field.document(), "not").format.font().bold());
        QCOMPARE(field.htmlText(), QStringLiteral("&lt;b&gt;not bold&lt;/b&gt;<br>second  line"));
    }

    // '|' stands for the invisible break.
    void longRunsGetBreaks_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        const QString hundred(TextLimits::MAX_RUN, u'x');
        QTest::newRow("words untouched") << "a few words, <b>bold</b> ones"
                                         << "a few words, <b>bold</b> ones";
        QTest::newRow("a run past the limit") << hundred + "xxxxxxxx" << hundred + "|xxxx|xxxx";
        QTest::newRow("tags and entities are passed over")
            << "<a href=\"" + QString(300, u'y') + "\">" + hundred + "&amp;xx</a>"
            << "<a href=\"" + QString(300, u'y') + "\">" + hundred + "|&amp;xx</a>";
        QTest::newRow("a space starts a new run")
            << hundred + " " + hundred << hundred + " " + hundred;
        QTest::newRow("a no-break space does not") << hundred + "&nbsp;x" << hundred + "|&nbsp;x";
        QTest::newRow("a style sheet is no text") << "<style>" + QString(300, u'z') + "</style>x"
                                                  << "<style>" + QString(300, u'z') + "</style>x";
    }
    void longRunsGetBreaks()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        bool changed = false;
        QCOMPARE(TextLimits::breakLongRuns(html, &changed),
                 expected.replace(u'|', QChar(TextLimits::BREAK)));
        QCOMPARE(changed, expected.contains(QChar(TextLimits::BREAK)));
    }

    void aTextPastTheLengthIsCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("markup");
        QTest::addColumn<int>("length");
        const qsizetype max = TextLimits::MAX_LENGTH;
        QTest::newRow("within") << QString(max, u'x') << true << int(max);
        QTest::newRow("past") << QString(max + 5, u'x') << false << int(max);
        QTest::newRow("a tag across the limit")
            << QString(max - 2, u'x') + "<b>yy" << true << int(max - 2);
        QTest::newRow("the same, as plain text")
            << QString(max - 2, u'x') + "<b>yy" << false << int(max);
        QTest::newRow("an entity across the limit")
            << QString(max - 3, u'x') + "&amp;y" << true << int(max - 3);
        QTest::newRow("a character of two halves")
            << QString(max - 1, u'x') + QString::fromUcs4(U"\U0001F600") << false << int(max - 1);
    }
    void aTextPastTheLengthIsCut()
    {
        QFETCH(QString, text);
        QFETCH(bool, markup);
        QFETCH(int, length);
        QCOMPARE(TextLimits::cut(text, markup), text.left(length));
    }

    // A run without a space wraps into lines of the field's width and reads back as written;
    // a text past the length limit shows its beginning, with a log line.
    void aLongRunWrapsAndALongTextIsCut()
    {
        TextField field;
        field.setObjectName("body");
        field.setWordWrap(true);
        field.setMultiline(true);
        field.setAutoSize(TextField::Left);
        field.setWidth(200);
        const QString run(1000, u'x');
        field.setText(run);
        QCOMPARE(field.text(), run);
        QVERIFY2(field.numLines() >= 10, qPrintable(QString::number(field.numLines())));

        g_log.clear();
        setLogSink(collect);
        field.setHtmlText(QString(TextLimits::MAX_LENGTH, u'y') + "<b>cut</b>");
        setLogSink(nullptr);
        QCOMPARE(field.text(), QString(TextLimits::MAX_LENGTH, u'y'));
        QCOMPARE(g_log,
                 (QStringList {"> TextField > applyText > body: a text of 100010 "
                               "characters; the first 100000 are shown"}));
    }

    // A text format lies over the whole text, above the sizes, weights and colours of its markup,
    // and stays for the texts that follow until it is taken away.
    void textFormatOverridesTheMarkup()
    {
        TextField field;
        field.setHtmlText("<font size=\"30\" color=\"#00ff00\">big</font> small");
        field.setTextFormat({18.0, true, QColor("#990000")});
        for (const char *word : {"big", "small"}) {
            const QTextCharFormat format = formatOf(field.document(), word).format;
            QCOMPARE(format.intProperty(QTextFormat::FontPixelSize), 18);
            QVERIFY(format.font().bold());
            QCOMPARE(format.foreground().color(), QColor("#990000"));
        }
        field.setHtmlText("<i>next</i>");
        QCOMPARE(formatOf(field.document(), "next").format.intProperty(QTextFormat::FontPixelSize),
                 18);
        QCOMPARE(field.text(), QStringLiteral("next"));
        field.setHtmlText("<font size=\"30\">big</font>");
        field.setTextFormat({});
        const QTextCharFormat plain = formatOf(field.document(), "big").format;
        QCOMPARE(plain.intProperty(QTextFormat::FontPixelSize), 30);
        QVERIFY(!plain.font().bold());
    }

    void inputFieldAnnouncesEdits()
    {
        QQuickWindow window;
        window.resize(1070, 650);
        auto *stage = new Stage(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *field = new TextField;
        field->setInput(true);
        field->setMaxChars(12);
        field->setPosition(QPointF(100, 100));
        field->setSize(QSizeF(300, 30));
        stage->addChild(field);
        QSignalSpy changed(field, &TextField::changed);
        int events = 0;
        stage->addEventListener(TextField::CHANGE, [&](Event &event) {
            QCOMPARE(event.target(), field);
            ++events;
        });
        field->setText("set by code");
        QCOMPARE(changed.size(), 0);

        field->takeFocus();
        QTest::keyClick(&window, Qt::Key_End);
        type(&window, "!");
        QCOMPARE(field->text(), QStringLiteral("set by code!"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(events, 1);
        // One line only, and no more than maxChars.
        QTest::keyClick(&window, Qt::Key_Return);
        type(&window, "xyz");
        QCOMPARE(field->text(), QStringLiteral("set by code!"));
        field->setMultiline(true);
        field->setMaxChars(0);
        QTest::keyClick(&window, Qt::Key_End);
        QTest::keyClick(&window, Qt::Key_Return);
        type(&window, "ok");
        QCOMPARE(field->text(), QStringLiteral("set by code!\nok"));
        delete stage;
    }

    void textIsDrawn()
    {
        QQuickWindow window;
        window.resize(1070, 650);
        window.setColor(Qt::white);
        auto *stage = new Stage(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *field = new TextField(stage);
        field->setPosition(QPointF(10, 10));
        field->setAutoSize(TextField::Left);
        field->setHtmlText("<font size='40' color='#ff0000'><b>MMMM</b></font>");
        const QImage image
            = stage->grab().copy(field->x(), field->y(), field->width(), field->height());
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 60;
        QVERIFY2(red > 200, qPrintable(QString::number(red)));
        QVERIFY(field->height() >= 40 && field->height() < 60);

        // A box behind the text: filled, outlined.
        field->setBackground(true);
        field->setBackgroundColor(QColor("#ffff00"));
        field->setBorder(true);
        field->setBorderColor(Qt::blue);
        const QImage boxed = stage->grab();
        QVERIFY(near(boxed.pixel(field->x(), field->y() + field->height() / 2), Qt::blue));
        QVERIFY(near(boxed.pixel(field->x() + 3, field->y() + 3), QColor("#ffff00")));
        QVERIFY(near(boxed.pixel(field->x() + field->width() + 3, field->y() + 3), Qt::white));
        delete stage;
    }
};

QTEST_MAIN(TestTextField)
#include "tst_textfield.moc"
