#include "TemplateFixture.h"

#include "media/SecureLoader.h"
#include "platform/Clock.h"
#include "platform/ContentLoader.h"
#include "platform/MouseEvent.h"
#include "platform/MovieButton.h"
#include "platform/MovieClip.h"
#include "platform/RuntimeFacts.h"
#include "platform/TextField.h"
#include "room/ContentWrapper.h"
#include "room/Room.h"
#include "room/ScreenNavigator.h"
#include "templates/StepMovie.h"
#include "templates/TrackedButton.h"
#include "templates/registerTemplates.h"
#include "tracking/SCORM.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QTest>

#include <ctime>

using platform::MovieClip;
using room::ScreenNavigator;
using templates::StepMovie;

// The interactive step movies: MultiButton (9), MultiButton2 (10), MultiButton3 (11) and
// MultiContent (12), on held-out movies of tests/fixtures. The local zone is fixed (main).
class TestStepMovies : public QObject
{
    Q_OBJECT

    std::unique_ptr<RoomHarness> _h;
    RecordingBackend *_backend = nullptr;

    ScreenNavigator *nav() const { return _h->navigator(); }
    StepMovie *screen() const { return qobject_cast<StepMovie *>(nav()->currentScreen()); }
    MovieClip *movie() const { return screen() ? screen()->contentMovie() : nullptr; }
    platform::View *button(const QString &name) const { return part(movie(), name); }
    QString shownTitle() const
    {
        return nav()->titleField()->isVisible() ? nav()->titleField()->text() : QString();
    }
    bool forwardShown() const { return nav()->nextScreenButton()->isVisible(); }
    // Ticks until the title of that screen is in sight.
    bool revealed(const QString &title) const
    {
        return ticksUntil(*_h, [&] { return shownTitle() == title; }) >= 0;
    }

    // Main screen 1 of the template naming the movie, sub-screens 101, 102, ... and, unless
    // told otherwise, main screen 2 after them.
    void writeCourse(int templateNumber, const QString &main, int subs, bool screenAfter = true)
    {
        QString screens = screenXml("1", "<Title>Main</Title>" + main, templateNumber);
        QStringList menu {"1"};
        for (int i = 1; i <= subs; ++i)
            screens += screenXml(QStringLiteral("10%1").arg(i),
                                 QStringLiteral("<Title>Step %1</Title>").arg(i));
        if (screenAfter) {
            screens += screenXml("2", "<Title>Two</Title>");
            menu << "2";
        }
        _h->writeCourse(screens, menu);
    }
    void start()
    {
        QVERIFY(_h->start());
        auto backend = std::make_unique<RecordingBackend>();
        _backend = backend.get();
        tracking::SCORM::initializeWith(std::move(backend));
        _h->advance(ScreenNavigator::DELAY_MS + 10);
        QVERIFY(screen());
    }
    // MultiButton on the steps movie, led to its stepB rest (the first sub-screen).
    void startAtStepB(bool screenAfter = true)
    {
        writeCourse(9, "<Flash>movies/steps_buttons.swf</Flash>", 3, screenAfter);
        start();
        QVERIFY(revealed("Main"));
        click(button("stepB"));
        QVERIFY(revealed("Step 1"));
        QCOMPARE(movie()->currentFrame(), 25);
    }

private Q_SLOTS:
    void initTestCase() { templates::registerTemplates(); }
    void init()
    {
        _h = std::make_unique<RoomHarness>();
        copyFixture(*_h, QStringLiteral("ok-step-movies"), QStringLiteral("movies"));
        copyFixture(*_h, QStringLiteral("broken-step-movies"), QStringLiteral("broken"));
    }
    void cleanup() { _h.reset(); }

