#include "course/values.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace course;

class TestValues : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One row per rule and text; an absent key is the row's `present` false.
    void rules_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QVariant>("expected");
        const auto row
            = [](const char *name, const char *rule, const char *text, const QVariant &expected) {
                  QTest::newRow(name) << QString::fromLatin1(rule) << (text != nullptr)
                                      << QByteArray(text) << expected;
              };
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();

        row("flag: true", "flag", "true", true);
        row("flag: case matters", "flag", "True", false);
        row("flag: blanks matter", "flag", " true", false);
        row("flag: 1 is off", "flag", "1", false);
        row("flag: absent", "flag", nullptr, false);
        row("on unless false: false", "onUnlessFalse", "false", false);
        row("on unless false: FALSE", "onUnlessFalse", "FALSE", true);
        row("on unless false: empty", "onUnlessFalse", "", true);
        row("on unless false: absent", "onUnlessFalse", nullptr, true);

        row("integer: plain", "integer", "42", 42);
        row("integer: truncated", "integer", "12.9", 12);
        row("integer: toward zero", "integer", "-12.9", -12);
        row("integer: blanks around", "integer", " 7\n", 7);
        row("integer: exponent", "integer", "1e3", 1000);
        row("integer: empty", "integer", "", 0);
        row("integer: absent", "integer", nullptr, 0);
        row("integer: word", "integer", "abc", 0);
        row("integer: trailing text", "integer", "12abc", 0);
        row("integer: hexadecimal is not decimal", "integer", "0x10", 0);
        row("integer: clamped high", "integer", "99999999999", std::numeric_limits<qint32>::max());
        row("integer: clamped low", "integer", "-99999999999", std::numeric_limits<qint32>::min());
        row("unsigned: plain", "unsigned", "4294967295", 4294967295u);
        row("unsigned: negative", "unsigned", "-5", 0u);
        row("unsigned: clamped", "unsigned", "5000000000", 4294967295u);

        row("real: fraction", "real", "12.5", 12.5);
        row("real: leading point", "real", ".5", 0.5);
        row("real: trailing point", "real", "5.", 5.0);
        row("real: plus sign", "real", "+3", 3.0);
        row("real: empty", "real", "", 0.0);
        row("real: absent", "real", nullptr, 0.0);
        row("real: word", "real", "abc", nan);
        row("real: inf is a word", "real", "inf", nan);
        row("real: Infinity, as scripts and stores write it", "real", "-Infinity", -inf);
        row("real: bare exponent", "real", "1e", nan);
        row("real: overflow", "real", "1e400", inf);
        row("real: underflow", "real", "1e-400", 0.0);
        row("real: long fraction underflow", "real", ("0." + QByteArray(400, '0') + "1").data(),
            0.0);

        row("hash colour", "hashColour", "#FF8000", 0xFF8000u);
        row("hash colour: lower case", "hashColour", "#ff8000", 0xFF8000u);
        row("hash colour: first character always dropped", "hashColour", "FF0000", 0xF0000u);
        row("hash colour: digits as far as they go", "hashColour", "#12345G", 0x12345u);
        row("hash colour: no digits", "hashColour", "#", 0u);
        row("hash colour: empty", "hashColour", "", 0u);

        row("number colour: 0x", "numberColour", "0xFF0000", 0xFF0000u);
        row("number colour: decimal", "numberColour", "16711680", 0xFF0000u);
        row("number colour: hash form is black", "numberColour", "#FF0000", 0u);
        row("number colour: empty", "numberColour", "", 0u);
        row("number colour: negative", "numberColour", "-1", 0u);
        row("number colour: beyond 32 bits", "numberColour", "0x1FFFFFFFF", 0u);
        row("number colour: bad hex digit", "numberColour", "0xFG", 0u);

        row("preloader: absent is on", "preloader", nullptr, true);
        row("preloader: 1", "preloader", "1", true);
        row("preloader: 2.5", "preloader", " 2.5 ", true);
        row("preloader: true is off", "preloader", "true", false);
        row("preloader: 0", "preloader", "0", false);
        row("preloader: 0.0", "preloader", "0.0", false);
        row("preloader: empty", "preloader", "", false);
    }
    void rules()
    {
        QFETCH(QString, rule);
        QFETCH(bool, present);
        QFETCH(QByteArray, text);
        QFETCH(QVariant, expected);
        // An absent key reads as the empty text everywhere but in `preloader`.
        const std::string_view view
            = present ? std::string_view(text.constData(), text.size()) : std::string_view();
        QVariant actual;
        if (rule == QLatin1String("flag"))
            actual = values::toFlag(view);
        else if (rule == QLatin1String("onUnlessFalse"))
            actual = values::toFlagOnUnlessFalse(view);
        else if (rule == QLatin1String("integer"))
            actual = values::toInt(view);
        else if (rule == QLatin1String("unsigned"))
            actual = values::toUInt(view);
        else if (rule == QLatin1String("real"))
            actual = values::toReal(view);
        else if (rule == QLatin1String("hashColour"))
            actual = values::toHashColour(view);
        else if (rule == QLatin1String("numberColour"))
            actual = values::toNumberColour(view);
        else if (rule == QLatin1String("preloader"))
            actual = values::toPreloader(present ? std::optional(view) : std::nullopt);
        QCOMPARE(actual.metaType(), expected.metaType());
        if (expected.metaType() == QMetaType::fromType<double>() && std::isnan(expected.toDouble()))
            QVERIFY2(std::isnan(actual.toDouble()), qPrintable(actual.toString()));
        else
            QCOMPARE(actual, expected);
    }

    // Text is the element's character data, however the document splits it.
    void text_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QByteArray("<a>x &amp; y</a>") << "x & y";
        QTest::newRow("escaped markup")
            << QByteArray("<a>&lt;P&gt;Hi&lt;/P&gt;</a>") << "<P>Hi</P>";
        QTest::newRow("split by a comment") << QByteArray("<a>x<!-- note -->y</a>") << "xy";
        QTest::newRow("with CDATA") << QByteArray("<a>x<![CDATA[<b>]]></a>") << "x<b>";
        QTest::newRow("child elements are not text") << QByteArray("<a>x<b>inner</b>y</a>") << "xy";
        QTest::newRow("empty") << QByteArray("<a/>") << "";
        QTest::newRow("non-ASCII") << QByteArray("<a>Caf\xc3\xa9</a>") << QStringLiteral("Café");
    }
    void text()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, expected);
        pugi::xml_document document;
        QVERIFY(document.load_buffer(xml.constData(), size_t(xml.size())));
        const pugi::xml_node a = document.child("a");
        QCOMPARE(values::text(a), expected);
        QCOMPARE(QString::fromStdString(values::textUtf8(a)), expected);
        const QByteArray utf8 = expected.toUtf8();
        QVERIFY(values::textEquals(a, std::string_view(utf8.constData(), utf8.size())));
        QVERIFY(!values::textEquals(a, "something else"));
    }

    void absentElementReadsEmpty()
    {
        QCOMPARE(values::text(pugi::xml_node()), QString());
        QVERIFY(values::textEquals(pugi::xml_node(), {}));
        QCOMPARE(values::findDescendant(pugi::xml_node(), "a"), pugi::xml_node());
    }

    void findDescendantInDocumentOrder()
    {
        pugi::xml_document document;
        QVERIFY(document.load_string("<r><a><k>1</k></a><k>2</k><b><c><k>3</k></c></b></r>"));
        const pugi::xml_node root = document.child("r");
        QCOMPARE(values::text(values::findDescendant(root, "k")), QStringLiteral("1"));
        QCOMPARE(values::text(values::findDescendant(root.child("b"), "k")), QStringLiteral("3"));
        QCOMPARE(values::findDescendant(root.child("a").child("k"), "k"), pugi::xml_node());
        // The scope itself does not count.
        QCOMPARE(values::findDescendant(root, "r"), pugi::xml_node());
    }
};

QTEST_GUILESS_MAIN(TestValues)
#include "tst_values.moc"
