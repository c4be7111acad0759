#include "RoomDrive.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRectF>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <tuple>

// What a learner expects around the screens, walked through the room program on virtual time:
// captions, pausing the narration, the sign of a voice that speaks.
class TestLearner : public QObject
{
    Q_OBJECT

    static QString sample() { return QStringLiteral(LECTERN_SOURCE_DIR "/examples/sample-course"); }

    static RoomDrive drive(const QString &script, const QStringList &more = {},
                           const QString &dataDir = {})
    {
        return RoomDrive::run(QStringLiteral(ROOM_BINARY),
                              QStringList {"--course", sample()} + more,
                              script + QStringLiteral("quit\n"), dataDir);
    }
    static QJsonObject captions(const QJsonObject &state)
    {
        return state.value("captions").toObject();
    }
    static double position(const QJsonObject &state)
    {
        return state.value("narrator").toObject().value("position").toDouble();
    }

private Q_SLOTS:
    // The welcome screen's presenter has two sentences: each shows as the voice says it, and
    // the toggle is remembered for the next start on the same data folder.
    void captionsFollowTheNarrationAndAreRemembered()
    {
        QTemporaryDir data;
        const RoomDrive run = drive("wait 4500\nstate\nclick captionsBtn\nwait 2500\nstate\n"
                                    "wait 4000\nstate\n",
                                    {}, data.path());
        QCOMPARE(run.states.size(), 3);
        // Off at first: the track is loaded, nothing shows.
        QCOMPARE(captions(run.states[0]).value("on").toBool(), false);
        QVERIFY(captions(run.states[0]).value("button").toBool());
        QVERIFY(captions(run.states[0]).value("text").isNull());
        const QJsonObject early = captions(run.states[1]);
        QCOMPARE(early.value("source").toString(), QStringLiteral("narrator"));
        QCOMPARE(early.value("cues").toInt(), 2);
        QCOMPARE(early.value("text").toString(),
                 QStringLiteral("Hello, I'm Sam, and I look after safety here."));
        QVERIFY(position(run.states[1]) < 4);
        const QJsonObject later = captions(run.states[2]);
        QVERIFY(position(run.states[2]) > 4.1);
        QVERIFY2(later.value("text").toString().startsWith("In the next fifteen minutes"),
                 qPrintable(later.value("text").toString()));

        const RoomDrive again
            = drive("wait 7000\nstate\nclick captionsBtn\nstate\n", {}, data.path());
        QCOMPARE(again.states.size(), 2);
        QVERIFY(captions(again.states[0]).value("on").toBool());
        QVERIFY(!captions(again.states[0]).value("text").toString().isEmpty());
        QVERIFY(!captions(again.states[1]).value("on").toBool());
        QVERIFY(captions(again.states[1]).value("text").isNull());
    }

    // Pause holds the narration where it is; continue goes on from there, not from the start.
    void pauseAndContinueTheNarration()
    {
        const RoomDrive run = drive("wait 8000\nstate\nclick pauseNarrator\nstate\nwait 3000\n"
                                    "state\nclick pauseNarrator\nwait 1000\nstate\n");
        QCOMPARE(run.states.size(), 4);
        QVERIFY(run.states[0].value("pauseButton").toBool());
        QVERIFY(run.states[0].value("narrator").toObject().value("playing").toBool());
        const double at = position(run.states[1]);
        QVERIFY(at > 2);
        QVERIFY(run.states[1].value("narrator").toObject().value("held").toBool());
        QVERIFY(!run.states[2].value("narrator").toObject().value("playing").toBool());
        QCOMPARE(position(run.states[2]), at);
        QVERIFY(run.states[3].value("narrator").toObject().value("playing").toBool());
        QVERIFY(!run.states[3].value("narrator").toObject().value("held").toBool());
        QVERIFY(qAbs(position(run.states[3]) - (at + 1)) < 0.2);
    }

