#include "fixture.h"

#include "BuildSettings.h"
#include "media/Alert.h"
#include "media/Alerts.h"
#include "platform/Clock.h"
#include "platform/MovieClip.h"
#include "platform/ShapeView.h"
#include "platform/Stage.h"
#include "platform/TextField.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <type_traits>

using media::Alert;
using media::Alerts;
using platform::Clock;

static_assert(!std::is_default_constructible_v<Alerts>, "Alerts is a static utility class");

namespace {

// Whether some text in the field's document is bold.
bool hasBoldText(platform::TextField *field, const QString &text)
{
    for (QTextBlock block = field->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.text().contains(text) && fragment.charFormat().fontWeight() >= QFont::Bold)
                return true;
        }
    }
    return false;
}

int countOnStage(const platform::Stage *stage, const QString &name)
{
    int count = 0;
    const auto children = stage->childItems();
    for (const QQuickItem *child : children)
        count += child->objectName() == name
            || (name == "Alert" && qobject_cast<const Alert *>(child));
    return count;
}

QPoint windowPoint(const QQuickItem *item, const QPointF &local)
{
    return item->mapToScene(local).toPoint();
}

} // namespace

class TestAlert : public QObject
{
    Q_OBJECT

    std::unique_ptr<StageFixture> _fixture;

    void advance(qint64 ms) { Clock::instance().advance(ms); }

private Q_SLOTS:
    void init() { _fixture = std::make_unique<StageFixture>(); }

    void cleanup()
    {
        if (Alert::instance())
            Alert::instance()->close();
        Alert::onClose = nullptr;
        Alert::autoClose = false;
        Alert::draggable = true;
        Alert::mouseBased = false;
        Alert::openDuration = 5000;
        // The dialog belongs to the stage and goes with it.
        _fixture.reset();
        QVERIFY(!Alert::instance());
    }

    void showTwiceLeavesOneDialogWithTheSecondTexts()
    {
        Alert *first = Alert::show(QStringLiteral("First"), QStringLiteral("one"));
        QVERIFY(first);
        Alert *second = Alert::show(QStringLiteral("Second"), QStringLiteral("two"));
        QCOMPARE(second, first);
        QCOMPARE(Alert::instance(), first);
        QVERIFY(Alert::isShowing());
        QCOMPARE(countOnStage(_fixture->stage(), "Alert"), 1);
        QCOMPARE(countOnStage(_fixture->stage(), "overlay"), 1);
        QCOMPARE(second->titlePlainText(), QStringLiteral("Second"));
        QCOMPARE(second->bodyPlainText(), QStringLiteral("two"));
    }

    void titlesAndTexts_data()
    {
        QTest::addColumn<QVariant>("title");
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QString>("bodyContains");

        QTest::newRow("assessment warning")
            << QVariant(4) << QVariant(4) << "Assessment Warning"
            << "You must return at a later time to carry out the assessment.";
        QTest::newRow("new screen number")
            << QVariant(5) << QVariant(5) << "Enter New Screen Number"
            << "You must enter the new position in which this screen "
               "will appear in your new course. 1 for first, 2 for second etc.";
        QTest::newRow("video missing names the mailbox")
            << QVariant(0) << QVariant(0) << "Video File Missing"
            << QString(build::SUPPORT_MAILBOX);
        QTest::newRow("video missing names the setting")
            << QVariant(0) << QVariant(0) << "Video File Missing"
            << "video_file_visible";
        QTest::newRow("seek point") << QVariant(1) << QVariant(1) << "Seek Point In Video Not Found"
                                    << "narrator_stop";
        QTest::newRow("quick message names the website")
            << QVariant(3) << QVariant(3) << "A Quick Message About the Video"
            << QString(build::WEBSITE);
        QTest::newRow("a double selects too")
            << QVariant(4.0) << QVariant(5) << "Assessment Warning"
            << "1 for first";
        QTest::newRow("own texts") << QVariant("Saved") << QVariant("All is well.") << "Saved"
                                   << "All is well.";
        QTest::newRow("a numeric text is a text") << QVariant("4") << QVariant("5") << "4"
                                                  << "5";
        QTest::newRow("unassigned number shows itself") << QVariant(2) << QVariant(9) << "2"
                                                        << "9";
    }

