#include "RoomDrive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

// Walks of the component templates (galleries, book, sortable list, folder) in the room
// program, headless on virtual time, on a course made of the components fixture and the
// components of the course kit, as a course maker would put them together.
class TestComponentDrive : public QObject
{
    Q_OBJECT

    // A course folder: the fixture, the kit's components and settings, the sample's video clip;
    // then `files` written over it (name -> text; an empty text removes the file).
    static std::unique_ptr<QTemporaryDir> course(const QMap<QString, QByteArray> &files = {})
    {
        auto dir = std::make_unique<QTemporaryDir>();
        const auto copyTree = [&](const QString &from) {
            QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                const QString target = dir->filePath(QDir(from).relativeFilePath(file));
                QDir().mkpath(QFileInfo(target).path());
                QFile::remove(target);
                QFile::copy(file, target);
            }
        };
        copyTree(QStringLiteral(LECTERN_FIXTURES_DIR "/ok-components"));
        for (const char *name :
             {"Blocks3D.qml", "Block3Dv2.qml", "Book.qml", "SortableList.qml", "xml/data.xml"})
            QFile::copy(QStringLiteral(LECTERN_SOURCE_DIR "/examples/kit/") + QLatin1String(name),
                        dir->filePath(QLatin1String(name)));
        QFile::copy(
            QStringLiteral(LECTERN_SOURCE_DIR "/examples/sample-course/video/fire_drill.mp4"),
            dir->filePath(QStringLiteral("video/clip.mp4")));
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            QFile::remove(dir->filePath(it.key()));
            if (it.value().isEmpty())
                continue;
            QFile file(dir->filePath(it.key()));
            if (file.open(QIODevice::WriteOnly))
                file.write(it.value());
        }
        return dir;
    }

    static RoomDrive walk(const QTemporaryDir &dir, const QString &screen, const QString &script)
    {
        return RoomDrive::run(QStringLiteral(ROOM_BINARY),
                              {"--course", dir.path(), "--reload-to", screen},
                              QStringLiteral("wait 2000\n") + script + QStringLiteral("quit\n"));
    }

    static QJsonObject templateOf(const QJsonObject &state)
    {
        return state.value("template").toObject();
    }

    static QStringList errors(const RoomDrive &run)
    {
        QStringList found;
        for (const QString &line : run.log()) {
            if (line.contains("Driver > error"))
                found << line;
        }
        return found;
    }

