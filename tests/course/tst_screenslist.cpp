#include "course/XMLData.h"
#include "course/values.h"

#include <QTest>

using course::ScreensList;
using course::XMLData;

namespace {

// A course whose screens carry these IDs, in this order.
XMLData courseWith(const QStringList &ids, const QByteArray &extra = {})
{
    QByteArray xml = "<screens><background><menu/></background>";
    for (const QString &id : ids)
        xml += "<screen><screen_id>" + id.toUtf8() + "</screen_id></screen>";
    xml += extra + "</screens>";
    const course::ParseResult parsed = XMLData::parse(xml);
    if (!parsed.isOk())
        qFatal("fixture does not parse: %s", qPrintable(parsed.error().message));
    return parsed.xmlData();
}

QString idsOf(const QList<pugi::xml_node> &screens)
{
    QStringList ids;
    for (const pugi::xml_node &screen : screens)
        ids.append(course::values::text(screen.child("screen_id")));
    return ids.join(QLatin1Char(','));
}

QString joined(const QList<int> &numbers)
{
    QStringList texts;
    for (const int n : numbers)
        texts.append(QString::number(n));
    return texts.join(QLatin1Char(','));
}

const QStringList WORKED = {"1", "101", "102", "2", "3", "301"};

} // namespace

class TestScreensList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void isMainScreen_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("main");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("99") << "99" << true;
        QTest::newRow("100 is a sub-screen of 1") << "100" << false;
        QTest::newRow("leading zeros count for nothing") << "0099" << true;
        QTest::newRow("leading zeros before a sub-screen") << "00101" << false;
        QTest::newRow("zero") << "000" << true;
        QTest::newRow("too large for a number") << "99999999999999999999" << false;
        QTest::newRow("101") << "101" << false;
        QTest::newRow("1201") << "1201" << false;
        QTest::newRow("s3") << "s3" << true;
        QTest::newRow("s30") << "s30" << true;
        QTest::newRow("s3#1") << "s3#1" << false;
        QTest::newRow("s alone") << "s" << true;
        QTest::newRow("s#1") << "s#1" << false;
        QTest::newRow("# without s") << "#1" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("a word") << "intro" << true;
        QTest::newRow("number with trailing text") << "150a" << true;
        QTest::newRow("negative") << "-3" << true;
        QTest::newRow("upper-case S is no s ID") << "S3#1" << true;
    }
    void isMainScreen()
    {
        QFETCH(QString, id);
        QFETCH(bool, main);
        QCOMPARE(ScreensList::isMainScreen(id), main);
    }

    // Each row: the course's IDs, an operation, its argument and the expected result as text.
    void operations_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, const QStringList &ids, const char *operation,
                            const char *argument, const char *expected) {
            QTest::newRow(name) << ids << operation << argument << expected;
        };
        // The worked example: main screens at 0, 3, 4 with ordinals 0, 1, 2.
        row("example: main indexes", WORKED, "mainScreenIndexes", "", "0,3,4");
        row("example: count", WORKED, "numMainScreens", "", "3");
        row("example: length", WORKED, "length", "", "6");
        row("example: index of 102", WORKED, "getScreenIndexByID", "102", "0");
        row("example: index of 301", WORKED, "getScreenIndexByID", "301", "4");
        row("example: index of main 2", WORKED, "getScreenIndexByID", "2", "3");
        row("example: main ID that no screen has", WORKED, "getScreenIndexByID", "7", "-1");
        row("example: sub ID that no screen has", WORKED, "getScreenIndexByID", "105", "-1");
        row("example: ordinal at 5", WORKED, "getMainScreenIndex", "5", "2");
        row("example: ordinal at 1", WORKED, "getMainScreenIndex", "1", "0");
        row("example: ordinal at 3", WORKED, "getMainScreenIndex", "3", "1");
        row("example: ordinal past the end", WORKED, "getMainScreenIndex", "6", "-1");
        row("example: ordinal before the start", WORKED, "getMainScreenIndex", "-1", "-1");
        row("example: sub-screens of 1", WORKED, "getSubScreens", "1", "101,102");
        row("example: sub-screens of 3", WORKED, "getSubScreens", "3", "301");
        row("example: sub-screens of 2", WORKED, "getSubScreens", "2", "");
        row("example: main of 102", WORKED, "getMainScreenId", "102", "1");
        row("example: main of main 3", WORKED, "getMainScreenId", "3", "3");
        row("example: main ID no screen has", WORKED, "getMainScreenId", "42", "42");
        row("example: main of unknown sub", WORKED, "getMainScreenId", "105", "none");
        row("example: ID at 1", WORKED, "getScreenID", "1", "101");
        row("example: ID past the end", WORKED, "getScreenID", "6", "");
        row("example: no node past the end", WORKED, "getScreenNode", "6", "none");
        row("example: no node before the start", WORKED, "getScreenNode", "-1", "none");
        row("example: node at 3", WORKED, "getScreenNode", "3", "2");

        // A sub-screen before every main screen has none.
        const QStringList early = {"101", "1", "102"};
        row("early sub: index", early, "getScreenIndexByID", "101", "-1");
        row("early sub: ordinal", early, "getMainScreenIndex", "0", "-1");
        row("early sub: main ID", early, "getMainScreenId", "101", "none");
        row("early sub: later sub still finds 1", early, "getScreenIndexByID", "102", "1");

        // Sub-screens find the nearest main screen before them, whatever their number says.
        const QStringList stray = {"1", "2", "105"};
        row("stray sub: owned by 2", stray, "getScreenIndexByID", "105", "1");
        row("stray sub: not listed under 2", stray, "getSubScreens", "2", "");
        row("stray sub: listed under 1 by its characters", stray, "getSubScreens", "1", "105");

        const QStringList sIds = {"s1", "s1#2", "s1#3", "s10", "s10#1"};
        row("s IDs: sub-screens of s1 leave out s10", sIds, "getSubScreens", "s1", "s1#2,s1#3");
        row("s IDs: sub-screens of s10", sIds, "getSubScreens", "s10", "s10#1");
        row("s IDs: index of s10#1", sIds, "getScreenIndexByID", "s10#1", "3");
        row("s IDs: ordinal of s1#3", sIds, "getMainScreenIndex", "2", "0");

        const QStringList fourCharacter = {"12", "1201", "1202", "13", "1301"};
        row("four characters: sub-screens of 12", fourCharacter, "getSubScreens", "12",
            "1201,1202");
        row("four characters: main of 1301", fourCharacter, "getMainScreenId", "1301", "13");
        row("four characters: one-character ID looks at three", fourCharacter, "getSubScreens", "1",
            "");
        row("empty main ID has no sub-screens", {"", "101"}, "getSubScreens", "", "");
        row("empty ID is a main screen", {"", "101"}, "getScreenIndexByID", "101", "0");

        // Two main screens with one ID: lookups find the first, the ordinal is the later one's.
        const QStringList twice = {"1", "2", "1", "101"};
        row("duplicate: index", twice, "getScreenIndexByID", "1", "0");
        row("duplicate: ordinal of the first", twice, "getMainScreenIndex", "0", "2");
        row("duplicate: sub-screen finds the first", twice, "getScreenIndexByID", "101", "0");
        row("duplicate: count", twice, "numMainScreens", "", "3");

        row("empty course: index", {}, "getScreenIndexByID", "1", "-1");
        row("empty course: ordinal", {}, "getMainScreenIndex", "0", "-1");
    }
    void operations()
    {
        QFETCH(QStringList, ids);
        QFETCH(QString, operation);
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        const XMLData data = courseWith(ids);
        const ScreensList &list = data.screensList();
        QString actual;
        if (operation == QLatin1String("mainScreenIndexes")) {
            actual = joined(list.mainScreenIndexes());
        } else if (operation == QLatin1String("numMainScreens")) {
            actual = QString::number(list.numMainScreens());
        } else if (operation == QLatin1String("length")) {
            actual = QString::number(list.length());
        } else if (operation == QLatin1String("getScreenIndexByID")) {
            actual = QString::number(list.getScreenIndexByID(argument));
        } else if (operation == QLatin1String("getMainScreenIndex")) {
            actual = QString::number(list.getMainScreenIndex(argument.toInt()));
        } else if (operation == QLatin1String("getSubScreens")) {
            actual = idsOf(list.getSubScreens(argument));
        } else if (operation == QLatin1String("getMainScreenId")) {
            actual = list.getMainScreenId(argument).value_or(QStringLiteral("none"));
        } else if (operation == QLatin1String("getScreenID")) {
            actual = list.getScreenID(argument.toInt());
        } else if (operation == QLatin1String("getScreenNode")) {
            const pugi::xml_node node = list.getScreenNode(argument.toInt());
            actual = node ? course::values::text(node.child("screen_id")) : QStringLiteral("none");
        } else {
            QFAIL("unknown operation");
        }
        QCOMPARE(actual, expected);
    }

    void restoreVisitedScreens_data()
    {
        QTest::addColumn<QList<int>>("visited");
        QTest::addColumn<int>("position");
        QTest::addColumn<QList<int>>("expected");
        // Main screens at 0, 3 and 4.
        QTest::newRow("empty list, position 3") << QList<int> {} << 3 << QList<int> {0, 3};
        QTest::newRow("new ones after the existing")
            << QList<int> {0, 4} << 3 << QList<int> {0, 4, 3};
        QTest::newRow("existing kept in their order") << QList<int> {3} << 0 << QList<int> {3, 0};
        QTest::newRow("past the end: all") << QList<int> {} << 10 << QList<int> {0, 3, 4};
        QTest::newRow("before the start: none") << QList<int> {} << -1 << QList<int> {};
        QTest::newRow("on a sub-screen") << QList<int> {} << 2 << QList<int> {0};
    }
    void restoreVisitedScreens()
    {
        QFETCH(QList<int>, visited);
        QFETCH(int, position);
        QFETCH(QList<int>, expected);
        const XMLData data = courseWith(WORKED);
        data.screensList().restoreVisitedScreens(visited, position);
        QCOMPARE(visited, expected);
    }

    void narratorVideos()
    {
        const XMLData data = courseWith(
            {},
            "<screen><screen_id>1</screen_id><Narrator>n/a.mp4</Narrator></screen>"
            "<screen><screen_id>2</screen_id><Narrator>n/b.MP4</Narrator></screen>"
            "<screen><screen_id>3</screen_id><Narrator>n/c.mp3</Narrator></screen>"
            "<screen><screen_id>4</screen_id><narrator_flv>n/d.flv</narrator_flv></screen>"
            "<screen><screen_id>5</screen_id><Narrator>n/e.flv</Narrator></screen>"
            "<screen><screen_id>6</screen_id><x><Narrator>n/f.mp4</Narrator></x></screen>");
        QCOMPARE(data.screensList().getNarratorVideos(), QStringList({"n/a.mp4", "n/e.flv"}));
    }

    // Every `screen` with child elements counts, wherever it stands; one holding only text not.
    void whichElementsAreScreens()
    {
        const XMLData data = courseWith(
            {"1"},
            "<screen>only text</screen><screen/>"
            "<screen><screen_id>2</screen_id><Quizes><screen><screen_id>201</screen_id>"
            "</screen></Quizes></screen>");
        const ScreensList &list = data.screensList();
        QCOMPARE(list.length(), 3);
        QCOMPARE(list.getScreenID(2), QStringLiteral("201"));
    }

    // Screen-like text in comments or CDATA is no screen.
    void markupInTextIsNoScreen()
    {
        const XMLData data = courseWith(
            {"1"},
            "<!-- <screen><screen_id>9</screen_id></screen> -->"
            "<screen><screen_id>2</screen_id><Title><![CDATA[<screen>x</screen>]]></Title>"
            "</screen>");
        QCOMPARE(data.screensList().length(), 2);
        QCOMPARE(data.screensList().getScreenID(1), QStringLiteral("2"));
    }

    // IDs read as the document holds them, whether the course text states them plainly or
    // with references, line ends, comments or CDATA; the lookups find each.
    void idsAsTheDocumentHasThem_data()
    {
        QTest::addColumn<QByteArray>("screens");
        QTest::addColumn<QStringList>("ids");
        const auto screen = [](const QByteArray &id, const QByteArray &more = {}) {
            return "<screen>\n  " + id + more + "</screen>\n";
        };
        QTest::newRow("plain") << screen("<screen_id>1</screen_id>")
                + screen("<screen_id x=\"20\" y='1>0'>101</screen_id>")
                + screen("<screen_id\n>s2</screen_id >") + screen("<screen_id>s2#1</screen_id>")
                + screen("<screen_id> 3 </screen_id>") + screen("<screen_id>3\n01</screen_id>")
                + screen("<screen_id>é4</screen_id>")
                               << QStringList {"1", "101", "s2", "s2#1", " 3 ", "3\n01", "é4"};
        QTest::newRow("references")
            << screen("<screen_id>1</screen_id>") + screen("<screen_id>&#49;01</screen_id>")
                + screen("<screen_id>a&amp;b</screen_id>")
            << QStringList {"1", "101", "a&b"};
        QTest::newRow("carriage return")
            << screen("<screen_id>1\r\n2</screen_id>") << QStringList {"1\n2"};
        QTest::newRow("white space only, empty, none") << screen("<screen_id> </screen_id>")
                + screen("<screen_id></screen_id>") + screen("<screen_id/>")
                + screen("<Title>t</Title>") << QStringList {"", "", "", ""};
        QTest::newRow("comment, CDATA, split") << screen("<!-- c --><screen_id>1</screen_id>")
                + screen("<screen_id><![CDATA[2]]></screen_id>")
                + screen("<screen_id>3<!-- c -->01</screen_id>")
                                               << QStringList {"1", "2", "301"};
        QTest::newRow("ID after another child")
            << screen("<Template>13</Template><screen_id>7</screen_id>")
                + screen("<screen_id>701</screen_id>")
            << QStringList {"7", "701"};
        QTest::newRow("screen tag with attributes, and one closed at once")
            << screen("<screen_id>1</screen_id>").replace("<screen>", "<screen kind=\"a>b\">")
                + "<screen/>" + screen("<screen_id>2</screen_id>")
            << QStringList {"1", "2"};
        QTest::newRow("a screen within a screen")
            << screen("<screen_id>1</screen_id>",
                      "<x>" + screen("<screen_id>101</screen_id>") + "</x>")
                + screen("<screen_id>2</screen_id>")
            << QStringList {"1", "101", "2"};
    }
    void idsAsTheDocumentHasThem()
    {
        QFETCH(QByteArray, screens);
        QFETCH(QStringList, ids);
        const XMLData data = courseWith({}, screens);
        const ScreensList &list = data.screensList();
        QStringList actual;
        for (int position = 0; position < list.length(); ++position) {
            actual.append(list.getScreenID(position));
            QCOMPARE(course::values::text(list.getScreenNode(position).child("screen_id")),
                     actual.last());
        }
        QCOMPARE(actual, ids);
        for (const QString &id : std::as_const(ids)) {
            if (ScreensList::isMainScreen(id))
                QCOMPARE(list.getScreenIndexByID(id), int(ids.indexOf(id)));
        }
    }

    void screenWithoutIdIsAMainScreen()
    {
        const XMLData data = courseWith({}, "<screen><Title>t</Title></screen>");
        const ScreensList &list = data.screensList();
        QCOMPARE(list.getScreenID(0), QString());
        QCOMPARE(list.mainScreenIndexes(), QList<int> {0});
        QCOMPARE(list.getScreenIndexByID(QString()), 0);
    }
};

QTEST_GUILESS_MAIN(TestScreensList)
#include "tst_screenslist.moc"