    void titlesAndTexts()
    {
        QFETCH(QVariant, title);
        QFETCH(QVariant, text);
        QFETCH(QString, shownTitle);
        QFETCH(QString, bodyContains);
        Alert *alert = Alert::show(title, text);
        QVERIFY(alert);
        QCOMPARE(alert->titlePlainText(), shownTitle);
        QCOMPARE(alert->titleField()->htmlText(), "<b>" + shownTitle + "</b>");
        QVERIFY(hasBoldText(alert->titleField(), shownTitle));
        QVERIFY2(alert->bodyPlainText().contains(bodyContains), qPrintable(alert->bodyPlainText()));
    }

    void unassignedNumberIsLogged()
    {
        Alert::show(2, QStringLiteral("x"));
        QVERIFY(StageFixture::log().join('\n').contains("> Alert > show > no built-in title 2"));
    }

    void bodyIsRenderedAsHtml()
    {
        Alert *alert = Alert::show(QStringLiteral("Note"),
                                   QStringLiteral("<p>Press <b>Next</b> to go on.</p>"));
        QCOMPARE(alert->bodyPlainText(), QStringLiteral("Press Next to go on."));
        QVERIFY(hasBoldText(alert->textField(), "Next"));
        QVERIFY(!hasBoldText(alert->textField(), "Press"));
    }

    void showPutsOverlayAndDialogOnTopAndFadesThemIn()
    {
        auto *content = new QQuickItem(_fixture->stage());
        content->setObjectName("roomContent");
        Alert *alert = Alert::show(QStringLiteral("T"), QStringLiteral("x"));
        auto children = _fixture->stage()->childItems();
        QCOMPARE(children.last(), alert);
        QCOMPARE(children.at(children.size() - 2), alert->overlay());
        QCOMPARE(alert->opacity(), 0.0);
        QCOMPARE(alert->overlay()->opacity(), 0.0);
        advance(250);
        QVERIFY(qAbs(alert->opacity() - 0.5) < 0.05);
        QVERIFY(qAbs(alert->overlay()->opacity() - 0.5) < 0.05);
        advance(250);
        QCOMPARE(alert->opacity(), 1.0);
        QCOMPARE(alert->overlay()->opacity(), 1.0);

        // Content added later lies above; the next show brings the dialog back on top.
        auto *later = new QQuickItem(_fixture->stage());
        later->setObjectName("laterContent");
        QCOMPARE(_fixture->stage()->childItems().last(), later);
        Alert::show(QStringLiteral("T2"), QStringLiteral("y"));
        children = _fixture->stage()->childItems();
        QCOMPARE(children.last(), alert);
        QCOMPARE(children.at(children.size() - 2), alert->overlay());
        QCOMPARE(alert->opacity(), 0.0);
    }

    void firstDisplayCentresOnTheScene()
    {
        Alert *alert = Alert::show(QStringLiteral("T"), QStringLiteral("x"));
        QVERIFY(alert->width() > 0 && alert->height() > 0);
        QCOMPARE(alert->x(), qreal(535 - alert->width() / 2));
        QCOMPARE(alert->y(), qreal(325 - alert->height() / 2));

        alert->centerOn(100, 80);
        QCOMPARE(alert->position(), QPointF(100 - alert->width() / 2, 80 - alert->height() / 2));
    }

    void sceneSizeSetsTheCentre()
    {
        Alert::setSceneSize(QSizeF(800, 600));
        Alert *alert = Alert::show(QStringLiteral("T"), QStringLiteral("x"));
        Alert::setSceneSize(QSizeF(1070, 650));
        QCOMPARE(alert->x(), qreal(400 - alert->width() / 2));
        QCOMPARE(alert->y(), qreal(300 - alert->height() / 2));
    }

