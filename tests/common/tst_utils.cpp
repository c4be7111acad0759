#include "common/utils/SystemInfo.h"
#include "common/utils/numbers.h"
#include "common/utils/trim.h"

#include "platform/RuntimeFacts.h"

#include <QTest>

#include <cmath>

using namespace common;
using platform::RuntimeFacts;

class TestUtils : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { RuntimeFacts::clearOverride(); }

    void trimDefaultSet_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("only white space") << " \t\r\n "
                                          << "";
        QTest::newRow("both ends") << "\t a b \n"
                                   << "a b";
        QTest::newRow("nothing to strip") << "abc"
                                          << "abc";
        QTest::newRow("other space kinds stay") << "\u00a0x\v"
                                                << "\u00a0x\v";
    }
    void trimDefaultSet()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(trim(input), expected);
    }

    void trimWithCharacters_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("chars");
        QTest::addColumn<QString>("expected");
        QTest::newRow("slashes, inner stay") << "/a/b/"
                                             << "/"
                                             << "a/b";
        QTest::newRow("only set characters") << "////"
                                             << "/"
                                             << "";
        QTest::newRow("several characters") << "xyaxyx"
                                            << "xy"
                                            << "a";
        QTest::newRow("empty set strips nothing") << " a "
                                                  << ""
                                                  << " a ";
    }
    void trimWithCharacters()
    {
        QFETCH(QString, input);
        QFETCH(QString, chars);
        QFETCH(QString, expected);
        QCOMPARE(trim(input, chars), expected);
    }

    void trimWithList_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("chars");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first character of each") << "abcxbca" << QStringList {"ab", "c"} << "bcxb";
        QTest::newRow("b is not in the set") << "bab" << QStringList {"ab", "c"} << "bab";
        QTest::newRow("empty elements ignored") << "-x-" << QStringList {"", "-"} << "x";
    }
    void trimWithList()
    {
        QFETCH(QString, input);
        QFETCH(QStringList, chars);
        QFETCH(QString, expected);
        QCOMPARE(trim(input, chars), expected);
    }

    void systemInfo_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QString>("playerType");
        // mac linux windows android ios mobile app web standalone authoring
        QTest::addColumn<QString>("expected");
        QTest::newRow("Mac OS with version") << "Mac OS 10.15.7"
                                             << "Qt Macintosh"
                                             << "StandAlone"
                                             << "1000000010";
        QTest::newRow("Mac OS bare") << "Mac OS"
                                     << "Qt Macintosh"
                                     << "StandAlone"
                                     << "1000000010";
        QTest::newRow("MacOS with version") << "MacOS 14.1"
                                            << "Qt Macintosh"
                                            << "Desktop"
                                            << "1000001000";
        QTest::newRow("MacOS bare") << "MacOS"
                                    << "Qt Macintosh"
                                    << "Desktop"
                                    << "1000001000";
        QTest::newRow("desktop Linux") << "Linux 6.1.0"
                                       << "Qt Linux"
                                       << "StandAlone"
                                       << "0100000010";
        QTest::newRow("Android") << "Linux 5.10"
                                 << "Android Linux"
                                 << "Desktop"
                                 << "0001011000";
        QTest::newRow("iOS") << "iPhone OS 17.2"
                             << "Qt iOS"
                             << "Desktop"
                             << "0000111000";
        QTest::newRow("Windows plug-in") << "Windows 10"
                                         << "Qt Windows"
                                         << "PlugIn"
                                         << "0010000100";
        QTest::newRow("Windows ActiveX") << "Windows 11"
                                         << "Qt Windows"
                                         << "ActiveX"
                                         << "0010000100";
        QTest::newRow("authoring tool") << "Windows 10"
                                        << "Qt Windows"
                                        << "External"
                                        << "0010000001";
        QTest::newRow("Macintosh is not Mac OS") << "Macintosh"
                                                 << ""
                                                 << ""
                                                 << "0000000000";
    }
    void systemInfo()
    {
        QFETCH(QString, os);
        QFETCH(QString, manufacturer);
        QFETCH(QString, playerType);
        QFETCH(QString, expected);
        RuntimeFacts::override({os, manufacturer, playerType});
        const bool answers[]
            = {SystemInfo::isMac(),        SystemInfo::isLinux(),
               SystemInfo::isWindows(),    SystemInfo::isAndroid(),
               SystemInfo::isIOS(),        SystemInfo::isMobile(),
               SystemInfo::isAppPlayer(),  SystemInfo::isWebPlayer(),
               SystemInfo::isStandalone(), SystemInfo::isTestingFromAuthoringTool()};
        QString actual;
        for (bool answer : answers)
            actual += answer ? u'1' : u'0';
        QCOMPARE(actual, expected);
    }

    void realRuntimeFactsAreDescribed()
    {
        // This machine runs desktop Linux in a stand-alone player (the test host).
        const RuntimeFacts facts = RuntimeFacts::current();
        QVERIFY(facts.os.startsWith(QLatin1String("Linux ")));
        QVERIFY(SystemInfo::isLinux());
        QVERIFY(SystemInfo::isStandalone());
        QVERIFY(!SystemInfo::isMobile());
        RuntimeFacts::setPlayerType(QString::fromLatin1(RuntimeFacts::AUTHORING_TOOL));
        QVERIFY(SystemInfo::isTestingFromAuthoringTool());
        RuntimeFacts::setPlayerType(QString::fromLatin1(RuntimeFacts::STANDALONE));
    }

    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected"); // NaN: no number
        const double nan = std::nan("");
        QTest::newRow("integer") << "12" << 12.0;
        QTest::newRow("trailing text") << "12abc" << 12.0;
        QTest::newRow("no number") << "abc" << nan;
        QTest::newRow("empty") << "" << nan;
        QTest::newRow("leading space, sign, fraction") << "  -3.5kg" << -3.5;
        QTest::newRow("fraction only") << ".25" << 0.25;
        QTest::newRow("exponent") << "1e3x" << 1000.0;
        QTest::newRow("exponent without digits") << "2e" << 2.0;
        QTest::newRow("sign alone") << "-" << nan;
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("infinity") << "Infinity" << qInf();
        QTest::newRow("negative infinity, then text") << " -Infinity!" << -qInf();
        QTest::newRow("inf is a word") << "inf" << nan;
        QTest::newRow("hexadecimal is not read") << "0x10" << 0.0;
        QTest::newRow("beyond a double") << "1e400" << qInf();
    }
    // The whole-text reading, the same for QString texts and the course definition's UTF-8.
    void wholeNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected"); // NaN: no number
        const double nan = std::nan("");
        QTest::newRow("blanks around") << " \t12.5e1\n" << 125.0;
        QTest::newRow("trailing text") << "12abc" << nan;
        QTest::newRow("infinity") << "+Infinity" << qInf();
        QTest::newRow("negative infinity") << "-Infinity" << -qInf();
        QTest::newRow("nan is a word") << "NaN" << nan;
        QTest::newRow("bare exponent") << "1e" << nan;
        QTest::newRow("two points") << "1.2.3" << nan;
        QTest::newRow("empty") << "" << nan;
        QTest::newRow("beyond a double, negative") << "-1e999" << -qInf();
    }
    void wholeNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        const QByteArray utf8 = text.toUtf8();
        for (const auto actual :
             {parseWholeNumber(QStringView(text)),
              parseWholeNumber(std::string_view(utf8.constData(), size_t(utf8.size())))}) {
            if (std::isnan(expected)) {
                QVERIFY(!actual);
            } else {
                QVERIFY(actual);
                QCOMPARE(*actual, expected);
            }
        }
    }

    void numericVariants_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("int") << QVariant(3) << true;
        QTest::newRow("unsigned long long") << QVariant(qulonglong(3)) << true;
        QTest::newRow("float") << QVariant(2.5f) << true;
        QTest::newRow("double") << QVariant(2.5) << true;
        QTest::newRow("text of a number") << QVariant(QStringLiteral("3")) << false;
        QTest::newRow("flag") << QVariant(true) << false;
        QTest::newRow("null") << QVariant::fromValue(nullptr) << false;
        QTest::newRow("absent") << QVariant() << false;
    }
    void numericVariants()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, numeric);
        QCOMPARE(isNumeric(value), numeric);
    }

    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        const double actual = parseLeadingNumber(text);
        if (std::isnan(expected))
            QVERIFY2(std::isnan(actual), qPrintable(QString::number(actual)));
        else
            QCOMPARE(actual, expected);
    }
};

QTEST_GUILESS_MAIN(TestUtils)
#include "tst_utils.moc"