    // The presenter needs no sign; a voice alone shows one where the presenter would stand, and
    // with the narrator off neither the card, the sign nor the pause button is left.
    void aVoiceAloneShowsItsSign()
    {
        const RoomDrive run = drive("wait 7000\nstate\nkey ctrl+right\nwait 3000\nstate\n"
                                    "click toggleNarrator\nwait 1500\nstate\n");
        QCOMPARE(run.states.size(), 3);
        QVERIFY(!run.states[0].value("voiceSign").toBool());
        QVERIFY(run.states[0].value("narrator").toObject().value("visible").toBool());
        QCOMPARE(run.states[1].value("screenID").toString(), QStringLiteral("2"));
        QVERIFY(run.states[1].value("voiceSign").toBool());
        QVERIFY(!run.states[1].value("narrator").toObject().value("visible").toBool());
        QVERIFY(!run.states[2].value("voiceSign").toBool());
        QVERIFY(!run.states[2].value("pauseButton").toBool());
        QVERIFY(!run.states[2].value("narrator").toObject().value("playing").toBool());
    }

    // The fire drill's seek bar tells the elapsed and total time, and a press in the middle of
    // its track seeks there; the video's captions take the strip from the narration's.
    void theScreenVideoSeeksAndHasCaptions()
    {
        const RoomDrive run = drive("wait 5000\nclick videoScreen/videoPlayer/playBtn\n"
                                    "click captionsBtn\nwait 4000\nstate\n"
                                    "click videoScreen/seekBar\nwait 500\nstate\n",
                                    {"--reload-to", "6"});
        QCOMPARE(run.states.size(), 2);
        const QJsonObject playing = run.states[0].value("video").toObject();
        QCOMPARE(playing.value("seekBar").toObject(),
                 (QJsonObject {{"elapsed", "0:04"}, {"total", "0:13"}, {"duration", 13}}));
        QCOMPARE(captions(run.states[0]).value("source").toString(), QStringLiteral("video"));
        QCOMPARE(captions(run.states[0]).value("text").toString(), QStringLiteral("Stop work."));
        const QJsonObject sought = run.states[1].value("video").toObject();
        QVERIFY2(qAbs(sought.value("position").toDouble() - 7) < 0.2,
                 qPrintable(QString::number(sought.value("position").toDouble())));
        QCOMPARE(sought.value("seekBar").toObject().value("elapsed").toString(),
                 QStringLiteral("0:07"));
        QCOMPARE(captions(run.states[1]).value("text").toString(),
                 QStringLiteral("Walk calmly to the nearest exit."));
    }

