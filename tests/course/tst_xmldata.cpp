#include "course/ScreenInfo.h"
#include "course/XMLData.h"
#include "course/values.h"

#include <QStringDecoder>
#include <QTest>

#include <cmath>

using course::ParseResult;
using course::XMLData;

namespace {

XMLData parsed(const QByteArray &xml)
{
    const ParseResult result = XMLData::parse(xml);
    if (!result.isOk())
        qFatal("fixture does not parse: %s", qPrintable(result.error().message));
    return result.xmlData();
}

QByteArray utf16(const QString &text, QStringConverter::Encoding encoding, bool bom)
{
    QStringEncoder encoder(
        encoding, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder(text);
}

QString firstTitle(const XMLData &data)
{
    return course::values::text(data.screensList().getScreenNode(0).child("Title"));
}

} // namespace

class TestXMLData : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parseErrors_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::newRow("empty file") << QByteArray() << "No document element found" << 1 << 1;
        QTest::newRow("blanks only")
            << QByteArray("  \n\n ") << "No document element found" << 3 << 2;
        QTest::newRow("mismatched end tag")
            << QByteArray("<screens>\n  <background>\n    <menu>\n  </background>\n</screens>")
            << "Start-end tags mismatch" << 4 << 5;
        QTest::newRow("unclosed at the end")
            << QByteArray("<screens>\n<screen>") << "Start-end tags mismatch" << 2 << 8;
        QTest::newRow("bad attribute") << QByteArray("<screens>\n <item item_url=1/>\n</screens>")
                                       << "Error parsing element attribute" << 2 << 17;
        QTest::newRow("lines end in CR LF") << QByteArray("<screens>\r\n<a>\r\n</b>\r\n</screens>")
                                            << "Start-end tags mismatch" << 3 << 3;
        QTest::newRow("columns count characters, not bytes")
            << QByteArray("<screens><a>Caf\xc3\xa9</b></screens>") << "Start-end tags mismatch" << 1
            << 19;
        QTest::newRow("Latin-1 positions after conversion")
            << QByteArray("<?xml version='1.0' encoding='ISO-8859-1'?>\n<screens><a>\xe9</b>")
            << "Start-end tags mismatch" << 2 << 16;
        QTest::newRow("UTF-16 positions")
            << utf16(QStringLiteral("<screens>\n\u00e9<a></b>"), QStringConverter::Utf16LE, true)
            << "Start-end tags mismatch" << 2 << 7;
        QTest::newRow("two roots")
            << QByteArray("<screens><screen><screen_id>1</screen_id></screen></screens>\n"
                          "<screens><screen><screen_id>2</screen_id></screen></screens>")
            << "A second root element <screens> follows the first; a document has one" << 2 << 2;
        QTest::newRow("root is not screens")
            << QByteArray("<?xml version='1.0'?>\n<course><screen/></course>")
            << "The root element is <course>; a course definition has <screens>" << 2 << 2;
    }
    void parseErrors()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(int, line);
        QFETCH(int, column);
        const ParseResult result = XMLData::parse(bytes);
        QVERIFY(!result.isOk());
        QCOMPARE(result.error().message, message);
        QCOMPARE(result.error().line, line);
        QCOMPARE(result.error().column, column);
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("title");
        const QString xml = QStringLiteral("<screens><screen><screen_id>1</screen_id>"
                                           "<Title>Caf\u00e9 \u20ac</Title></screen></screens>");
        QTest::newRow("UTF-8") << xml.toUtf8() << QStringLiteral("Caf\u00e9 \u20ac");
        QTest::newRow("UTF-8 with BOM")
            << QByteArray("\xef\xbb\xbf") + xml.toUtf8() << QStringLiteral("Caf\u00e9 \u20ac");
        QTest::newRow("UTF-16LE with BOM")
            << utf16(xml, QStringConverter::Utf16LE, true) << QStringLiteral("Caf\u00e9 \u20ac");
        QTest::newRow("UTF-16BE with BOM")
            << utf16(xml, QStringConverter::Utf16BE, true) << QStringLiteral("Caf\u00e9 \u20ac");
        QTest::newRow("UTF-16LE without BOM")
            << utf16(QStringLiteral("<?xml version='1.0' encoding='UTF-16'?>") + xml,
                     QStringConverter::Utf16LE, false)
            << QStringLiteral("Caf\u00e9 \u20ac");
        QTest::newRow("UTF-32BE with BOM")
            << utf16(xml, QStringConverter::Utf32BE, true) << QStringLiteral("Caf\u00e9 \u20ac");
        QTest::newRow("declared Latin-1")
            << QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><screens><screen>"
                          "<screen_id>1</screen_id><Title>Caf\xe9</Title></screen></screens>")
            << QStringLiteral("Caf\u00e9");
        // Undeclared 8-bit text is read as UTF-8: the bad byte becomes a replacement character.
        QTest::newRow("undeclared Latin-1")
            << QByteArray("<screens><screen><screen_id>1</screen_id><Title>Caf\xe9</Title>"
                          "</screen></screens>")
            << QStringLiteral("Caf\ufffd");
        QTest::newRow("unknown declared encoding reads as UTF-8")
            << QByteArray("<?xml version='1.0' encoding='x-made-up'?><screens><screen>"
                          "<screen_id>1</screen_id><Title>Caf\xc3\xa9</Title></screen></screens>")
            << QStringLiteral("Caf\u00e9");
    }
    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, title);
        const XMLData data = parsed(bytes);
        QCOMPARE(data.screensList().getScreenID(0), QStringLiteral("1"));
        QCOMPARE(firstTitle(data), title);
    }

    // No section is required: an absent one reads as empty and every key takes its default.
    void absentSectionsTakeDefaults_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("only a root") << QByteArray("<screens/>");
        QTest::newRow("background without menu") << QByteArray("<screens><background/></screens>");
        QTest::newRow("no background") << QByteArray("<screens><screen><screen_id>1</screen_id>"
                                                     "</screen></screens>");
        QTest::newRow("empty sections")
            << QByteArray("<screens><introduction/><video/><settings/><scorm/><variables/>"
                          "</screens>");
        QTest::newRow("no document at all") << QByteArray();
    }
    void absentSectionsTakeDefaults()
    {
        QFETCH(QByteArray, bytes);
        const ParseResult result = XMLData::parse(bytes);
        const XMLData data = result.isOk() ? result.xmlData() : XMLData();
        QVERIFY(data.menu().getItemsList().isEmpty());
        QVERIFY(!data.menu().getItem(0));
        QCOMPARE(data.menu().getItemIndex(QStringLiteral("1")), -1);
        QVERIFY(data.settings().preloader());
        QVERIFY(!data.settings().titleColor());
        QVERIFY(data.settings().fadeNarrator());
        QVERIFY(data.settings().videoFadesIn());
        QVERIFY(!data.settings().previousButton());
        QVERIFY(data.settings().variablesView());
        QCOMPARE(data.video().getServer(), QString());
        QCOMPARE(data.video().getName(), QString());
        QCOMPARE(data.video().getWidth(), 0.0);
        QCOMPARE(data.video().getHeight(), 0.0);
        QCOMPARE(data.video().getSlidesIn(), QString());
        QVERIFY(!data.video().getFileVisible());
        QCOMPARE(data.scorm().getCourseName(), QString());
        QCOMPARE(data.scorm().getFinishScreen(), 0);
        QVERIFY(!data.intro().showIntro());
        QVERIFY(!data.intro().isLoadingScreenConfigured());
        QCOMPARE(data.intro().getLoadingScreenConfig().image2, QString());
        QVERIFY(data.getVariables().isEmpty());
        QVERIFY(!data.showSecondMenu());
        QVERIFY(!data.settings().isSet("preloader"));
        QCOMPARE(data.settings().getInt("preloader"), 0);
    }

    void settings_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("preloader");
        QTest::addColumn<qint64>("titleColor"); // -1: none
        QTest::addColumn<bool>("fadeNarrator");
        QTest::addColumn<bool>("videoFadesIn");
        QTest::newRow("red banner") << QByteArray("<title_color>0xFF0000</title_color>") << true
                                    << qint64(0xFF0000) << true << true;
        QTest::newRow("hash form is black") << QByteArray("<title_color>#FF0000</title_color>")
                                            << true << qint64(0) << true << true;
        QTest::newRow("preloader true is off")
            << QByteArray("<preloader>true</preloader>") << false << qint64(-1) << true << true;
        QTest::newRow("preloader 1 is on")
            << QByteArray("<preloader>1</preloader>") << true << qint64(-1) << true << true;
        QTest::newRow("fades off only for false")
            << QByteArray("<fade_narrator>false</fade_narrator><video_fades_in>no</video_fades_in>")
            << true << qint64(-1) << false << true;
        QTest::newRow("keys must be direct children")
            << QByteArray("<g><preloader>0</preloader><fade_narrator>false</fade_narrator></g>")
            << true << qint64(-1) << true << true;
    }

    // The previous button is offered only for "true".
    void previousButtonSetting_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("offered");
        QTest::newRow("true") << QByteArray("<previous_button>true</previous_button>") << true;
        QTest::newRow("1") << QByteArray("<previous_button>1</previous_button>") << false;
        QTest::newRow("absent") << QByteArray() << false;
    }
    void previousButtonSetting()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, offered);
        const XMLData data = parsed("<screens><settings>" + settings + "</settings></screens>");
        QCOMPARE(data.settings().previousButton(), offered);
    }

    // The variables line is kept off the screen only for "false".
    void variablesViewSetting()
    {
        const auto shown = [](const QByteArray &settings) {
            return parsed("<screens><settings>" + settings + "</settings></screens>")
                .settings()
                .variablesView();
        };
        QVERIFY(!shown("<variables_view>false</variables_view>"));
        QVERIFY(shown("<variables_view>no</variables_view>"));
        QVERIFY(shown(""));
    }
    void settings()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, preloader);
        QFETCH(qint64, titleColor);
        QFETCH(bool, fadeNarrator);
        QFETCH(bool, videoFadesIn);
        const XMLData data = parsed("<screens><settings>" + settings + "</settings></screens>");
        QCOMPARE(data.settings().preloader(), preloader);
        QCOMPARE(data.settings().titleColor().has_value(), titleColor >= 0);
        if (titleColor >= 0)
            QCOMPARE(qint64(*data.settings().titleColor()), titleColor);
        QCOMPARE(data.settings().fadeNarrator(), fadeNarrator);
        QCOMPARE(data.settings().videoFadesIn(), videoFadesIn);
        QCOMPARE(QString::fromUtf8(data.settings().rawXML().name()), QStringLiteral("settings"));
    }

    // `video_file_visible` counts only as a direct child; the other video keys anywhere inside.
    void videoKeysByPlacement()
    {
        const XMLData nested
            = parsed("<screens><video><streams><server>zel</server><vid>talk</vid>"
                     "<video_width>320.5</video_width><video_height>x</video_height>"
                     "<video_slides_in>true</video_slides_in>"
                     "<video_file_visible>true</video_file_visible></streams></video></screens>");
        QCOMPARE(nested.video().getServer(), QStringLiteral("zel"));
        QCOMPARE(nested.video().getName(), QStringLiteral("talk"));
        QCOMPARE(nested.video().getWidth(), 320.5);
        QVERIFY(std::isnan(nested.video().getHeight()));
        QCOMPARE(nested.video().getSlidesIn(), QStringLiteral("true"));
        QVERIFY(!nested.video().getFileVisible());

        const XMLData direct = parsed(
            "<screens><video><video_file_visible>true</video_file_visible></video></screens>");
        QVERIFY(direct.video().getFileVisible());
    }

    void intro_data()
    {
        QTest::addColumn<QByteArray>("intro");
        QTest::addColumn<bool>("showIntro");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QStringList>("config");
        QTest::newRow("show_intro anywhere inside")
            << QByteArray("<options><show_intro>true</show_intro></options>") << true << false
            << QStringList {"", "", "", ""};
        QTest::newRow("only the second text")
            << QByteArray("<show_intro>yes</show_intro><loading_text2>&lt;P&gt;Wait&lt;/P&gt;"
                          "</loading_text2>")
            << false << true << QStringList {"", "<P>Wait</P>", "", ""};
        QTest::newRow("present but empty keys")
            << QByteArray("<loading_text1/><loading_image1></loading_image1>") << false << false
            << QStringList {"", "", "", ""};
        QTest::newRow("pictures only")
            << QByteArray("<loading_image1>a.png</loading_image1><loading_image2>b.png"
                          "</loading_image2>")
            << false << true << QStringList {"", "", "a.png", "b.png"};
    }
    void intro()
    {
        QFETCH(QByteArray, intro);
        QFETCH(bool, showIntro);
        QFETCH(bool, configured);
        QFETCH(QStringList, config);
        const XMLData data
            = parsed("<screens><introduction>" + intro + "</introduction></screens>");
        QCOMPARE(data.intro().showIntro(), showIntro);
        QCOMPARE(data.intro().isLoadingScreenConfigured(), configured);
        const course::LoadingScreenConfig loading = data.intro().getLoadingScreenConfig();
        QCOMPARE(QStringList({loading.text1, loading.text2, loading.image1, loading.image2}),
                 config);
    }

    void sectionReaderBase()
    {
        const XMLData data = parsed("<screens><scorm><course_name>Safety &amp; you</course_name>"
                                    "<screen_scorm_finish>3.7</screen_scorm_finish>"
                                    "<big>-5</big><nested><deep>1</deep></nested></scorm>"
                                    "<x><settings><preloader>0</preloader></settings></x>"
                                    "</screens>");
        const course::ScormXMLData &scorm = data.scorm();
        QCOMPARE(scorm.getCourseName(), QStringLiteral("Safety & you"));
        QCOMPARE(scorm.getFinishScreen(), 3);
        QVERIFY(scorm.isSet("big"));
        QVERIFY(!scorm.isSet("deep"));
        QCOMPARE(scorm.getInt("big"), -5);
        QCOMPARE(scorm.getUInt("big"), 0u);
        QCOMPARE(scorm.getString("missing"), QString());
        // Sections count only as direct children of the root.
        QVERIFY(!data.settings().rawXML());
        QVERIFY(data.settings().preloader());
    }

    void menu()
    {
        const XMLData data
            = parsed("<screens><menu><item item_url='9'/></menu>"
                     "<background><menu>"
                     "<item item_url='1' item_label='One'/>"
                     "<category title='Basics'><item item_url='2'/><item item_url='3'/></category>"
                     "<item item_url='2' item_label='Again'/>"
                     "<category title='More'><group><item item_url='4'/></group></category>"
                     "</menu><menu><item item_url='5'/></menu></background></screens>");
        const course::MenuXMLData &menu = data.menu();
        QStringList urls;
        for (const pugi::xml_node &item : menu.getItemsList())
            urls.append(QString::fromUtf8(item.attribute("item_url").value()));
        // Only the first menu of the background counts; items in categories are included.
        QCOMPARE(urls, QStringList({"1", "2", "3", "2", "4"}));
        QCOMPARE(QString::fromUtf8(menu.getItem(3).attribute("item_label").value()),
                 QStringLiteral("Again"));
        QVERIFY(!menu.getItem(5));
        QVERIFY(!menu.getItem(-1));
        QCOMPARE(menu.getItemIndex(QStringLiteral("2")), 1);
        QCOMPARE(menu.getItemIndex(QStringLiteral("4")), 4);
        QCOMPARE(menu.getItemIndex(QStringLiteral("9")), -1);
        QCOMPARE(course::MenuXMLData::getItemCategory(menu.getItem(0)), std::nullopt);
        QCOMPARE(course::MenuXMLData::getItemCategory(menu.getItem(2)), QStringLiteral("Basics"));
        QCOMPARE(course::MenuXMLData::getItemCategory(menu.getItem(4)), QStringLiteral("More"));
    }

    void menuOfABackgroundAnywhere()
    {
        const XMLData data = parsed("<screens><screen><screen_id>1</screen_id></screen><group>"
                                    "<background><menu><item item_url='1'/></menu></background>"
                                    "</group></screens>");
        QCOMPARE(data.menu().getItemIndex(QStringLiteral("1")), 0);
    }

    void variablesInDocumentOrder()
    {
        const XMLData data = parsed("<screens><variables><score>10</score><!-- kept out -->"
                                    "<name>n/a</name><empty/></variables></screens>");
        const QList<course::VariableDeclaration> variables = data.getVariables();
        QCOMPARE(variables.size(), 3);
        QCOMPARE(variables.at(0).name, QStringLiteral("score"));
        QCOMPARE(variables.at(0).text, QStringLiteral("10"));
        QCOMPARE(variables.at(1).name, QStringLiteral("name"));
        QCOMPARE(variables.at(1).text, QStringLiteral("n/a"));
        QCOMPARE(variables.at(2).text, QString());
    }

    void showSecondMenu_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("expected");
        QTest::newRow("deep inside a screen")
            << QByteArray("<screens><screen><screen_id>1</screen_id><a><show_second_menu>true"
                          "</show_second_menu></a></screen></screens>")
            << true;
        QTest::newRow("first one counts")
            << QByteArray("<screens><show_second_menu>false</show_second_menu><settings>"
                          "<show_second_menu>true</show_second_menu></settings></screens>")
            << false;
        QTest::newRow("case matters")
            << QByteArray("<screens><show_second_menu>True</show_second_menu></screens>") << false;
        QTest::newRow("absent") << QByteArray("<screens/>") << false;
    }
    void showSecondMenu()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, expected);
        QCOMPARE(parsed(bytes).showSecondMenu(), expected);
    }

    // Readers and screen elements stay valid while any copy of the course lives.
    void copiesShareTheDocument()
    {
        std::optional<XMLData> original
            = parsed("<screens><background><menu><item item_url='1'/></menu></background>"
                     "<screen><screen_id>1</screen_id></screen><settings><preloader>0</preloader>"
                     "</settings></screens>");
        const XMLData copy = *original;
        original.reset();
        QCOMPARE(copy.screensList().getScreenID(0), QStringLiteral("1"));
        QCOMPARE(copy.menu().getItemIndex(QStringLiteral("1")), 0);
        QVERIFY(!copy.settings().preloader());
    }

    // Nesting that would exhaust a recursive reader's stack.
    void deeplyNestedDocument()
    {
        const int depth = 200000;
        QByteArray xml = "<screens><screen><screen_id>1</screen_id>";
        xml.reserve(depth * 7 + 100);
        for (int i = 0; i < depth; ++i)
            xml += "<a>";
        xml += "<show_second_menu>true</show_second_menu>";
        for (int i = 0; i < depth; ++i)
            xml += "</a>";
        xml += "</screen></screens>";
        const XMLData data = parsed(xml);
        QCOMPARE(data.screensList().length(), 1);
        QVERIFY(data.showSecondMenu());
        QCOMPARE(course::ScreenInfo(data.screensList().getScreenNode(0)).contentX(), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestXMLData)
#include "tst_xmldata.moc"