private Q_SLOTS:
    // Opening pictures 2, 2 and 1 of three shows sub-screens 2, 2 and 1 and no forward button;
    // the third one brings it. Both gallery versions.
    void theGalleryOpensEachSubScreen_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("name");
        QTest::newRow("first version (2)") << "1"
                                           << "Blocks3DScreen";
        QTest::newRow("second version (8)") << "3"
                                            << "Blocks3D_V2_Screen";
    }
    void theGalleryOpensEachSubScreen()
    {
        QFETCH(QString, screen);
        QFETCH(QString, name);
        const auto dir = course();
        const RoomDrive run = walk(*dir, screen,
                                   "state\nclick block2\nwait 600\nstate\nclick block2\nwait 600\n"
                                   "state\nclick block2\nwait 600\nstate\nclick block2\nwait 600\n"
                                   "click block1\nwait 600\nstate\nclick block1\nwait 600\n"
                                   "click block3\nwait 600\nstate\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 6);
        QCOMPARE(templateOf(run.states.at(0)).value("name").toString(), name);
        QCOMPARE(templateOf(run.states.at(0)).value("componentState").toString(), "ready");
        QCOMPARE(templateOf(run.states.at(0)).value("assets").toInt(), 3);
        // screen, title, open picture, indexes, forward
        const QList<std::tuple<QString, QString, int, QString, bool>> expected = {
            {screen, "A gallery", 0, "", false},
            {screen + "02", "Picture two", 2, "2", false},
            // Closed: the title and body are emptied.
            {screen + "02", "", 0, "2", false},
            {screen + "02", "Picture two", 2, "2", false},
            {screen + "01", "Picture one", 1, "2,1", false},
            {screen + "03", "Picture three", 3, "2,1,3", true},
        };
        for (int i = 0; i < expected.size(); ++i) {
            const QJsonObject state = run.states.at(i);
            const QJsonObject t = templateOf(state);
            const auto &[id, title, open, indexes, forward] = expected.at(i);
            QStringList opened;
            for (const QJsonValue &n : t.value("indexes").toArray())
                opened << QString::number(n.toInt());
            QCOMPARE(state.value("screenID").toString(), id);
            if (i > 0)
                QCOMPARE(state.value("title").toString(), title);
            QCOMPARE(t.value("open").toInt(), open);
            QCOMPARE(opened.join(u','), indexes);
            QCOMPARE(state.value("canGoForward").toBool(), forward);
        }
        QVERIFY2(errors(run).isEmpty(), qPrintable(errors(run).join(u'\n')));
    }

    void aGalleryWithoutSubScreensNeverOffersForward()
    {
        const auto dir = course();
        const RoomDrive run = walk(*dir, "2", "state\nclick block1\nwait 5000\nstate\n");
        QCOMPARE(run.states.size(), 2);
        for (const QJsonObject &state : run.states) {
            QCOMPARE(templateOf(state).value("assets").toInt(), 0);
            QCOMPARE(state.value("canGoForward").toBool(), false);
            QCOMPARE(state.value("title").toString(), "No pictures");
        }
    }

    // Every page type; the page with both a video and a text is a video page. The last page
    // offers forward, which stays when the learner turns back and on again.
    void theBookTurnsToItsLastPage()
    {
        const auto dir = course();
        const RoomDrive run = walk(*dir, "4",
                                   "state\nclick rightPage\nwait 900\nstate\nclick rightPage\n"
                                   "wait 900\nstate\nclick leftPage\nwait 900\nstate\n"
                                   "click rightPage\nwait 900\nstate\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 5);
        const QJsonObject first = templateOf(run.states.at(0));
        QCOMPARE(first.value("componentState").toString(), "ready");
        QCOMPARE(first.value("pageTypes").toVariant().toStringList(),
                 (QStringList {"picture", "video", "content", "video", "picture"}));
        const QList<std::pair<int, bool>> expected
            = {{0, false}, {2, false}, {4, true}, {2, true}, {4, true}};
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(templateOf(run.states.at(i)).value("page").toInt(), expected.at(i).first);
            QCOMPARE(run.states.at(i).value("canGoForward").toBool(), expected.at(i).second);
            // The main screen's title stays whatever the page.
            QCOMPARE(run.states.at(i).value("title").toString(), "A book");
        }
        QCOMPARE(run.states.at(2).value("screenID").toString(), "405");
        QVERIFY2(errors(run).isEmpty(), qPrintable(errors(run).join(u'\n')));
    }

    // A video page plays through the room's player; a missing video leaves a log line and the
    // book goes on.
    void theBookPlaysItsVideoPages()
    {
        const auto dir = course();
        const RoomDrive run
            = walk(*dir, "4",
                   "click rightPage\nwait 900\nclick playVideo2\nwait 2000\nstate\n"
                   "click rightPage\nwait 900\nclick playVideo4\nwait 3000\nstate\n");
        QCOMPARE(run.states.size(), 2);
        QVERIFY2(errors(run).isEmpty(), qPrintable(errors(run).join(u'\n')));
        QCOMPARE(templateOf(run.states.at(1)).value("page").toInt(), 4);
        bool missingLogged = false;
        for (const QString &line : run.log())
            missingLogged |= line.contains("VideoPlayer") && line.contains("missing.mp4");
        QVERIFY(missingLogged);
    }

    // The list shows its items mixed up; the arrows move them, a check marks each place, and
    // the list in order offers forward.
    void theListIsPutInOrder()
    {
        const auto dir = course();
        const RoomDrive run = walk(*dir, "5",
                                   "state\nclick check\nwait 300\nstate\nclick up1\nclick up1\n"
                                   "click up1\nwait 300\nstate\nclick down4\nwait 300\n"
                                   "click check\nwait 300\nstate\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 4);
        const auto order = [&](int i) {
            return templateOf(run.states.at(i)).value("order").toVariant().toList();
        };
        QCOMPARE(order(0), (QVariantList {2, 4, 3, 1}));
        QCOMPARE(templateOf(run.states.at(1)).value("inPlace").toVariant().toList(),
                 (QVariantList {false, false, true, false}));
        QCOMPARE(run.states.at(1).value("canGoForward").toBool(), false);
        QCOMPARE(order(2), (QVariantList {1, 2, 4, 3}));
        // Moving after a check takes its marks away.
        QCOMPARE(templateOf(run.states.at(2)).value("checked").toBool(), false);
        QCOMPARE(order(3), (QVariantList {1, 2, 3, 4}));
        QCOMPARE(templateOf(run.states.at(3)).value("inPlace").toVariant().toList(),
                 (QVariantList {true, true, true, true}));
        QCOMPARE(run.states.at(3).value("canGoForward").toBool(), true);
        // The list's items are no extra boxes of the navigator.
        QCOMPARE(run.states.at(3).value("content").toString(), "Drag the steps into order.");
        QVERIFY2(errors(run).isEmpty(), qPrintable(errors(run).join(u'\n')));
    }

    // The folder reveals its tilted text at "mainpage"; one of the course's own without that
    // label never does. Forward is there from the start in both.
    void theFolderRevealsAtItsMainPage_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("title");
        QTest::newRow("the layout's folder") << "6"
                                             << "In the folder";
        QTest::newRow("a folder without mainpage") << "7"
                                                   << "";
    }
    void theFolderRevealsAtItsMainPage()
    {
        QFETCH(QString, screen);
        QFETCH(QString, title);
        const auto dir = course();
        const RoomDrive run = RoomDrive::run(QStringLiteral(ROOM_BINARY),
                                             {"--course", dir->path(), "--reload-to", screen},
                                             "wait 400\nstate\nwait 3000\nstate\nquit\n");
        QCOMPARE(run.states.size(), 2);
        QCOMPARE(run.states.at(0).value("title").toString(), "");
        QCOMPARE(run.states.at(0).value("canGoForward").toBool(), true);
        QCOMPARE(templateOf(run.states.at(0)).value("revealed").toBool(), false);
        QCOMPARE(run.states.at(1).value("title").toString(), title);
        QCOMPARE(templateOf(run.states.at(1)).value("revealed").toBool(), !title.isEmpty());
        QCOMPARE(run.states.at(1).value("canGoForward").toBool(), true);
    }

    // Components that are missing, broken, endless or lying: a log line names the fault, the
    // screen keeps its title and text without a forward button, and the menu still leads on.
    void aFaultyComponentLeavesTheScreenUsable_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("title");
        QTest::newRow("missing book") << "4"
                                      << "Book.qml" << QByteArray() << "Error loading Book.swf"
                                      << "A book";
        QTest::newRow("missing second gallery")
            << "3"
            << "Block3Dv2.qml" << QByteArray() << "Error loading Blocks3Dv2.swf"
            << "A second gallery";
        QTest::newRow("missing first gallery")
            << "1"
            << "Blocks3D.qml" << QByteArray() << "Blocks3DScreen > load"
            << "A gallery";
        QTest::newRow("list with a syntax error")
            << "5"
            << "SortableList.qml" << QByteArray("import QtQuick\nimport Lectern.Movie\nMovieClip {")
            << "Error loading SortableList.swf"
            << "Put in order";
        QTest::newRow("book that never says it is ready")
            << "4"
            << "Book.qml"
            << QByteArray("import QtQuick\nimport Lectern.Movie\nMovieClip { function "
                          "setCoursePath(p) {} }")
            << "has not raised \"bookLoaded\""
            << "A book";
        QTest::newRow("list that loops for ever")
            << "5"
            << "SortableList.qml"
            << QByteArray("import QtQuick\nimport Lectern.Movie\nMovieClip { totalFrames: 3\n"
                          "FrameScript { frame: 3; onEntered: Stage.dispatch(\"listLoaded\") }\n"
                          "function setData(e) { while (true) {} } }")
            << "was stopped"
            << "Put in order";
        QTest::newRow("gallery opening pictures it does not have")
            << "1"
            << "Blocks3D.qml"
            << QByteArray("import QtQuick\nimport Lectern.Movie\nMovieClip { id: g; width: 200; "
                          "height: 100\nproperty int activeNum: -1\nfunction setData(a, p) {}\n"
                          "MouseArea { objectName: \"block1\"; anchors.fill: parent; onClicked: "
                          "{ g.activeNum = g.activeNum === 7 ? -5 : 7; Stage.dispatch(\"open\", "
                          "{ index: g.activeNum }) } } }")
            << "ignored"
            << "A gallery";
    }
    void aFaultyComponentLeavesTheScreenUsable()
    {
        QFETCH(QString, screen);
        QFETCH(QString, file);
        QFETCH(QByteArray, text);
        QFETCH(QString, logged);
        QFETCH(QString, title);
        const auto dir = course({{file, text}});
        const RoomDrive run = walk(*dir, screen,
                                   "click block1\nwait 300\nclick block1\nwait 6000\nstate\n"
                                   "menu "
                                       + screen + "\nwait 2000\nstate\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.states.size(), 2);
        const QJsonObject state = run.states.at(0);
        QCOMPARE(state.value("mainScreenID").toString(), screen);
        QCOMPARE(state.value("title").toString(), title);
        QCOMPARE(state.value("canGoForward").toBool(), false);
        bool found = false;
        for (const QString &line : run.log())
            found |= line.contains(logged);
        QVERIFY2(found, qPrintable(run.log().join(u'\n')));
        // The menu still leads to the next main screen.
        QCOMPARE(run.states.at(1).value("mainScreenID").toString(),
                 QString::number(screen.toInt() + 1));
    }

    // The kit is a course of its own: each of its screens opens its template, with its
    // component ready where it has one, and no error.
    void theKitOpensEveryScreen_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("name");
        const char *names[]
            = {"ImagesNoFlash", "Blocks3DScreen", "Blocks3D_V2_Screen", "BookScreen",
               "SortableList",  "FolderScreen",   "Loader_animation",   "MultiButton",
               "MultiButton2",  "MultiContent"};
        for (int i = 0; i < 10; ++i)
            QTest::newRow(names[i]) << QString::number(i + 1) << QString::fromLatin1(names[i]);
    }
    void theKitOpensEveryScreen()
    {
        QFETCH(QString, screen);
        QFETCH(QString, name);
        const RoomDrive run = RoomDrive::run(
            QStringLiteral(ROOM_BINARY),
            {"--course", QStringLiteral(LECTERN_SOURCE_DIR "/examples/kit"), "--reload-to", screen},
            QStringLiteral("wait 100\nkey escape\nwait 3000\nstate\nquit\n"));
        QCOMPARE(run.states.size(), 1);
        const QJsonObject shown = templateOf(run.states.first());
        QCOMPARE(run.states.first().value("screenID").toString(), screen);
        QCOMPARE(shown.value("name").toString(), name);
        if (shown.contains("component"))
            QCOMPARE(shown.value("componentState").toString(), QStringLiteral("ready"));
        QVERIFY(!run.states.first().value("title").toString().isEmpty());
        QVERIFY2(errors(run).isEmpty(), qPrintable(errors(run).join(u'\n')));
    }

    // Five hundred sub-screens, most without a picture: every block is there, and the last one
    // opens the last sub-screen.
    void aGalleryOfFiveHundredPictures()
    {
        QString screens;
        QString menu;
        // Numeric IDs give a main screen at most a hundred sub-screens; "s" IDs any number.
        screens += "<screen><screen_id>s1</screen_id><Template>2</Template>"
                   "<Title x=\"40\" y=\"400\" width=\"600\" height=\"40\">Many</Title></screen>";
        for (int i = 1; i <= 500; ++i)
            screens
                += QStringLiteral("<screen><screen_id>s1#%1</screen_id><Title x=\"40\" y=\"400\" "
                                  "width=\"600\" height=\"40\">Number %2</Title>%3</screen>")
                       .arg(i)
                       .arg(i)
                       .arg(i % 50 == 1 ? "<Image>images/a.png</Image>" : "");
        const QByteArray xml
            = QStringLiteral("<?xml version=\"1.0\"?><screens><background><menu><category "
                             "title=\"x\"><item item_url=\"s1\" item_label=\"Many\"/>"
                             "</category></menu></background>%1<introduction><show_intro>"
                             "false</show_intro></introduction><scorm><screen_scorm_finish>"
                             "9</screen_scorm_finish></scorm></screens>")
                  .arg(screens)
                  .toUtf8();
        const auto dir = course({{"xml/information.xml", xml}});
        const RoomDrive run = walk(*dir, "s1", "state\nclick block500\nwait 600\nstate\n");
        QCOMPARE(run.states.size(), 2);
        QCOMPARE(templateOf(run.states.at(0)).value("assets").toInt(), 500);
        QCOMPARE(run.states.at(1).value("screenID").toString(), "s1#500");
        QCOMPARE(run.states.at(1).value("title").toString(), "Number 500");
        QVERIFY2(errors(run).isEmpty(), qPrintable(errors(run).join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestComponentDrive)
#include "tst_componentdrive.moc"