    // On a phone every control a finger can press is at least 44 x 44 window units on screen,
    // inside the window, whatever the orientation: the room's own controls stand in a dock
    // beside the scene (landscape) or below it (portrait), and a press there acts. Walked over
    // the welcome screen, a stepping screen, the fire drill's video and the quiz.
    void controlsAreAFingersSizeOnAPhone_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("dock");
        QTest::newRow("landscape") << QSize(844, 390) << QStringLiteral("beside");
        QTest::newRow("portrait") << QSize(390, 844) << QStringLiteral("below");
    }
    void controlsAreAFingersSizeOnAPhone()
    {
        QFETCH(QSize, window);
        QFETCH(QString, dock);
        const QString size = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
        const RoomDrive run = drive("wait 4500\nstate\nclick nextScreenButton\nwait 4000\nstate\n"
                                    "menu 2\nwait 4000\nstate\nmenu 5\nwait 5000\nstate\n"
                                    "menu 13\nwait 4000\nstate\n",
                                    {"--device", "android", "--size", size});
        QCOMPARE(run.states.size(), 5);
        QCOMPARE(run.states[1].value("screenID").toString(), QStringLiteral("2"));
        for (const QJsonObject &state : run.states) {
            const QJsonObject layout = state.value("layout").toObject();
            QCOMPARE(layout.value("dock").toString(), dock);
            // The scene takes the window's whole width below, its whole height beside.
            const QJsonObject scene = layout.value("scene").toObject();
            QCOMPARE(dock == u"below" ? scene.value("width").toDouble()
                                      : scene.value("height").toDouble(),
                     double(dock == u"below" ? window.width() : window.height()));
            const QJsonArray controls = state.value("controls").toArray();
            QStringList names;
            for (const QJsonValue &value : controls) {
                const QJsonObject control = value.toObject();
                const QString name = control.value("objectName").toString();
                names << name;
                const QRectF box(control.value("x").toDouble(), control.value("y").toDouble(),
                                 control.value("width").toDouble(),
                                 control.value("height").toDouble());
                QVERIFY2(box.width() >= 44 && box.height() >= 44,
                         qPrintable(
                             name
                             + QStringLiteral(" is %1 x %2 on ").arg(box.width()).arg(box.height())
                             + state.value("screenID").toString()));
                QVERIFY2(QRectF(QPointF(0, 0), QSizeF(window)).contains(box),
                         qPrintable(name + " leaves the window"));
            }
            QVERIFY2(names.contains("HomeBtn") && names.contains("toggleNarrator"),
                     qPrintable(names.join(' ')));
            // "Screen n of m" reads at a phone's size, beside the scene, not over it.
            const QJsonObject count = layout.value("count").toObject();
            QVERIFY2(count.value("fontSize").toDouble() >= 12,
                     qPrintable(QString::number(count.value("fontSize").toDouble())));
            const auto rectOf = [](const QJsonObject &rect) {
                return QRectF(rect.value("x").toDouble(), rect.value("y").toDouble(),
                              rect.value("width").toDouble(), rect.value("height").toDouble());
            };
            QVERIFY(QRectF(QPointF(0, 0), QSizeF(window)).contains(rectOf(count)));
            QVERIFY(!rectOf(count).intersects(rectOf(scene)));
        }
        // The quiz's answers (the question is drawn at random: any kind) are among them.
        const QJsonArray quiz = run.states[4].value("controls").toArray();
        const qsizetype answers
            = run.states[4].value("quiz").toObject().value("answers").toArray().size();
        QCOMPARE(std::count_if(quiz.begin(), quiz.end(),
                               [](const QJsonValue &value) {
                                   return value.toObject().value("objectName").toString()
                                       == u"button";
                               }),
                 answers);
    }

    // On the desktop, and on a tablet large enough, the controls keep their places in the scene.
    void largeWindowsKeepTheSceneLayout_data()
    {
        QTest::addColumn<QStringList>("device");
        QTest::newRow("desktop") << QStringList {"--size", "844x390"};
        QTest::newRow("tablet") << QStringList {"--device", "ios", "--size", "1280x800"};
    }
    void largeWindowsKeepTheSceneLayout()
    {
        QFETCH(QStringList, device);
        const RoomDrive run = drive("wait 4500\nstate\n", device);
        QCOMPARE(run.states.size(), 1);
        const QJsonObject layout = run.states[0].value("layout").toObject();
        QVERIFY(layout.value("dock").isNull());
        const QJsonArray controls = run.states[0].value("controls").toArray();
        const auto home = std::find_if(controls.begin(), controls.end(), [](const QJsonValue &v) {
            return v.toObject().value("objectName").toString() == u"HomeBtn";
        });
        QVERIFY(home != controls.end());
        const double scale = layout.value("sceneScale").toDouble();
        QVERIFY(qAbs(home->toObject().value("width").toDouble() - 40 * scale) < 0.2);
        QVERIFY(qAbs(layout.value("count").toObject().value("fontSize").toDouble() - 12 * scale)
                < 0.1);
    }
    // Where am I: "Screen n of m" beside the progress bar and the step of a stepping screen.
    // The sample course offers the previous button from its second screen on; from a step it
    // goes to the main screen before, as the left arrow key does.
    void whereAmIAndGoingBack()
    {
        const RoomDrive run = drive("wait 4500\nstate\nclick nextScreenButton\nwait 3000\nstate\n"
                                    "menu 2\nwait 6000\nstate\nclick next\nwait 3000\nstate\n"
                                    "click prevScreenButton\nwait 3000\nstate\n");
        QCOMPARE(run.states.size(), 5);
        const auto where = [&run](int n) {
            return std::tuple(run.states[n].value("screenID").toString(),
                              run.states[n].value("screenCount").toString(),
                              run.states[n].value("prevVisible").toBool());
        };
        QCOMPARE(where(0),
                 std::tuple(QStringLiteral("1"), QStringLiteral("Screen 1 of 21"), false));
        QCOMPARE(where(1), std::tuple(QStringLiteral("2"), QStringLiteral("Screen 2 of 21"), true));
        QCOMPARE(where(2),
                 std::tuple(QStringLiteral("3"),
                            QStringLiteral("Screen 3 of 21 \u00b7 Step 1 of 4"), true));
        QCOMPARE(where(3),
                 std::tuple(QStringLiteral("301"),
                            QStringLiteral("Screen 3 of 21 \u00b7 Step 2 of 4"), true));
        QCOMPARE(where(4), std::tuple(QStringLiteral("2"), QStringLiteral("Screen 2 of 21"), true));
    }
    // The sample's intro does not show its title on the first frames and then fade it in: it
    // comes in on its turn.
    void theIntroTitleWaitsForItsTurn()
    {
        QTemporaryDir folder;
        const QString first = folder.filePath(QStringLiteral("first.png"));
        const QString later = folder.filePath(QStringLiteral("later.png"));
        drive("wait 30\nscreenshot " + first + "\nwait 1500\nscreenshot " + later + "\n");
        const auto brightInTitle = [](const QString &file) {
            const QImage image(file);
            int bright = 0;
            for (int y = 320; y < 370; ++y) {
                for (int x = 300; x < 770; ++x)
                    bright += image.pixelColor(x, y).lightness() > 200 ? 1 : 0;
            }
            return image.isNull() ? -1 : bright;
        };
        QCOMPARE(brightInTitle(first), 0);
        QVERIFY(brightInTitle(later) > 1000);
    }
    // Keyboard and screen readers: Tab walks the controls of a screen in their order, each
    // named, and comes round to the first again (there are 11 on the welcome screen); Enter on
    // the focused next button moves on;
    // the last screen offers Finish, which asks the host to close the room.
    void theControlsAreWalkedByTabAndFinishLeaves()
    {
        QString script = QStringLiteral("wait 4500\nstate\n");
        for (int i = 0; i < 12; ++i)
            script += QStringLiteral("key tab\nstate\n");
        script += QStringLiteral("key enter\nwait 3000\nstate\nmenu 20\nwait 4000\n"
                                 "state\nclick finishButton\nstate\n");
        const RoomDrive run = drive(script);
        QCOMPARE(run.states.size(), 16);
        QStringList order;
        for (const QJsonValue &control : run.states[0].value("controls").toArray()) {
            const QString name = control.toObject().value("name").toString();
            QVERIFY2(!name.isEmpty(),
                     qPrintable(control.toObject().value("objectName").toString()));
            order << name;
        }
        QVERIFY2(order.size() >= 8 && order.first() == u"Next screen"
                     && order.contains("Leave the course"),
                 qPrintable(order.join(", ")));
        for (int i = 1; i <= 12; ++i) {
            const QJsonObject focus = run.states[i].value("focus").toObject();
            QCOMPARE(focus.value("name").toString(), order.at((i - 1) % order.size()));
        }
        QCOMPARE(run.states[13].value("screenID").toString(), QStringLiteral("2"));
        const QJsonArray last = run.states[14].value("controls").toArray();
        QVERIFY(std::any_of(last.begin(), last.end(), [](const QJsonValue &control) {
            return control.toObject().value("name").toString() == u"Finish the course";
        }));
        QVERIFY(!run.states[14].value("nextVisible").toBool());
        QVERIFY(
            run.states[15].value("log").toVariant().toStringList().contains("> Room > closeRoom"));
    }
    // On a phone a double tap zooms the scene in around the tapped point, so that its text can
    // be read (the text is drawn larger); the next screen shows the whole scene again; two
    // fingers pinch the zoom. The desktop has no zoom.
    void aDoubleTapZoomsTheSceneUntilTheNextScreen()
    {
        QTemporaryDir folder;
        const QString whole = folder.filePath(QStringLiteral("whole.png"));
        const QString zoomed = folder.filePath(QStringLiteral("zoomed.png"));
        const RoomDrive run = drive("wait 4500\nscreenshot " + whole
                                        + "\nclick screenNavigator/contentField\n"
                                          "click screenNavigator/contentField\nwait 100\nstate\n"
                                          "screenshot "
                                        + zoomed + "\nclick nextScreenButton\nwait 3000\nstate\n",
                                    {"--device", "android", "--size", "390x844"});
        QCOMPARE(run.states.size(), 2);
        const QJsonObject in = run.states[0].value("zoom").toObject();
        QCOMPARE(in.value("factor").toDouble(), 2.0);
        QVERIFY(in.value("shown").toBool());
        const QJsonObject out = run.states[1].value("zoom").toObject();
        QCOMPARE(run.states[1].value("screenID").toString(), QStringLiteral("2"));
        QCOMPARE(out.value("factor").toDouble(), 1.0);
        QVERIFY(!out.value("shown").toBool());
        // The body's letters: dark pixels on the scene's light card, more of them zoomed in.
        const auto darkInScene = [](const QString &file) {
            const QImage image(file);
            int dark = 0;
            for (int y = 40; y < 200; ++y) {
                for (int x = 0; x < 390; ++x)
                    dark += image.pixelColor(x, y).lightness() < 90 ? 1 : 0;
            }
            return dark;
        };
        QVERIFY2(
            darkInScene(zoomed) > 2 * darkInScene(whole),
            qPrintable(QStringLiteral("%1 %2").arg(darkInScene(zoomed)).arg(darkInScene(whole))));

        // Two fingers pinch it between 1 and 4 times.
        const RoomDrive pinched = drive("wait 4500\npinch screenNavigator/contentField 2.5\nstate\n"
                                        "pinch screenNavigator/contentField 3\nstate\n"
                                        "pinch screenNavigator/contentField 0.1\nstate\n",
                                        {"--device", "android", "--size", "844x390"});
        QCOMPARE(pinched.states.size(), 3);
        const auto factor = [&pinched](int n) {
            return pinched.states[n].value("zoom").toObject().value("factor").toDouble();
        };
        QCOMPARE(factor(0), 2.5);
        QCOMPARE(factor(1), 4.0);
        QCOMPARE(factor(2), 1.0);

        const RoomDrive desktop = drive("wait 4500\nstate\n");
        QVERIFY(desktop.states.value(0).value("zoom").isNull());
    }
    // The menu marks the screens seen and ticks those gone through to their last step (the
    // hazards screen, left at its first step, is only seen; the quiz is not ticked for being
    // opened); the grid dims the room behind it, and a press there closes it.
    void theMenuMarksWhereTheLearnerHasBeen()
    {
        const RoomDrive run = drive("wait 4500\nclick nextScreenButton\nwait 3000\nmenu 2\n"
                                    "wait 5000\nmenu 19\nwait 3000\nclick fastMenuBtn\nwait 1000\n"
                                    "state\nclick quickMenuShade\nwait 1000\nstate\n");
        QCOMPARE(run.states.size(), 2);
        const QJsonObject menu = run.states[0].value("menu").toObject();
        QCOMPARE(menu.value("visited").toArray(), (QJsonArray {0, 1, 2, 19}));
        QCOMPARE(menu.value("done").toArray(), (QJsonArray {0, 1}));
        QVERIFY(menu.value("gridOpen").toBool());
        QVERIFY(!run.states[1].value("menu").toObject().value("gridOpen").toBool());
    }
};

QTEST_GUILESS_MAIN(TestLearner)
#include "tst_learner.moc"
