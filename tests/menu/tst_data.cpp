#include "menufixture.h"

#include "menu/CategoriesMenu.h"
#include "menu/FastNavigator.h"
#include "menu/Navigator.h"
#include "menu/XMLLoader.h"

#include "platform/Log.h"
#include "platform/Stage.h"
#include "platform/TextField.h"

#include <QSignalSpy>
#include <QTest>

using menu::CategoriesMenu;
using menu::Navigator;
using menu::Picture;
using menu::XMLLoader;

Q_DECLARE_METATYPE(QList<CategoriesMenu::Category>)

namespace {
Picture picture(const QString &category, const QString &screenId = {})
{
    Picture p;
    p.category = category;
    p.screenId = screenId;
    return p;
}
} // namespace

// The menu data document, the categories it gives and the numbers of the strip and the grid.
class TestMenuData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void optionsAndRoom_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QList<int>>(
            "numbers"); // viewport w, h, room w, d, h, floor u, v, wall u, v
        QTest::addColumn<bool>("sfx");
        QTest::newRow("no options, no room")
            << QByteArray("<VirtualGallery><pictures/></VirtualGallery>")
            << QStringList {"images", "images/thumbs"}
            << QList<int> {800, 600, 260, 260, 80, 2, 2, 3, 1} << true;
        QTest::newRow("as the coordinator writes it")
            << QByteArray("<VirtualGallery><options imagesFolder=\"c/images\" "
                          "thumbsFolder=\"c/images/thumbs/\" viewportMaxWidth=\"1075\" "
                          "viewportMaxHeight=\"650\" sfx=\"no\"/><room width=\"300\" "
                          "depth=\"300\" height=\"100\" floorTexU=\"2\" floorTexV=\"2\" "
                          "wallTexU=\"3\" wallTexV=\"1\"/></VirtualGallery>")
            << QStringList {"c/images", "c/images/thumbs"}
            << QList<int> {1075, 650, 300, 300, 100, 2, 2, 3, 1} << false;
        QTest::newRow("present but empty: integers 0, folders kept, sfx on")
            << QByteArray("<any><options/><room/></any>") << QStringList {"images", "images/thumbs"}
            << QList<int> {0, 0, 0, 0, 0, 0, 0, 0, 0} << true;
        QTest::newRow("one trailing slash goes, unreadable numbers read 0")
            << QByteArray("<g><options imagesFolder=\"pics//\" viewportMaxWidth=\"wide\" "
                          "sfx=\"yes\"/></g>")
            << QStringList {"pics/", "images/thumbs"} << QList<int> {0, 0, 260, 260, 80, 2, 2, 3, 1}
            << true;
    }

    void optionsAndRoom()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, folders);
        QFETCH(QList<int>, numbers);
        QFETCH(bool, sfx);
        XMLLoader loader;
        QSignalSpy parsed(&loader, &XMLLoader::xmlParsed);
        loader.parse(document);
        QCOMPARE(parsed.count(), 1);
        const auto &options = loader.options();
        const auto &room = loader.room();
        QCOMPARE(QStringList({options.imagesFolder, options.thumbsFolder}), folders);
        QCOMPARE(
            QList<int>({options.viewportMaxWidth, options.viewportMaxHeight, room.width, room.depth,
                        room.height, room.floorTexU, room.floorTexV, room.wallTexU, room.wallTexV}),
            numbers);
        QCOMPARE(options.sfx, sfx);
    }

    void picturesInOrder()
    {
        XMLLoader loader;
        loader.parse("<VirtualGallery>\n  <pictures>\n"
                     "    <picture thumb=\"1.jpg\" label=\"One\" category=\"A\" screenId=\"1\" "
                     "file=\"1.jpg\" zoom=\"1\" rotate=\"0\">A caption</picture>\n"
                     "    <!-- a note -->\n"
                     "    <photo file=\"x.jpg\"/>\n"
                     "  </pictures>\n  <other/>\n</VirtualGallery>");
        const auto &pictures = loader.pictures();
        QCOMPARE(pictures.size(), 2);
        const Picture &first = pictures.at(0);
        QCOMPARE(first.thumb, std::optional<QString>("1.jpg"));
        QCOMPARE(first.label, QStringLiteral("One"));
        QCOMPARE(first.category, QStringLiteral("A"));
        QCOMPARE(first.screenId, std::optional<QString>("1"));
        QCOMPARE(first.file, QStringLiteral("1.jpg"));
        QCOMPARE(first.zoom, std::optional<QString>("1"));
        QCOMPARE(first.rotate, std::optional<QString>("0"));
        QCOMPARE(first.caption, QStringLiteral("A caption"));
        // Any child element of "pictures" is a picture; absent attributes stay absent.
        const Picture &second = pictures.at(1);
        QCOMPARE(second.file, QStringLiteral("x.jpg"));
        QVERIFY(!second.thumb && !second.screenId && !second.zoom && !second.rotate);
        QVERIFY(second.label.isEmpty() && second.category.isEmpty() && second.caption.isEmpty());
    }

    void anUnreadableDocumentGivesNoPictures()
    {
        StageFixture::log().clear();
        platform::setLogSink([](const QString &line) { StageFixture::log() << line; });
        XMLLoader loader;
        QSignalSpy parsed(&loader, &XMLLoader::xmlParsed);
        loader.parse("<VirtualGallery><pictures><picture thumb=\"1.jpg\"></VirtualGallery>");
        platform::setLogSink(nullptr);
        QCOMPARE(parsed.count(), 1);
        QVERIFY(loader.pictures().isEmpty());
        QCOMPARE(loader.options().thumbsFolder, QStringLiteral("images/thumbs"));
        QCOMPARE(StageFixture::log().size(), 1);
        QVERIFY(StageFixture::log().first().startsWith("> XMLLoader > parse > "));
    }

    void aHugeListIsCut()
    {
        StageFixture::log().clear();
        platform::setLogSink([](const QString &line) { StageFixture::log() << line; });
        QByteArray document = "<VirtualGallery><pictures>";
        for (int i = 0; i < XMLLoader::MAX_PICTURES + 5; ++i)
            document += "<picture label=\"" + QByteArray::number(i) + "\"/>";
        document += "</pictures></VirtualGallery>";
        XMLLoader loader;
        loader.parse(document);
        platform::setLogSink(nullptr);
        QCOMPARE(loader.pictures().size(), XMLLoader::MAX_PICTURES);
        QCOMPARE(loader.pictures().last().label, QString::number(XMLLoader::MAX_PICTURES - 1));
        QCOMPARE(StageFixture::log(),
                 QStringList({"> XMLLoader > parse > the menu shows the first 1000 of 1005 "
                              "pictures"}));
    }

    void categories_data()
    {
        QTest::addColumn<menu::PictureList>("pictures");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("firstIndexes");
        QTest::addColumn<QStringList>("screenIds");
        QTest::newRow("A, A, B, A")
            << menu::PictureList {picture("A", "1"), picture("A", "2"), picture("B", "3"),
                                  picture("A", "4")}
            << QStringList {"A", "B", "A"} << QList<int> {0, 2, 3} << QStringList {"1", "3", "4"};
        QTest::newRow("no categories") << menu::PictureList {picture("NULL"), picture("NULL")}
                                       << QStringList {} << QList<int> {} << QStringList {};
        QTest::newRow("first is NULL: none at all")
            << menu::PictureList {picture("NULL"), picture("B")} << QStringList {} << QList<int> {}
            << QStringList {};
        QTest::newRow("no pictures")
            << menu::PictureList {} << QStringList {} << QList<int> {} << QStringList {};
    }

    void categories()
    {
        QFETCH(menu::PictureList, pictures);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, firstIndexes);
        QFETCH(QStringList, screenIds);
        QStringList gotNames, gotIds;
        QList<int> gotIndexes;
        for (const auto &category : Navigator::buildCategories(pictures)) {
            gotNames << category.name;
            gotIndexes << category.menuIndex;
            gotIds << category.screenId;
        }
        QCOMPARE(gotNames, names);
        QCOMPARE(gotIndexes, firstIndexes);
        QCOMPARE(gotIds, screenIds);
    }

    void pointerSpeed_data()
    {
        // Mask 756 wide: W = 766, middle = 388; the right zone starts at 438, the left ends at 338.
        QTest::addColumn<qreal>("x");
        QTest::addColumn<qreal>("rowWidth");
        QTest::addColumn<int>("speed");
        QTest::newRow("row narrower than the mask") << 765.0 << 600.0 << 0;
        QTest::newRow("right edge, W - 1: capped at 25") << 765.0 << 1500.0 << -25;
        QTest::newRow("right zone") << 700.0 << 1500.0 << -6; // 438 / 66
        QTest::newRow("start of the right zone") << 438.0 << 1500.0 << 0;
        QTest::newRow("middle") << 388.0 << 1500.0 << 0;
        QTest::newRow("left zone") << 100.0 << 1500.0 << 4; // 438 / 100
        QTest::newRow("left edge: capped at 25") << 1.0 << 1500.0 << 25;
        QTest::newRow("outside the strip") << 800.0 << 1500.0 << 0;
    }

    void pointerSpeed()
    {
        QFETCH(qreal, x);
        QFETCH(qreal, rowWidth);
        QFETCH(int, speed);
        QCOMPARE(Navigator::scrollSpeed(x, 756, rowWidth), speed);
    }

    void gridCells_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QPointF>("cell");
        QTest::newRow("first") << 0 << QPointF(59, 37);
        QTest::newRow("end of the first row") << 4 << QPointF(583, 37);
        QTest::newRow("second row") << 5 << QPointF(59, 155);
        QTest::newRow("third row, third column") << 12 << QPointF(321, 273);
    }

    void gridCells()
    {
        QFETCH(int, n);
        QFETCH(QPointF, cell);
        QCOMPARE(menu::FastNavigator::cellPosition(n), cell);
    }

    void categoryRowLightsAsScreensAreReached()
    {
        StageFixture fixture;
        // Screen positions of the categories' first screens: 0, 4 and 9.
        const QHash<QString, int> positions {{"1", 0}, {"5", 4}, {"9", 9}};
        CategoriesMenu row({{"Basics", "1", 0}, {"Practice", "5", 3}, {"Wrap-up", "9", 6}}, nullptr,
                           [&](const QString &id) { return positions.value(id, -1); });
        fixture.stage()->addChild(&row);

        const auto items = row.items();
        QCOMPARE(items.size(), 3);
        auto *txt = items.at(0)->findChild<platform::TextField *>("txt");
        QVERIFY(txt);
        const qreal firstWidth = txt->textWidth() + 6;
        QCOMPARE(txt->width(), firstWidth);
        QCOMPARE(items.at(0)->x(), 0.0);
        QQuickItem *arrow = row.find("arrow0");
        QVERIFY(arrow);
        QCOMPARE(arrow->position(), QPointF(firstWidth + 1, 6));
        QCOMPARE(items.at(1)->x(), firstWidth + 1 + arrow->width() + 2);

        const auto lit = [&] {
            QList<bool> state;
            for (int i = 0; i < 3; ++i)
                state << row.isLit(i);
            return state;
        };
        const auto underlined = [&] {
            QList<bool> state;
            for (int i = 0; i < 3; ++i)
                state << row.isUnderlined(i);
            return state;
        };
        // Shown: the state of the first screen.
        QCOMPARE(lit(), QList<bool>({true, false, false}));
        QCOMPARE(underlined(), QList<bool>({true, false, false}));
        QCOMPARE(items.at(1)->opacity(), CategoriesMenu::DIM_ALPHA);
        row.setState(5);
        QCOMPARE(lit(), QList<bool>({true, true, false}));
        QCOMPARE(underlined(), QList<bool>({false, true, false}));
        QCOMPARE(items.at(1)->opacity(), 1.0);
        row.setState(12);
        QCOMPARE(underlined(), QList<bool>({false, false, true}));
        // Going back moves the underline; what was lit stays lit.
        row.setState(2);
        QCOMPARE(lit(), QList<bool>({true, true, true}));
        QCOMPARE(underlined(), QList<bool>({true, false, false}));
        row.setParentItem(nullptr);
    }
};

int runDataTests(int argc, char **argv)
{
    TestMenuData test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_data.moc"