    void buttonRolesByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<StepMovie::Role>("role");
        QTest::newRow("unnamed") << "" << StepMovie::Role::PlayOn;
        QTest::newRow("instance before _") << "instance_4" << StepMovie::Role::PlayOn;
        QTest::newRow("instance inside") << "my_instance7" << StepMovie::Role::PlayOn;
        QTest::newRow("tracked") << "step2_Q7_text" << StepMovie::Role::Tracked;
        QTest::newRow("keyword") << "stepNext" << StepMovie::Role::Step;
        QTest::newRow("label") << "stepB" << StepMovie::Role::Step;
    }
    void buttonRolesByName()
    {
        QFETCH(QString, name);
        QFETCH(StepMovie::Role, role);
        QCOMPARE(StepMovie::identifyButton(name), role);
    }

    void trackedButtonNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("type");
        QTest::newRow("all six") << "step3_Q8_t_x_correct_10"
                                 << QStringList {"step3", "Q8", "t", "x", "correct", "10"}
                                 << "true-false";
        QTest::newRow("missing ones")
            << "step1_Q2_text"
            << QStringList {"step1", "Q2", "text", "undefined", "undefined", "undefined"}
            << "fill-in";
        QTest::newRow("more than six")
            << "a_b_c_d_e_f_g" << QStringList {"a", "b", "c", "d", "e", "f"} << "true-false";
        QTest::newRow("empty parts stay")
            << "a__text_" << QStringList {"a", "", "text", "", "undefined", "undefined"}
            << "fill-in";
    }
    void trackedButtonNames()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, parts);
        QFETCH(QString, type);
        const templates::TrackedButton tracked(name);
        QStringList read;
        for (int i = 0; i < 7; ++i)
            read << tracked.part(i);
        QCOMPARE(read.mid(0, 6), parts);
        QCOMPARE(read.at(6), QStringLiteral("undefined"));
        QCOMPARE(tracked.interactionType(), type);
    }

    void restIsSeenOnTheThirdTickAtFrame1AndOnTheSecondLater_data()
    {
        QTest::addColumn<int>("templateNumber");
        QTest::addColumn<QString>("movieFile");
        QTest::addColumn<int>("restFrame");
        QTest::addColumn<int>("ticksAtRest");
        QTest::newRow("9, frame 1") << 9 << "rest_first" << 1 << 3;
        QTest::newRow("9, frame 3") << 9 << "rest_later" << 3 << 2;
        QTest::newRow("10, frame 1") << 10 << "rest_first" << 1 << 3;
        QTest::newRow("11, frame 3") << 11 << "rest_later" << 3 << 2;
    }
    void restIsSeenOnTheThirdTickAtFrame1AndOnTheSecondLater()
    {
        QFETCH(int, templateNumber);
        QFETCH(QString, movieFile);
        QFETCH(int, restFrame);
        QFETCH(int, ticksAtRest);
        writeCourse(templateNumber, "<Flash>movies/" + movieFile + ".swf</Flash>", 0);
        QVERIFY(_h->start());
        // Counted from the movie's first tick under the template's watch.
        int atRest = 0;
        int revealedAt = -1;
        connect(nav(), &ScreenNavigator::laidOut, this, [&] {
            MovieClip *clip = movie();
            if (!clip || revealedAt >= 0 || clip->property("counted").toBool())
                return;
            clip->setProperty("counted", true);
            connect(clip, &MovieClip::enterFrame, this, [&, clip] {
                if (clip->currentFrame() == restFrame)
                    ++atRest;
                if (revealedAt < 0 && nav()->titleField()->isVisible())
                    revealedAt = atRest;
            });
        });
        _h->advance(ScreenNavigator::DELAY_MS + 10);
        QVERIFY(revealed("Main"));
        QCOMPARE(movie()->currentFrame(), restFrame);
        QCOMPARE(revealedAt, ticksAtRest);
    }

    void multiButtonSelectsTheScreenOfEachStepLabel()
    {
        writeCourse(9, "<Flash>movies/steps_buttons.swf</Flash>", 3);
        start();
        QCOMPARE(screen()->contentMovieFrameLabels(),
                 QStringList({"stepA", "stepB", "step2", "step3"}));
        // The movie drives the screen: intro selects none, stepA the main screen.
        QVERIFY(revealed("Main"));
        QCOMPARE(movie()->currentFrame(), 15);
        QCOMPARE(nav()->screenIndex(), 0);
        QCOMPARE(screen()->describe().value("step").toInt(), 0);
        QVERIFY(!forwardShown());

        // intro is no kept label: its button does nothing.
        click(button("intro"));
        tick(*_h, 3);
        QCOMPARE(movie()->currentFrame(), 15);
        QCOMPARE(shownTitle(), QStringLiteral("Main"));

        // stepB is: the movie jumps there, plays on to its rest and the first sub-screen shows.
        click(button("stepB"));
        QVERIFY(shownTitle().isEmpty());
        QVERIFY(revealed("Step 1"));
        QCOMPARE(nav()->screenIndex(), 1);
        QCOMPARE(nav()->mainScreenIndex(), 0);
        const QVariantMap state = screen()->describe();
        QCOMPARE(state.value("name").toString(), QStringLiteral("MultiButton"));
        QCOMPARE(state.value("step").toInt(), 1);
        QCOMPARE(state.value("frame").toInt(), 25);
        QVERIFY(state.value("buttons").toStringList().contains("step3_Q8_t_x_correct_10"));
        QVERIFY(!forwardShown());
    }

    void trackedButtonsReportWhatTheLearnerAnswered_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("restFrame");
        QTest::newRow("two blanks: nothing sent, still jumps")
            << "  "
            << "step2_Q7_text_answerBox_neutral_5"
            << "" << 35;
        QTest::newRow("an answer, stamped")
            << "yes please"
            << "step2_Q7_text_answerBox_neutral_5"
            << ";09:05:00.0;Q7;null;fill-in;text;[09:05 03/02/2024]yes please;neutral;5;00:01:05.0"
            << 35;
        QTest::newRow("a ';' of the learner's stays inside the answer")
            << "yes; please"
            << "step2_Q7_text_answerBox_neutral_5"
            << ";09:05:00.0;Q7;null;fill-in;text;[09:05 03/02/2024]yes, please;neutral;5;00:01:05.0"
            << 35;
        QTest::newRow("no such field: the value itself")
            << ""
            << "step3_Q8_t_x_correct_10"
            << ";09:05:00.0;Q8;null;true-false;t;x;correct;10;00:01:05.0" << 45;
        QTest::newRow("no step label: reports, then nothing more")
            << ""
            << "intro_Q9_t_v_wrong_1"
            << ";09:05:00.0;Q9;null;true-false;t;v;wrong;1;00:01:05.0" << 25;
    }
    void trackedButtonsReportWhatTheLearnerAnswered()
    {
        QFETCH(QString, answer);
        QFETCH(QString, buttonName);
        QFETCH(QString, record);
        QFETCH(int, restFrame);
        // 9:05 on 3 February 2024 in the local zone, 65 s after tracking began.
        const QDateTime at(QDate(2024, 2, 3), QTime(9, 5), Qt::LocalTime);
        startAtStepB();
        platform::Clock::instance().setCurrentDateTime(at.addSecs(-65));
        tracking::SCORM::initializeWith(std::make_unique<RecordingBackend>());
        auto *backend = static_cast<RecordingBackend *>(tracking::SCORM::getInterface());
        auto *field = qobject_cast<platform::TextField *>(button("answerBox"));
        QVERIFY(field);
        field->setText(answer);
        platform::Clock::instance().setCurrentDateTime(at);
        _h->takeLog();
        click(button(buttonName));
        QCOMPARE(backend->interactions, record.isEmpty() ? QStringList() : QStringList {record});
        if (record.isEmpty())
            QVERIFY(!_h->takeLog().filter("nothing is sent").isEmpty());
        tick(*_h, 25);
        QCOMPARE(movie()->currentFrame(), restFrame);
    }

    void stepNextOnTheLastScreenFallsThroughToTheNavigator_data()
    {
        QTest::addColumn<bool>("screenAfter");
        QTest::addColumn<QString>("mainAfter");
        QTest::newRow("last screen of the list: nothing further") << false << "1";
        QTest::newRow("a screen after it: the next main screen") << true << "2";
    }
    void stepNextOnTheLastScreenFallsThroughToTheNavigator()
    {
        QFETCH(bool, screenAfter);
        QFETCH(QString, mainAfter);
        startAtStepB(screenAfter);
        click(button("step3_Q8_t_x_correct_10"));
        QVERIFY(revealed("Step 3"));
        QCOMPARE(nav()->screenIndex(), 3);
        click(button("stepNext"));
        _h->settle();
        QCOMPARE(nav()->mainScreenID(), mainAfter);
        if (!screenAfter)
            QCOMPARE(nav()->screenIndex(), 3);
    }

    void stepKeywordsSubmitAndGoBack()
    {
        startAtStepB();
        click(button("step2_Q7_text_answerBox_neutral_5")); // blank: only the jump
        QVERIFY(revealed("Step 2"));
        click(button("stepSubmit"));
        QCOMPARE(_backend->submits, 1);
        QCOMPARE(nav()->screenIndex(), 2);
        // The first main screen has no menu item before it: nothing happens.
        click(button("stepprevious"));
        QCOMPARE(nav()->mainScreenID(), QStringLiteral("1"));
        click(button("stepnext"));
        QCOMPARE(nav()->mainScreenID(), QStringLiteral("2"));
    }

    void stepSubmitOnlyWhereTheTemplateKnowsIt_data()
    {
        QTest::addColumn<int>("templateNumber");
        QTest::addColumn<int>("submits");
        QTest::newRow("9") << 9 << 1;
        QTest::newRow("10: no keyword, no such label") << 10 << 0;
        QTest::newRow("12") << 12 << 1;
    }
    void stepSubmitOnlyWhereTheTemplateKnowsIt()
    {
        QFETCH(int, templateNumber);
        QFETCH(int, submits);
        writeCourse(templateNumber, "<Flash>movies/boxes.swf</Flash>", 1);
        start();
        tick(*_h, 5);
        click(button("stepsubmit"));
        tick(*_h, 3);
        QCOMPARE(_backend->submits, submits);
        QCOMPARE(nav()->mainScreenID(), QStringLiteral("1"));
    }

    void playOnButtons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("instance_4") << "instance_4";
        QTest::newRow("unnamed") << "";
    }
    void playOnButtons()
    {
        QFETCH(QString, name);
        writeCourse(9, "<Flash>movies/steps_buttons.swf</Flash>", 3);
        start();
        QVERIFY(revealed("Main"));
        platform::View *found = nullptr;
        for (platform::MovieButton *candidate : movie()->buttons()) {
            if (candidate->objectName() == name)
                found = candidate;
        }
        QVERIFY(found);
        click(found);
        QVERIFY(movie()->isPlaying());
        QVERIFY(!nav()->titleField()->isVisible());
        QVERIFY(revealed("Step 1")); // it played on into stepB
    }

    void theForwardButtonWaitsForEveryButton_data()
    {
        QTest::addColumn<int>("templateNumber");
        QTest::newRow("10, clicked") << 10;
        QTest::newRow("11, pointed at") << 11;
    }
    void theForwardButtonWaitsForEveryButton()
    {
        QFETCH(int, templateNumber);
        writeCourse(templateNumber, "<Flash>movies/visits.swf</Flash>", 2);
        start();
        QVERIFY(revealed("Main"));
        const auto activate = [&](const char *name) {
            if (templateNumber == 11)
                rollOver(button(QLatin1String(name)));
            else
                click(button(QLatin1String(name)));
            _h->settle();
        };
        if (templateNumber == 11) {
            click(button("three")); // clicks mean nothing here
            QCOMPARE(movie()->currentFrame(), 1);
        }
        activate("one");
        activate("one");
        activate("two");
        // The jump reveals its frame and selects the label's screen.
        QCOMPARE(movie()->currentFrame(), 10);
        QCOMPARE(nav()->screenIndex(), 1);
        QVERIFY(revealed("Step 1"));
        activate("one");
        QVERIFY(!forwardShown());
        activate("three");
        QVERIFY(forwardShown());
        QCOMPARE(screen()->describe().value("visited").toStringList(),
                 QStringList({"one", "two", "three"}));
        QCOMPARE(nav()->screenIndex(), 2);
    }

    void aMovieAsksForItsButtonsOnTheNextFrame()
    {
        writeCourse(10, "<Flash>movies/late_button.swf</Flash>", 0);
        start();
        QVERIFY(ticksUntil(*_h, [&] { return movie()->currentFrame() == 6; }) >= 0);
        QCOMPARE(screen()->describe().value("buttons").toStringList(), QStringList({"one"}));
        tick(*_h);
        QCOMPARE(screen()->describe().value("buttons").toStringList(), QStringList({"one", "two"}));
    }

    void multiContentFillsTheMovieTextBoxes()
    {
        writeCourse(12,
                    "<Image>movies/boxes.swf</Image>"
                    "<content_1>&lt;P&gt;&lt;B&gt;Who&lt;/B&gt; was &lt;i&gt;there&lt;/i&gt;"
                    "&lt;/P&gt;</content_1>"
                    "<content_2>No field for this one</content_2>"
                    "<content_3>Nor a box</content_3>",
                    1);
        _h->takeLog();
        start();
        // Not kept back: the title comes with the movie.
        QCOMPARE(shownTitle(), QStringLiteral("Main"));
        auto *txt = qobject_cast<platform::TextField *>(
            platform::View::findItem(movie(), QStringLiteral("content_1/txt")));
        QVERIFY(txt);
        QCOMPARE(txt->text(), QStringLiteral("Who was there"));
        QVERIFY(txt->htmlText().contains("<SPAN class=\"b\">Who</SPAN>"));
        QVERIFY(txt->htmlText().contains("<SPAN class=\"i\">there</SPAN>"));
        QVERIFY(txt->styleSheet().toCss().contains("Arial Bold"));
        const QStringList log = _h->takeLog();
        QVERIFY(!log.filter("content_2/txt").isEmpty());
        QVERIFY(!log.filter("content_3/txt").isEmpty());

        click(button("more"));
        tick(*_h, 3);
        QCOMPARE(movie()->currentFrame(), 10);
        QCOMPARE(nav()->screenIndex(), 0); // labels are only jump targets
        click(button("stepsubmit"));
        QCOMPARE(_backend->submits, 1);
        QVERIFY(!forwardShown());
    }

    void theElementThatNamesTheMovie_data()
    {
        QTest::addColumn<int>("templateNumber");
        QTest::addColumn<bool>("loads");
        QTest::newRow("9: Flash first") << 9 << true;
        QTest::newRow("12: an empty Image first, the course folder fails") << 12 << false;
    }
    void theElementThatNamesTheMovie()
    {
        QFETCH(int, templateNumber);
        QFETCH(bool, loads);
        writeCourse(templateNumber, "<Image></Image><Flash>movies/boxes.swf</Flash>", 0);
        _h->takeLog();
        start();
        tick(*_h, 5);
        QCOMPARE(movie() != nullptr, loads);
        if (!loads) {
            QVERIFY(!_h->takeLog().filter("loadContentMovie").isEmpty());
            // Without its movie the screen shows its text and offers the way on.
            QCOMPARE(shownTitle(), QStringLiteral("Main"));
            QVERIFY(forwardShown());
        }
    }

    void brokenMoviesLeaveALogLine_data()
    {
        QTest::addColumn<int>("templateNumber");
        QTest::addColumn<QString>("movieFile");
        QTest::addColumn<QString>("logged");
        QTest::newRow("no labels") << 9 << "broken/no_labels.swf"
                                   << "no label beginning \"step\"";
        QTest::newRow("no labels, 12") << 12 << "broken/no_labels.swf"
                                       << "has no frame labels";
        QTest::newRow("a button off the root") << 10 << "broken/button_outside.swf"
                                               << "stepnext is not on the movie's root";
        QTest::newRow("a plain picture") << 9 << "broken/plain.png"
                                         << "is not a content movie";
        QTest::newRow("missing") << 11 << "movies/missing.swf"
                                 << "missing.qml";
        QTest::newRow("outside the course") << 9 << "../outside.swf"
                                            << "outside the course";
    }
    void brokenMoviesLeaveALogLine()
    {
        QFETCH(int, templateNumber);
        QFETCH(QString, movieFile);
        QFETCH(QString, logged);
        writeCourse(templateNumber, "<Flash>" + movieFile + "</Flash>", 1);
        _h->takeLog();
        start();
        tick(*_h, 10);
        QVERIFY2(!_h->takeLog().filter(logged).isEmpty(), qPrintable(logged));
        // The room goes on answering.
        nav()->next();
        QCOMPARE(nav()->mainScreenID(), QStringLiteral("2"));
    }

    void onlyMultiButtonLetsTheNarratorMoveItsMovie_data()
    {
        QTest::addColumn<int>("templateNumber");
        QTest::addColumn<int>("frame");
        QTest::newRow("9") << 9 << 20;
        QTest::newRow("10") << 10 << 15;
    }
    void onlyMultiButtonLetsTheNarratorMoveItsMovie()
    {
        QFETCH(int, templateNumber);
        QFETCH(int, frame);
        writeCourse(templateNumber, "<Flash>movies/steps_buttons.swf</Flash>", 3);
        start();
        QVERIFY(ticksUntil(*_h, [&] { return nav()->titleField()->isVisible(); }) >= 0);
        QCOMPARE(movie()->currentFrame(), 15);
        nav()->sync(QStringLiteral("stepB"));
        QCOMPARE(movie()->currentFrame(), frame);
    }

    void leavingTheScreenUnloadsTheMovie_data()
    {
        QTest::addColumn<int>("templateNumber");
        for (int number : {9, 10, 11, 12})
            QTest::newRow(qPrintable(QString::number(number))) << number;
    }
    void leavingTheScreenUnloadsTheMovie()
    {
        QFETCH(int, templateNumber);
        writeCourse(templateNumber,
                    "<Flash>movies/visits.swf</Flash><Image>movies/visits.swf</Image>", 2);
        start();
        tick(*_h, 4);
        const QPointer<MovieClip> shown = movie();
        QVERIFY(shown);
        const QPointer<platform::View> one = button("one");
        nav()->next();
        _h->settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!shown);
        QVERIFY(!one);
    }

    // On iOS the movie is kept for the run and serves the screen's next visit: only the template
    // of that visit listens to it.
    void aMovieKeptForTheRunAnswersOnlyTheNewTemplate()
    {
        platform::RuntimeFacts facts = platform::RuntimeFacts::current();
        facts.os = QStringLiteral("iPhone OS 16");
        facts.manufacturer = QStringLiteral("Adobe iOS");
        platform::RuntimeFacts::override(facts);
        const auto restore = qScopeGuard([] { platform::RuntimeFacts::clearOverride(); });
        writeCourse(10, "<Flash>movies/visits.swf</Flash>", 2);
        start();
        QVERIFY(revealed("Main"));
        const QPointer<MovieClip> first = movie();
        const QList<platform::MovieButton *> buttons = first->buttons();
        QCOMPARE(buttons.size(), 3);
        click(button("two"));
        QVERIFY(revealed("Step 1"));
        nav()->next();
        _h->settle();
        QCOMPARE(nav()->mainScreenID(), QStringLiteral("2"));
        QVERIFY(first); // kept, and nothing of the template left on it
        for (const platform::MovieButton *kept : buttons)
            QVERIFY(!kept->hasEventListener(QLatin1String(platform::MouseEvent::CLICK)));
        QVERIFY(!first->hasEventListener(QLatin1String(StepMovie::WAIT_ONE_FRAME)));

        _h->advance(ScreenNavigator::DELAY_MS + 10);
        nav()->previous();
        _h->advance(ScreenNavigator::DELAY_MS + 10);
        QVERIFY(revealed("Main"));
        QCOMPARE(movie(), first.data());
        QVERIFY(screen()->buttonsClicked().isEmpty());
        click(button("one"));
        click(button("three"));
        QVERIFY(revealed("Step 2"));
        QCOMPARE(screen()->describe().value("visited").toStringList(),
                 QStringList({"one", "three"}));
        QVERIFY(!forwardShown()); // "two" was visited on the earlier visit only
        click(button("two"));
        QVERIFY(forwardShown());
    }
};

int main(int argc, char **argv)
{
    // Two hours east of UTC, so that local time and UTC differ.
    qputenv("TZ", "EET-2");
    tzset();
    QGuiApplication app(argc, argv);
    TestStepMovies test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stepmovies.moc"
