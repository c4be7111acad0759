#include "media/SeekBar.h"
#include "media/WebVtt.h"

#include <QTest>

using media::WebVtt;

// The texts the media views make: captions from WebVTT files, the seek bar's times.
class TestMediaTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timestamps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("seconds"); // -1: not a timestamp
        QTest::newRow("minutes") << "01:02.500" << 62.5;
        QTest::newRow("hours") << "01:00:00.001" << 3600.001;
        QTest::newRow("long hours") << "100:00:00.000" << 360000.0;
        QTest::newRow("no milliseconds") << "00:01" << -1.0;
        QTest::newRow("comma") << "00:01,000" << -1.0;
        QTest::newRow("seconds past 59") << "00:60.000" << -1.0;
        QTest::newRow("one-digit minutes") << "1:00.000" << -1.0;
        QTest::newRow("sign") << "-0:01.000" << -1.0;
        QTest::newRow("empty") << "" << -1.0;
    }
    void timestamps()
    {
        QFETCH(QString, text);
        QFETCH(double, seconds);
        const auto read = WebVtt::timestamp(text);
        if (seconds < 0)
            QVERIFY(!read);
        else
            QCOMPARE(read.value_or(-1), seconds);
    }

    void cuesAndWhatIsShownWhen()
    {
        QList<int> skipped;
        QString error;
        const QByteArray file = "\xef\xbb\xbfWEBVTT - the fire drill\r\nKind: captions\r\n\r\n"
                                "NOTE written by hand\r\n\r\n"
                                "1\r\n00:00.000 --> 00:02.000 align:center\r\n"
                                "<v Sam>Stop work.</v>\r\n\r\n"
                                "00:01.500 --> 00:04.000\r\nWalk &amp; <b>do not</b> run\r\n"
                                "to the exit.\r\n\r\n"
                                "00:05.000 --> 00:04.000\r\nbackwards\r\n\r\n"
                                "00:06 --> 00:07.000\r\nno milliseconds\r\n";
        const auto cues = WebVtt::parse(file, &error, &skipped);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(cues.size(), 2);
        QCOMPARE(cues[0].text, QStringLiteral("Stop work."));
        QCOMPARE(cues[1].text, QStringLiteral("Walk & do not run\nto the exit."));
        // The two cues that cannot be read are named by the lines of their timing.
        QCOMPARE(skipped, (QList<int> {14, 17}));
        QCOMPARE(WebVtt::textAt(cues, 0.5), QStringLiteral("Stop work."));
        QCOMPARE(WebVtt::textAt(cues, 1.75),
                 QStringLiteral("Stop work.\nWalk & do not run\nto the exit."));
        // A cue ends where its end time starts; the gap shows nothing.
        QCOMPARE(WebVtt::textAt(cues, 4.0), QString());
    }

    void whatIsNoCaptionFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("subrip") << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nHello\n");
        QTest::newRow("header glued on") << QByteArray("WEBVTTX\n\n00:00.000 --> 00:01.000\nx\n");
        QTest::newRow("too large")
            << QByteArray("WEBVTT\n\n").append(QByteArray(WebVtt::MAX_SIZE, 'a'));
    }
    void whatIsNoCaptionFile()
    {
        QFETCH(QByteArray, bytes);
        QString error;
        QVERIFY(WebVtt::parse(bytes, &error).isEmpty());
        QVERIFY(!error.isEmpty());
    }

    void manyCuesStopAtTheCap()
    {
        QByteArray file = "WEBVTT\n";
        for (int i = 0; i < WebVtt::MAX_CUES + 5; ++i)
            file += "\n00:00.000 --> 00:01.000\nx\n";
        QCOMPARE(WebVtt::parse(file).size(), WebVtt::MAX_CUES);
    }

    void theCaptionFileOfAMediaFile_data()
    {
        QTest::addColumn<QString>("media");
        QTest::addColumn<QString>("captions");
        QTest::newRow("voice") << "narrator/fire.mp3"
                               << "narrator/fire.vtt";
        QTest::newRow("dotted folder") << "v1.2/talk"
                                       << "v1.2/talk.vtt";
        QTest::newRow("two dots") << "a/b.c.mp4"
                                  << "a/b.c.vtt";
        QTest::newRow("none") << ""
                              << "";
    }
    void theCaptionFileOfAMediaFile()
    {
        QFETCH(QString, media);
        QFETCH(QString, captions);
        QCOMPARE(WebVtt::captionPath(media), captions);
    }

    void timesOfTheSeekBar_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << 0.0 << "0:00";
        QTest::newRow("under a minute") << 59.9 << "0:59";
        QTest::newRow("minutes") << 754.0 << "12:34";
        QTest::newRow("hours") << 3723.0 << "1:02:03";
        QTest::newRow("not a number") << qQNaN() << "0:00";
    }
    void timesOfTheSeekBar()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(media::SeekBar::timeText(seconds), text);
    }
};

QTEST_GUILESS_MAIN(TestMediaTexts)
#include "tst_mediatexts.moc"
