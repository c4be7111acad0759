#include "common/ClickSound.h"

#include "platform/Log.h"

#include <QFile>
#include <QSoundEffect>
#include <QTest>

using common::ClickSound;

namespace {
QStringList g_lines;
void collect(const QString &line)
{
    g_lines << line;
}
} // namespace

class TestClickSound : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theSampleIsBundled()
    {
        QFile sample(QStringLiteral(":/lectern/common/click.wav"));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        const QByteArray head = sample.read(12);
        QVERIFY(head.startsWith("RIFF"));
        QCOMPARE(head.mid(8, 4), QByteArray("WAVE"));
    }

    void playsAtTheClickVolumeUnlessTold()
    {
        ClickSound click;
        QSoundEffect *channel = click.play();
        QVERIFY(channel);
        QCOMPARE(channel->volume(), float(ClickSound::VOLUME));
        QCOMPARE(channel->loopCount(), 1);
        QCOMPARE(channel->source(), QUrl(QStringLiteral("qrc:/lectern/common/click.wav")));

        channel = click.play(0, 2, ClickSound::SoundSettings {0.25});
        QCOMPARE(channel->volume(), 0.25f);
        QCOMPARE(channel->loopCount(), 3);
        // The sample decodes. Qt's sample cache cannot end while it still loads one (its end
        // waits for its loader, which waits for it): leaving before then could hang the exit.
        QTRY_COMPARE(channel->status(), QSoundEffect::Ready);
    }

    void debugLinesNameClassOperationAndDetail()
    {
        QCOMPARE(platform::debugLine(QStringLiteral("Room"), QStringLiteral("init"),
                                     QStringLiteral("course loaded")),
                 QStringLiteral("> Room > init > course loaded"));
        QCOMPARE(platform::debugLine(QStringLiteral("Room"), QStringLiteral("init")),
                 QStringLiteral("> Room > init"));
        platform::setLogSink(collect);
        platform::logDebug(lcPlatform(), QStringLiteral("Alert"), QStringLiteral("show"),
                           QStringLiteral("0"));
        platform::setLogSink(nullptr);
        platform::logDebug(lcPlatform(), QStringLiteral("Alert"), QStringLiteral("hide"));
        QCOMPARE(g_lines, QStringList {"> Alert > show > 0"});
    }
};

QTEST_MAIN(TestClickSound)
#include "tst_clicksound.moc"
