#include "course/ScreenInfo.h"

#include <QTest>

using course::ScreenInfo;

class TestScreenInfo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row: the inside of one `screen` element, a field, and its expected value.
    void fields_data()
    {
        QTest::addColumn<QByteArray>("screen");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");
        const auto row = [](const char *name, const char *screen, const char *field,
                            const QVariant &expected) {
            QTest::newRow(name) << QByteArray(screen) << QString::fromLatin1(field) << expected;
        };
        row("ID", "<screen_id>101</screen_id>", "screenID", "101");
        row("ID absent", "<Title>t</Title>", "screenID", "");
        row("offset from screen_id", "<screen_id x='12' y='-3'>1</screen_id><x>99</x>", "x", 12);
        row("offset y from screen_id", "<screen_id x='12' y='-3'>1</screen_id><y>99</y>", "y", -3);
        row("offset from the child", "<screen_id>1</screen_id><x>40.9</x>", "x", 40);
        row("offset absent", "<screen_id>1</screen_id>", "y", 0);

        row("title text", "<Title>&lt;P&gt;Hi&lt;/P&gt;</Title>", "title", "<P>Hi</P>");
        row("title x attribute is a real", "<Title x='12.5'>t</Title><Title_x>30</Title_x>",
            "titleX", 12.5);
        row("legacy Title_x is an integer", "<Title>t</Title><Title_x>12.5</Title_x>", "titleX",
            12.0);
        row("width from Title_Width when the attribute is missing",
            "<Title x='5'>t</Title><Title_Width>300</Title_Width>", "titleWidth", 300.0);
        row("Title_x must be a direct child", "<Title>t</Title><g><Title_x>30</Title_x></g>",
            "titleX", 0.0);
        row("title height absent", "<Title>t</Title>", "titleHeight", 0.0);
        // The navigator's rules: no box is drawn from a value that makes no sense.
        row("title x that is no number reads 0", "<Title x='abc'>t</Title>", "titleX", 0.0);
        row("a size stays within the scene's reach", "<Title width='1e9'>t</Title>", "titleWidth",
            3000.0);
        row("a negative legacy size reads 0", "<Content_Height>-40</Content_Height>",
            "contentHeight", 0.0);

        row("content text", "<Content>body</Content>", "content", "body");
        row("content y attribute", "<Content y='7.25'>b</Content>", "contentY", 7.25);
        row("Content_x anywhere inside the screen",
            "<Content>b</Content><g><Content_x>44</Content_x></g>", "contentX", 44.0);
        row("first Content_Height wins",
            "<g><Content_Height>10</Content_Height></g><Content_Height>20</Content_Height>",
            "contentHeight", 10.0);
        row("content attribute beats the fallback",
            "<Content width='250'>b</Content><Content_Width>10</Content_Width>", "contentWidth",
            250.0);

        row("Flash before an empty Image", "<Image></Image><Flash>m/a.swf</Flash>", "img",
            "m/a.swf");
        row("an empty Flash still wins", "<Flash/><Image>i.png</Image>", "img", "");
        row("Image before img", "<img>old.png</img><Image x='3' y='4'>new.png</Image>", "img",
            "new.png");
        row("img alone", "<img x='5'>old.png</img>", "img", "old.png");
        row("img_x of the chosen element", "<Image x='3'>i.png</Image><Flash x='9'>f.swf</Flash>",
            "img_x", 9);
        row("img_y empty reads 0", "<Image y=''>i.png</Image>", "img_y", 0);
        row("no picture: no path", "<screen_id>1</screen_id>", "img", "");
        row("no picture: x 0", "<screen_id>1</screen_id>", "img_x", 0);
        row("no picture: y 0", "<screen_id>1</screen_id>", "img_y", 0);
    }
    void fields()
    {
        QFETCH(QByteArray, screen);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        pugi::xml_document document;
        const QByteArray xml = "<screen>" + screen + "</screen>";
        QVERIFY(document.load_buffer(xml.constData(), size_t(xml.size())));
        const ScreenInfo info(document.child("screen"));
        const QHash<QString, QVariant> values = {
            {"screenID", info.screenID()},
            {"x", info.x()},
            {"y", info.y()},
            {"title", info.title()},
            {"titleX", info.titleX()},
            {"titleY", info.titleY()},
            {"titleWidth", info.titleWidth()},
            {"titleHeight", info.titleHeight()},
            {"content", info.content()},
            {"contentX", info.contentX()},
            {"contentY", info.contentY()},
            {"contentWidth", info.contentWidth()},
            {"contentHeight", info.contentHeight()},
            {"img", info.img()},
            {"img_x", info.img_x()},
            {"img_y", info.img_y()},
        };
        QVERIFY(values.contains(field));
        QCOMPARE(values.value(field), expected);
    }

    void recordOutlivesItsDocument()
    {
        ScreenInfo info;
        {
            pugi::xml_document document;
            QVERIFY(
                document.load_string("<screen><screen_id>7</screen_id><Title>t</Title></screen>"));
            info = ScreenInfo(document.child("screen"));
        }
        // Everything was copied at construction.
        QCOMPARE(info.screenID(), QStringLiteral("7"));
        QCOMPARE(info.title(), QStringLiteral("t"));
    }
};

QTEST_GUILESS_MAIN(TestScreenInfo)
#include "tst_screeninfo.moc"
