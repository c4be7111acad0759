/*
 * Puts a NativeText on a stage in a shown window and checks what it reports against the properties
 * of the input item inside it. Most tests build a field, add it through onStage(), change it
 * through its setters or by writing to the input as a user's typing would, and delete it at the
 * end. The placeholder and layout tests run from tables, and the layout is worked out again from
 * the font's metrics instead of fixed pixel numbers. Window and stage are made anew for each test,
 * with the clock on virtual time.
 */
#include "shell/NativeText.h"

#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/Stage.h"

#include <QFontMetricsF>
#include <QQuickWindow>
#include <QTest>

using shell::NativeText;

// The native text field on a real stage: its placeholder and colour rules, its layout from the
// font's metrics, freezing, and what leaving the display does.
class TestNativeText : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQuickWindow> _window;
    // Built on the window, so it must go first. cleanup() resets the two in that order.
    std::unique_ptr<platform::Stage> _stage;

    // Returns the same pointer so that a field can be created and placed in one line. The tests
    // delete their fields themselves, before cleanup() takes the stage down.
    NativeText *onStage(NativeText *field)
    {
        _stage->addChild(field);
        return field;
    }

private Q_SLOTS:
    void initTestCase() { platform::Clock::useVirtualTime(); }
    void init()
    {
        _window = std::make_unique<QQuickWindow>();
        _window->resize(1070, 650);
        _stage = std::make_unique<platform::Stage>(_window.get());
        _window->show();
    }
    void cleanup()
    {
        _stage.reset();
        _window.reset();
    }

    // Steps: "placeholder:P", "text:T", "color", "in", "out", "edit:T" (typed by the learner).
    void placeholderAndColour_data()
    {
        QTest::addColumn<QStringList>("steps");
        // What text() returns, which includes a placeholder on show. The next column is
        // typedText(), which stays empty as long as the words are only the placeholder.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("grey");
        QTest::newRow("placeholder on an empty field")
            << QStringList {"placeholder:Password"} << "Password"
            << "" << true;
        QTest::newRow("focus in clears it") << QStringList {"placeholder:Password", "in"} << ""
                                            << "" << false;
        // Spaces, tabs and line breaks alone count as empty when the focus leaves.
        QTest::newRow("blank text, focus out: back")
            << QStringList {"placeholder:Password", "in", "edit: \t\n", "out"} << "Password"
            << "" << true;
        // Setting an empty text takes the placeholder away at once, and only a later focus out
        // brings it back.
        QTest::newRow("empty text set: no placeholder until focus out")
            << QStringList {"placeholder:Username/Email", "text:"} << ""
            << "" << false;
        QTest::newRow("... and after it")
            << QStringList {"placeholder:Username/Email", "text:", "in", "out"} << "Username/Email"
            << "" << true;
        QTest::newRow("a text set") << QStringList {"placeholder:Password", "text:abc"} << "abc"
                                    << "abc" << false;
        // Compared by value: setText() with the placeholder's own words shows them in grey and
        // reports nothing typed. The same words entered by the learner, in a row below, count as
        // text.
        QTest::newRow("a text equal to the placeholder is it")
            << QStringList {"placeholder:Password", "text:Password"} << "Password"
            << "" << true;
        // The step sets another colour and then the first one again. Neither may show while the
        // placeholder does.
        QTest::newRow("colour set under the placeholder")
            << QStringList {"placeholder:Password", "color"} << "Password"
            << "" << true;
        QTest::newRow("colour, then focus in")
            << QStringList {"placeholder:Password", "color", "in"} << ""
            << "" << false;
        QTest::newRow("typed the placeholder's words: the learner's text")
            << QStringList {"placeholder:Password", "in", "edit:Password", "out"} << "Password"
            << "Password" << false;
        QTest::newRow("placeholder set over a text")
            << QStringList {"text:ann", "placeholder:Name"} << "ann"
            << "ann" << false;
        QTest::newRow("focus in on a text keeps it")
            << QStringList {"placeholder:Name", "text:ann", "in", "out"} << "ann"
            << "ann" << false;
    }
    void placeholderAndColour()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QFETCH(bool, grey);
        NativeText *field = onStage(new NativeText);
        // The colour of real text. Built from a plain RGB number, it is opaque, so it can be
        // compared directly with the input's own colour.
        const QColor ink(0x1d2b45);
        field->setColor(ink);
        for (const QString &step : std::as_const(steps)) {
            // Everything after the first colon, blanks included: "edit: \t\n" gives a space, a tab
            // and a line break. A step without a colon, such as "in", gives an empty string.
            const QString value = step.section(u':', 1);
            if (step.startsWith("placeholder:"))
                field->setPlaceholder(value);
            else if (step.startsWith("text:"))
                field->setText(value);
            else if (step == "color")
                field->setColor(QColor(0xcc0000)), field->setColor(ink);
            else if (step == "in")
                field->focusIn();
            else if (step == "out")
                field->focusOut();
            else if (step.startsWith("edit:"))
                field->input()->setProperty("text", value);
        }
        QCOMPARE(field->text(), text);
        QCOMPARE(field->typedText(), typed);
        QCOMPARE(field->isShowingPlaceholder(), grey);
        // Read from the input item, so this checks what is drawn and not just what the field
        // remembers.
        const QColor shown = field->input()->property("color").value<QColor>();
        QCOMPARE(shown, grey ? QColor(NativeText::PLACEHOLDER_COLOR) : ink);
        delete field;
    }

    void aPasswordFieldShowsItsPlaceholderInClear()
    {
        NativeText *field = onStage(new NativeText);
        field->setDisplayAsPassword(true);
        field->setPlaceholder("Password");
        QCOMPARE(field->input()->property("echoMode").toInt(), 0); // normal
        // Typing replaces the placeholder instead of adding to it, and only then are the
        // characters hidden.
        field->type("s3cret");
        QCOMPARE(field->input()->property("echoMode").toInt(), 2); // password
        QCOMPARE(field->typedText(), "s3cret");
        delete field;
    }

    void layout_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<qreal>("fontSize");
        QTest::addColumn<int>("thickness");
        QTest::addColumn<qreal>("padding");
        // With a border of 1 and padding of 5, the input starts at 30 + 1 + 5 = 36 and 40 + 1 + 5
        // = 46. Its width is 300 - 2.5 = 297.5, rounded to 298, and the border is 300 - 1 + 10 =
        // 309 wide.
        QTest::newRow("the login's fields") << 1 << 20.0 << 1 << 5.0;
        QTest::newRow("no border") << 1 << 20.0 << 0 << 5.0;
        // Without padding the border is narrower than the field, 300 - 4 = 296, and the input is
        // 300 - 10 = 290 wide.
        QTest::newRow("thick border, no padding") << 1 << 12.0 << 4 << 0.0;
        QTest::newRow("three lines") << 3 << 16.0 << 2 << 3.0;
    }
    void layout()
    {
        QFETCH(int, lines);
        QFETCH(qreal, fontSize);
        QFETCH(int, thickness);
        QFETCH(qreal, padding);
        // Configured in full before it joins the stage, so the settings have to take effect
        // without a window.
        auto *field = new NativeText(lines);
        field->setPosition(QPointF(30, 40));
        field->setFieldWidth(300);
        field->setFontFamily("Verdana");
        field->setFontSize(fontSize);
        field->setBorderThickness(thickness);
        field->setBorderCornerSize(5);
        field->setPadding(padding);
        onStage(field);
        QCOMPARE(field->multiline(), lines > 1);

        // The expected sizes come from the same font lookup as the field's, so the test holds even
        // where Verdana is replaced by another face.
        const QFontMetricsF metrics(platform::Fonts::font("Verdana", fontSize));
        // Ascent plus descent, without the font's leading.
        const qreal line = metrics.ascent() + metrics.descent();
        QCOMPARE(field->lineHeight(), line);
        const qreal height = line * lines + 2 * thickness + 4;
        QCOMPARE(field->height(), height);
        // The height follows from the lines, the font and the border, so a height set from outside
        // is ignored.
        field->setHeight(5); // the height is the field's own
        QCOMPARE(field->height(), height);
        const QRectF native = field->nativeRect();
        QCOMPARE(native.topLeft(), QPointF(30 + thickness + padding, 40 + thickness + padding));
        QCOMPARE(native.width(), std::round(300 - 2.5 * thickness));
        // The input's height grows with the line count but takes no part of border or padding.
        QCOMPARE(native.height(), std::round((2 * line - fontSize) * lines));
        const QRectF border = field->borderRect();
        if (thickness == 0) {
            // No thickness means no rectangle at all, not one of zero line width.
            QVERIFY(border.isNull());
        } else {
            QCOMPARE(border, QRectF(0, 0, 300 - thickness + 2 * padding, height + 2 * padding));
        }
        // Moving the field moves the input.
        field->setX(50);
        QCOMPARE(field->nativeRect().left(), 50 + thickness + padding);
        delete field;
    }

    void freezeShowsAPictureInPlaceOfTheInput()
    {
        NativeText *field = onStage(new NativeText);
        field->setFieldWidth(200);
        field->setText("hello");
        field->freeze();
        // The picture is not there as soon as freeze() returns, so the test waits for it before
        // checking that the input is hidden.
        QTRY_VERIFY(field->findChild<QQuickItem *>("snapshot"));
        QVERIFY(!field->input()->isVisible());
        QCOMPARE(field->findChild<QQuickItem *>("snapshot")->position(),
                 field->input()->position());
        // Undone within the call: the input is back and the picture gone without any waiting.
        field->unfreeze();
        QVERIFY(field->input()->isVisible());
        QVERIFY(!field->findChild<QQuickItem *>("snapshot"));
        delete field;
    }

    void leavingTheDisplayDisposesTheInput()
    {
        NativeText *field = onStage(new NativeText);
        field->setPlaceholder("Name");
        field->type("ann");
        field->setParentItem(nullptr);
        // The input is destroyed with the removal, so input() is null and callers must check it.
        // The typed text survives in the field.
        QVERIFY(!field->input());
        QCOMPARE(field->text(), "ann");
        delete field;
    }

    void settingsReachTheInput()
    {
        NativeText *field = onStage(new NativeText);
        field->setMaxChars(5);
        field->setRestrict("a-z");
        field->setAutoCorrect(false);
        field->setReturnKeyLabel("done");
        QCOMPARE(field->input()->property("maximumLength").toInt(), 5);
        // The label "done" is translated into the matching enter key of Qt's on-screen keyboards.
        QCOMPARE(field->input()->property("enterKeyType").toInt(), int(Qt::EnterKeyDone));
        QVERIFY(field->input()->property("inputMethodHints").toInt() & Qt::ImhNoPredictiveText);
        // Written past setText(), as typing would do, to show that text() follows the input.
        field->input()->setProperty("text", "abc");
        QCOMPARE(field->text(), "abc");
        field->selectRange(1, 3);
        // The first argument is the fixed end of the selection and the second the moving one.
        QCOMPARE(field->selectionAnchorIndex(), 1);
        QCOMPARE(field->selectionActiveIndex(), 3);
        delete field;
    }
};

// The window and the fonts need a GUI application, which this macro creates.
QTEST_MAIN(TestNativeText)
#include "tst_nativetext.moc"