    void onCloseRunsOnceAtTheNextClose()
    {
        int calls = 0;
        Alert::onClose = [&] {
            ++calls;
        };
        Alert *alert = Alert::show(QStringLiteral("T"), QStringLiteral("x"));
        QCOMPARE(calls, 0);
        alert->close();
        QCOMPARE(calls, 1);
        QVERIFY(!Alert::onClose);
        QVERIFY(!Alert::isShowing());
        QVERIFY(!alert->overlay()->parentItem());

        Alert::show(QStringLiteral("T"), QStringLiteral("again"));
        QCOMPARE(Alert::instance(), alert); // reused, not made again
        alert->close();
        QCOMPARE(calls, 1);

        // A callback may arm the next close itself.
        Alert::onClose = [&] {
            ++calls;
            Alert::onClose = [&] {
                calls += 10;
            };
        };
        Alert::show(QStringLiteral("T"), QStringLiteral("x"));
        alert->close();
        QCOMPARE(calls, 2);
        Alert::show(QStringLiteral("T"), QStringLiteral("x"));
        alert->close();
        QCOMPARE(calls, 12);
    }

    void closeButtonFadesOutThenCloses()
    {
        int calls = 0;
        Alert::onClose = [&] {
            ++calls;
        };
        Alert *alert = Alert::show(QStringLiteral("T"), QStringLiteral("x"));
        advance(500);
        platform::MovieClip *button = alert->closeButton();
        QVERIFY(button && button->isVisible());
        QVERIFY(button->handCursor());
        const QPoint centre
            = windowPoint(button, QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(_fixture->window(), Qt::LeftButton, {}, centre);
        QVERIFY(alert->isClosing());
        advance(250);
        QVERIFY(Alert::isShowing());
        QVERIFY(alert->opacity() < 0.6 && alert->overlay()->opacity() < 0.6);
        advance(250);
        QVERIFY(!Alert::isShowing());
        QCOMPARE(calls, 1);
    }

    void showDuringFadeOutKeepsTheDialog()
    {
        Alert *alert = Alert::show(QStringLiteral("T"), QStringLiteral("x"));
        advance(500);
        alert->closeClickHandler();
        advance(300);
        Alert::show(QStringLiteral("Back"), QStringLiteral("y"));
        advance(1000);
        QVERIFY(Alert::isShowing());
        QCOMPARE(alert->opacity(), 1.0);
        QCOMPARE(alert->titlePlainText(), QStringLiteral("Back"));
    }

    void closeButtonRestsOnItsLabelledFrames()
    {
        Alert *alert = Alert::show(QStringLiteral("T"), QStringLiteral("x"));
        platform::MovieClip *button = alert->closeButton();
        const auto labels = button->frameLabels();
        QVERIFY(labels.size() >= 2);
        QVERIFY(!button->isPlaying());
        const QPoint inside
            = windowPoint(button, QPointF(button->width() / 2, button->height() / 2));
        const QPoint outside = windowPoint(alert, QPointF(-40, -40));

        QTest::mouseMove(_fixture->window(), outside);
        QTest::mouseMove(_fixture->window(), inside);
        Clock::instance().advanceFrames(5);
        QCOMPARE(button->currentFrame(), labels.at(0).frame);
        QVERIFY(!button->isPlaying());

        QTest::mouseMove(_fixture->window(), outside);
        Clock::instance().advanceFrames(5);
        QCOMPARE(button->currentFrame(), labels.at(1).frame);
        QVERIFY(!button->isPlaying());
    }

    void titleIgnoresThePointerAndDragAreaDrags()
    {
        Alert *alert = Alert::show(QStringLiteral("Drag me"), QStringLiteral("x"));
        advance(500);
        QVERIFY(alert->titleField()->ignoresPointer());
        QVERIFY(qobject_cast<platform::View *>(alert->dragArea())->handCursor());
        const QPointF start = alert->position();
        // Pressing on the title reaches the drag area beneath it.
        const QPoint press = windowPoint(alert->titleField(), QPointF(10, 8));
        QTest::mousePress(_fixture->window(), Qt::LeftButton, {}, press);
        QVERIFY(alert->isDragging());
        QTest::mouseMove(_fixture->window(), press + QPoint(60, 30));
        QTest::mouseMove(_fixture->window(), press + QPoint(120, 50));
        QCOMPARE(alert->position(), start + QPointF(120, 50));
        QTest::mouseRelease(_fixture->window(), Qt::LeftButton, {}, press + QPoint(120, 50));
        QVERIFY(!alert->isDragging());
        QTest::mouseMove(_fixture->window(), press + QPoint(200, 90));
        QCOMPARE(alert->position(), start + QPointF(120, 50));

        // A later showing keeps the place the learner left the dialog at.
        alert->close();
        Alert::show(QStringLiteral("Again"), QStringLiteral("y"));
        QCOMPARE(alert->position(), start + QPointF(120, 50));
    }

    void notDraggableDoesNotMove()
    {
        Alert::draggable = false;
        Alert *alert = Alert::show(QStringLiteral("Still"), QStringLiteral("x"));
        QVERIFY(!qobject_cast<platform::View *>(alert->dragArea())->handCursor());
        const QPointF start = alert->position();
        const QPoint press = windowPoint(alert->dragArea(), QPointF(12, 12));
        QTest::mousePress(_fixture->window(), Qt::LeftButton, {}, press);
        QTest::mouseMove(_fixture->window(), press + QPoint(50, 50));
        QTest::mouseRelease(_fixture->window(), Qt::LeftButton, {}, press + QPoint(50, 50));
        QCOMPARE(alert->position(), start);
    }

    void overlayCoversTheWindow_data()
    {
        QTest::addColumn<QSize>("windowSize");
        QTest::addColumn<QSize>("resizedTo");
        QTest::addColumn<int>("sceneX");
        QTest::addColumn<int>("sceneY");
        QTest::newRow("scene size, then wider") << QSize(1070, 650) << QSize(1600, 650) << 0 << 0;
        // 1600 x 900 shows the scene at 900 / 650; the window is 1155.4 scene units wide.
        QTest::newRow("larger, then smaller") << QSize(1600, 900) << QSize(800, 500) << 42 << 0;
        QTest::newRow("tall, then square") << QSize(800, 1000) << QSize(1200, 1200) << 0 << 0;
    }

    void overlayCoversTheWindow()
    {
        QFETCH(QSize, windowSize);
        QFETCH(QSize, resizedTo);
        QFETCH(int, sceneX);
        QFETCH(int, sceneY);
        _fixture->resizeWindow(windowSize);
        Alert *alert = Alert::show(QStringLiteral("T"), QStringLiteral("x"));
        auto covers = [&](const QSize &size) {
            const QRectF onWindow = alert->overlay()->mapRectToScene(
                QRectF(0, 0, alert->overlay()->width(), alert->overlay()->height()));
            return onWindow.contains(QRectF(QPointF(0, 0), QSizeF(size)));
        };
        QVERIFY(covers(windowSize));
        QCOMPARE(alert->sceneX(), sceneX);
        QCOMPARE(alert->sceneY(), sceneY);
        QCOMPARE(alert->sceneOriginX(), -sceneX);

        // Resized while the first display fades in.
        advance(100);
        _fixture->resizeWindow(resizedTo);
        QVERIFY(covers(resizedTo));

        // And in a later showing, after the dialog left the stage and came back.
        alert->close();
        Alert::show(QStringLiteral("T"), QStringLiteral("again"));
        _fixture->resizeWindow(windowSize);
        QVERIFY(covers(windowSize));
    }

    void overlayTakesThePointerFromTheRoom()
    {
        auto *room = new platform::RectangleShape(_fixture->stage());
        room->setSize(QSizeF(1070, 650));
        room->setFillColor(Qt::white);
        int clicks = 0;
        room->addEventListener("click", [&](platform::Event &) { ++clicks; });
        const QPoint beside(60, 60);
        QTest::mouseClick(_fixture->window(), Qt::LeftButton, {}, beside);
        QCOMPARE(clicks, 1);
        Alert::show(QStringLiteral("T"), QStringLiteral("x"));
        QTest::mouseClick(_fixture->window(), Qt::LeftButton, {}, beside);
        QCOMPARE(clicks, 1);
    }

    void autoCloseHidesTheButtonAndClosesAfterOpenDuration()
    {
        Alert::autoClose = true;
        int calls = 0;
        Alert::onClose = [&] {
            ++calls;
        };
        Alert *alert = Alert::show(QStringLiteral("Saved"), QStringLiteral("x"));
        QVERIFY(!alert->closeButton()->isVisible());
        advance(4999);
        QVERIFY(Alert::isShowing());
        QVERIFY(!alert->isClosing());
        QCOMPARE(alert->opacity(), 1.0);
        advance(1);
        QVERIFY(alert->isClosing());
        advance(499);
        QVERIFY(Alert::isShowing());
        advance(1);
        QVERIFY(!Alert::isShowing());
        QCOMPARE(calls, 1);
    }

    void autoCloseWorksWithoutACloseButton()
    {
        Alert *alert = Alert::show(QStringLiteral("One"), QStringLiteral("x"));
        alert->close();
        delete alert->closeButton(); // a layout that has none
        QVERIFY(!alert->closeButton());
        Alert::autoClose = true;
        Alert::show(QStringLiteral("Saved"), QStringLiteral("y"));
        advance(Alert::openDuration + 500);
        QVERIFY(!Alert::isShowing());
    }

    void autoCloseCountsFromTheLatestShow()
    {
        Alert::autoClose = true;
        Alert::openDuration = 2000;
        Alert *alert = Alert::show(QStringLiteral("One"), QStringLiteral("x"));
        advance(1500);
        Alert::show(QStringLiteral("Two"), QStringLiteral("y"));
        advance(1999);
        QVERIFY(!alert->isClosing());
        advance(1);
        QVERIFY(alert->isClosing());
        advance(500);
        QVERIFY(!Alert::isShowing());

        // Without autoClose the button is back and nothing closes by itself.
        Alert::autoClose = false;
        Alert::show(QStringLiteral("Three"), QStringLiteral("z"));
        QVERIFY(alert->closeButton()->isVisible());
        advance(10000);
        QVERIFY(Alert::isShowing());
    }

    void standardMessages()
    {
        Alert *alert
            = Alerts::XMLLoadError(QStringLiteral("Error #1090: <course> & co. malformed"));
        QCOMPARE(alert->titlePlainText(), QStringLiteral("Error loading configuration file."));
        QCOMPARE(alert->bodyPlainText(), QStringLiteral("Error #1090: <course> & co. malformed"));

        alert = Alerts::SCORMLoadError();
        QCOMPARE(alert->titlePlainText(), QStringLiteral("Failed connecting web server"));
        QCOMPARE(
            alert->bodyPlainText(),
            QStringLiteral("The course was opened with the latest data recorded on the app. It "
                           "will sync the data when the course is completed using this app."));
        QCOMPARE(countOnStage(_fixture->stage(), "Alert"), 1);
    }

    void aGivenStageIsUsed()
    {
        // The stage made last is the current one; the dialog goes where it is told.
        StageFixture other;
        QCOMPARE(platform::Stage::current(), other.stage());
        Alert::setStage(_fixture->stage());
        Alert *alert = Alert::show(QStringLiteral("T"), QStringLiteral("x"));
        Alert::setStage(nullptr);
        QCOMPARE(platform::Stage::of(alert), _fixture->stage());
    }
};

int runAlertTests(int argc, char **argv)
{
    TestAlert test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_alert.moc"
